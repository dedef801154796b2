#pragma once
// The evidence a counselling question adds to a family, whoever asks it
// (the companion from its options, the window from its menus): future
// children of a couple, test results and known genotypes. Each item names
// persons by identifier and carries the words that name it in messages
// (the companion's "--test « P=positive »"), so that an error says which
// item is wrong in the asker's own terms.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "family/family.h"

namespace sylvane::counselling {

// A future child of the man and the woman `first` and `second` (in either
// order), of unknown phenotype, named "first+second".
struct FutureChild {
  std::string first;
  std::string second;
  family::Sex sex = family::Sex::Unknown;
  std::string label;
};

// A test that detects the disease allele, done on the person `id`.
struct TestEvidence {
  std::string id;
  family::TestResult test;
  std::string label;
};

// The person `id` is known to carry `copies` disease alleles.
struct GenotypeEvidence {
  std::string id;
  int copies = 0;
  std::string label;
};

struct Evidence {
  std::vector<FutureChild> children;
  std::vector<TestEvidence> tests;
  std::vector<GenotypeEvidence> genotypes;
  // Added to the message refusing two copies for a man under an X-linked
  // mode, to say how the asker chooses an autosomal mode (the companion's
  // " (choisir --mode ar ou ad)").
  std::string autosomalAdvice;

  bool empty() const { return children.empty() && tests.empty() && genotypes.empty(); }
};

// Adds the evidence to `family`, which is to be computed under `modes`
// (0..3): the children first, in order (so that a test or a genotype may
// name one, a prenatal test, and a child may be a parent of the next), then
// the tests, then the genotypes. Nothing when it all applies; otherwise the
// error in French, beginning with the item's label: a person not in the
// family, parents who are not a man and a woman, an identifier already
// taken, a genotype outside 0..2, a second genotype that contradicts the
// first, two copies for a man under an X-linked mode. The family is then
// left partly changed and must not be computed.
std::optional<std::string> ApplyEvidence(const Evidence& evidence, std::span<const int> modes,
                                         family::Family& family);

// "LABEL : pas de personne « ID » dans la famille « F »".
std::string NoSuchPerson(std::string_view label, std::string_view id, const family::Family& family);

// A person's evidence that cannot hold under `modes`, as a French sentence
// naming the person: a known genotype of 2 copies for a man under an
// X-linked mode, a genotype above 2, a sensitivity or specificity outside
// 0..1. Nothing when the person's evidence is sound. For evidence a family
// file carries, so that it is refused as the asker's is.
std::optional<std::string> EvidenceProblem(const family::FamilyPerson& person, std::span<const int> modes);

// The evidence of `family` besides the phenotypes, for the line on the
// model: "test négatif de P (sensibilité 0,9, spécificité 1) ; génotype
// connu de F : 0 copie ; enfant à venir A+B", or "aucune autre que les
// phénotypes".
std::string EvidenceSummary(const family::Family& family);

}  // namespace sylvane::counselling
