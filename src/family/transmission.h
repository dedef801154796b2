#pragma once
// Transmission from parents to a child under the model: Mendel's law with
// new mutations, and the founders' genotype laws. One place for every
// calculation on a family (elimination, sampling) to read them from.
//
// New mutations: each gamete's normal allele becomes the disease allele
// with the model's rate mu (the disease allele never reverts). A parent
// with g copies of an autosome (or a mother with g copies of the X) passes
// the disease allele with g/2 + (1 - g/2) mu; an X-linked father passes his
// X (f = 0 or 1 copy) to a daughter with f + (1 - f) mu, and his Y to a
// son. At mu = 0 this is Mendel's law exactly.

#include <array>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::family {

// P(a gamete carries the disease allele) for a parent whose chromosome pair
// carries `copies` disease alleles (0..2), or, when `single` (an X-linked
// father's X), whose one chromosome carries `copies` (0 or 1).
double DiseaseGamete(int copies, bool single, double mutationRate);

// P(child's genotype | father's and mother's genotypes) under `mode` (0..3)
// and the model's mutation rate, indexed by the child's copies: for the
// autosomal modes and a daughter under the X-linked ones 0, 1, 2 copies;
// for a son under the X-linked modes N/Y, a/Y, then 0. `fatherCopies` is
// an X-linked father's 0 or 1. `childSex` matters only under the X-linked
// modes, where it must be Male or Female.
GenotypeWeights ChildGenotypeLaw(int mode, Sex childSex, int fatherCopies, int motherCopies, const Model& model);

// The genotype law of a founder without a prior of its own under `mode`:
// for a woman (and everyone under the autosomal modes) 0, 1, 2 copies, for
// an X-linked man N/Y, a/Y, 0. Hardy-Weinberg at the allele frequency, or,
// when the model gives a fitness, the balance between new mutations and
// selection (see the derivation in transmission.cpp).
GenotypeWeights FounderGenotypeLaw(int mode, Sex sex, const Model& model);

}  // namespace sylvane::family
