#pragma once
// The evidence a counselling question adds to a family, from the command
// line, for files and archive entries alike:
//   --test ID=positive[:SENSITIVITY[:SPECIFICITY]], --test ID=negative[:...]
//       a test that detects the disease allele (both default to 1);
//   --genotype ID=G   the person's genotype is known (0, 1 or 2 copies; 0 or
//                     1 for a man under the X-linked modes);
//   --child-of A,B[,SEX]  a future child of the man and the woman A and B
//                     (in either order), of unknown sex unless given
//                     (male, female, unknown), phenotype unknown, named "A+B".
// All repeatable. The children are added first, in the order given, so that
// a test or a genotype may name one (a prenatal test) and a child may be a
// parent of the next.

#include <CLI/CLI.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "family/family.h"

namespace sylvane {

struct EvidenceOptions {
  std::vector<std::string> tests;
  std::vector<std::string> genotypes;
  std::vector<std::string> children;

  bool empty() const { return tests.empty() && genotypes.empty() && children.empty(); }
};

// Adds --test, --genotype and --child-of to `command`.
void AddEvidenceOptions(CLI::App& command, EvidenceOptions& options);

// Adds the evidence to `family`, which is to be computed under `modes`
// (0..3). Nothing when it all applies; otherwise the usage error, in French,
// naming the option's value and what is wrong with it (an unknown person, a
// value out of range, a genotype impossible for the sex, a child whose
// parents are not a man and a woman, an identifier already taken). The
// family is then left partly changed and must not be computed.
std::optional<std::string> ApplyEvidence(const EvidenceOptions& options, std::span<const int> modes,
                                         family::Family& family);

// A person's evidence that cannot hold under `modes`, as a French sentence
// naming the person: a known genotype of 2 copies for a man under an
// X-linked mode, a genotype above 2, a sensitivity or specificity outside
// 0..1. Nothing when the person's evidence is sound. For evidence a family
// file carries, so that it is refused as the options' is.
std::optional<std::string> EvidenceProblem(const family::FamilyPerson& person, std::span<const int> modes);

// The evidence of `family` besides the phenotypes, for the line on the
// model: "test négatif de P (sensibilité 0,9, spécificité 1) ; génotype
// connu de F : 0 copie ; enfant à venir A+B", or "aucune autre que les
// phénotypes".
std::string EvidenceSummary(const family::Family& family);

}  // namespace sylvane
