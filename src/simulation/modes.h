#pragma once
// The vocabulary of the calculation: the transmission modes, the genotypes
// and their notation, and the verdict a run leaves on each mode.

#include <array>
#include <cstdint>
#include <string>

#include "pedigree/person.h"
#include "text/cp437.h"

namespace sylvane {

enum TransmissionMode : std::uint8_t {
  AutosomalRecessive = 0,
  AutosomalDominant = 1,
  XLinkedRecessive = 2,
  XLinkedDominant = 3,
  Suggest = 4,  // runs modes 0 to 3 in turn and keeps the best
};
inline constexpr int kModeCount = 5;
inline constexpr int kInheritanceModes = 4;  // modes 0..3 have rules

// The number of disease alleles: the sum of the two transmitted alleles.
enum Genotype : std::uint8_t {
  HomozygousNormal = 0,
  Heterozygous = 1,
  HomozygousAffected = 2,
};

inline const std::array<std::string, kModeCount> modeNames{
    "autosomal récessif"_cp, "autosomal dominant"_cp, "lié au sexe récessif"_cp,
    "lié au sexe dominant"_cp, "suggère"_cp};

// [mode][sex][genotype]. The recessive modes write the disease allele "a"
// against "N", the dominant ones "A" against "n"; in the X-linked modes a
// male's one X stands against "Y" and an embryo's unknown second allele is
// "?". The Suggest rows repeat mode 0.
using GenotypeLabelTable = std::array<std::array<std::array<std::string, 3>, 3>, kModeCount>;
inline const GenotypeLabelTable genotypeLabels{{
    {{{"N/N"_cp, "a/N"_cp, "a/a"_cp}, {"N/N"_cp, "a/N"_cp, "a/a"_cp}, {"N/N"_cp, "a/N"_cp, "a/a"_cp}}},
    {{{"n/n"_cp, "A/n"_cp, "A/A"_cp}, {"n/n"_cp, "A/n"_cp, "A/A"_cp}, {"n/n"_cp, "A/n"_cp, "A/A"_cp}}},
    {{{"N/Y"_cp, "a/Y"_cp, "a/Y"_cp}, {"N/N"_cp, "a/N"_cp, "a/a"_cp}, {"N/N"_cp, "a/?"_cp, "a/a"_cp}}},
    {{{"n/Y"_cp, "A/Y"_cp, "A/Y"_cp}, {"n/n"_cp, "A/n"_cp, "A/A"_cp}, {"n/n"_cp, "A/?"_cp, "A/A"_cp}}},
    {{{"N/N"_cp, "a/N"_cp, "a/a"_cp}, {"N/N"_cp, "a/N"_cp, "a/a"_cp}, {"N/N"_cp, "a/N"_cp, "a/a"_cp}}},
}};

// The notation of genotype g for a person of sex `sex` under `mode`. A sex
// byte above 2 (a damaged record) reads as an embryo, so the lookup stays
// inside the table.
const std::string& GenotypeLabel(int mode, int sex, int genotype);

// The verdict of the last calculation on one mode.
struct ModeResult {
  bool possible = false;          // at least one tree agreed with every phenotype
  double probabilityIndex = 0.0;  // accepted trees / (trees tested + 0.001)

  bool operator==(const ModeResult&) const = default;
};
using ModeResults = std::array<ModeResult, kModeCount>;

// The probability in percent of genotype g that the person card shows:
// (counter g) / (n + 0.01) x 100, n the sum of the person's three counters.
double GenotypeProbability(const Person& person, int genotype);

}  // namespace sylvane
