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
// Adopted in: raised by a couple of the family, whose links the person's
// father and mother then are, while the biological parents are outside it,
// so the calculation takes the person as a founder. Adopted out: a
// biological child of the family raised elsewhere, an ordinary child for the
// calculation.
enum class Adoption : std::uint8_t { None = 0, In = 1, Out = 2 };
// Monozygotic twins share one genotype; dizygotic twins are ordinary
// siblings; of unknown zygosity, a pair is either, with a probability of
// monozygosity the calculation is given.
// How a person of the family came to be: born, or a pregnancy still going
// on, a stillbirth or a miscarriage. Only the figures show it: for the
// calculation each is a person like any other, with his own phenotype and
// evidence (one with neither contributes nothing to the likelihood).
enum class Birth : std::uint8_t { Born = 0, Pregnancy = 1, Stillbirth = 2, Miscarriage = 3 };
enum class Zygosity : std::uint8_t { Monozygotic = 0, Dizygotic = 1, Unknown = 2 };

inline constexpr std::int32_t kNoParent = -1;
inline constexpr int kUnknownCount = 0;  // FamilyPerson::count of a symbol of "n" persons
inline constexpr int kFamilyModes = 4;  // 0 AR, 1 AD, 2 XLR, 3 XLD, as TransmissionMode

// Numbers indexed by the count of disease alleles 0, 1, 2. For a man under
// an X-linked mode index 0 is N/Y, 1 is a/Y and 2 is unused (0).
using GenotypeWeights = std::array<double, 3>;

// A test that detects the disease allele: P(positive | at least one copy) is
// the sensitivity, P(positive | no copy) is 1 - specificity.
struct TestResult {
  bool positive = false;
  double sensitivity = 1.0;
  double specificity = 1.0;

  bool operator==(const TestResult&) const = default;
};

struct FamilyPerson {
  std::string id;
  Sex sex = Sex::Unknown;
  std::int32_t father = kNoParent;  // both parents or neither
  std::int32_t mother = kNoParent;
  // A partner with whom the person has no child in the family, such as a
  // grid's married-in spouse of a childless couple: it keeps the two in one
  // family for the check of connection and for drawing. Couples with
  // children follow from the children's parent links and need no partner.
  std::int32_t partner = kNoParent;
  Phenotype phenotype = Phenotype::Unknown;
  int liabilityClass = 1;  // 1, 2, ...: selects the penetrance
  // A founder's own genotype prior per mode, in place of Hardy-Weinberg at
  // the model's allele frequency: how a grid's founders and in-laws, with
  // their stored carrier risk, enter a family.
  std::optional<std::array<GenotypeWeights, kFamilyModes>> prior;
  // Evidence besides the phenotype, multiplied into the person's evidence
  // factor (see EvidenceWeights).
  std::vector<TestResult> tests;
  std::optional<int> knownGenotype;  // 0, 1 or 2 copies (0 or 1 for an X-linked man)
  bool proband = false;       // drawing marks a family file may carry
  bool deceased = false;
  bool hypothetical = false;  // a future child added for a question
  Adoption adopted = Adoption::None;
  Birth birth = Birth::Born;
  std::optional<int> age;   // in years, 0..150, shown under the symbol
  std::optional<int> year;  // of birth, shown under the symbol
  // Siblings of the same sex and phenotype drawn as one symbol with their
  // number inside: 1 for a single person, 2 or more for that many, or
  // kUnknownCount ("n") when the number is not known. Such a symbol has no
  // children, partner, tests, known genotype or twin (CheckFamily), and the
  // calculation takes it only when its phenotype is unknown (calculation.h).
  int count = 1;
  int line = 0;               // line of the source file, 0 when none
};

// Two or more siblings born together: persons of the family (indices), who
// share their father and mother; monozygotic ones share their sex too.
struct TwinGroup {
  std::vector<std::int32_t> members;
  Zygosity zygosity = Zygosity::Unknown;

  bool operator==(const TwinGroup&) const = default;
};

struct Family {
  std::string name;
  std::vector<FamilyPerson> persons;
  std::vector<TwinGroup> twins;  // each person in at most one group

  std::size_t size() const { return persons.size(); }
  bool IsFounder(std::size_t i) const { return persons[i].father == kNoParent; }
};

// The probability of the person's test results and known genotype given
// each count of disease alleles; {1, 1, 1} when there are none.
GenotypeWeights EvidenceWeights(const FamilyPerson& person);

}  // namespace sylvane::family
