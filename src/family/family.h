#pragma once
// A family of any shape: persons kept as plain arrays indexed 0..n-1, each
// with the indices of its father and mother (kNoParent for a founder), so
// that half-sibs, remarriages, consanguinity and any other loop are simply
// what the parent links say. Identifiers name persons only at the edges
// (files, messages, output); everything inside works on indices.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sylvane::family {

enum class Sex : std::uint8_t { Unknown = 0, Male = 1, Female = 2 };
enum class Phenotype : std::uint8_t { Unknown = 0, Normal = 1, Affected = 2 };

inline constexpr std::int32_t kNoParent = -1;
inline constexpr int kFamilyModes = 4;  // 0 AR, 1 AD, 2 XLR, 3 XLD, as TransmissionMode

// Numbers indexed by the count of disease alleles 0, 1, 2. For a man under
// an X-linked mode index 0 is N/Y, 1 is a/Y and 2 is unused (0).
using GenotypeWeights = std::array<double, 3>;

struct FamilyPerson {
  std::string id;
  Sex sex = Sex::Unknown;
  std::int32_t father = kNoParent;  // both parents or neither
  std::int32_t mother = kNoParent;
  Phenotype phenotype = Phenotype::Unknown;
  int liabilityClass = 1;  // 1, 2, ...: selects the penetrance
  // A founder's own genotype prior per mode, in place of Hardy-Weinberg at
  // the model's allele frequency: how a grid's founders and in-laws, with
  // their stored carrier risk, enter a family.
  std::optional<std::array<GenotypeWeights, kFamilyModes>> prior;
  // Evidence besides the phenotype (test results, a known genotype): the
  // probability of what was observed given each genotype, multiplied into
  // the person's evidence factor. {1, 1, 1} when there is none.
  GenotypeWeights evidence{1.0, 1.0, 1.0};
  bool proband = false;       // drawing marks a family file may carry
  bool deceased = false;
  bool hypothetical = false;  // a future child added for a question
  int line = 0;               // line of the source file, 0 when none
};

struct Family {
  std::string name;
  std::vector<FamilyPerson> persons;

  std::size_t size() const { return persons.size(); }
  bool IsFounder(std::size_t i) const { return persons[i].father == kNoParent; }
};

}  // namespace sylvane::family
