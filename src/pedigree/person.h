#pragma once
// One person of a pedigree and its 21-byte stored form.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "text/cp437.h"

namespace sylvane {

// A person of the pedigree. Who is whose spouse, parent or child follows
// only from the person's place in the grid and from `married`, `external`
// and `childCount` (see layout.h).
struct Person {
  std::uint8_t sex = 0;          // 0 male, 1 female, 2 embryo
  std::uint8_t phenotype = 0;    // 0 normal, 1 affected, 2 unknown
  std::int16_t carrierRisk = 0;  // percent chance of being heterozygous
  bool married = false;
  bool external = false;  // married into the family, not a blood relative
  bool present = false;   // the slot holds a person
  // Slots this person's family takes in the next generation: every child
  // plus the spouse slot of every married child.
  std::int16_t childCount = 0;
  // Accepted simulated trees in which the person had genotype 0, 1 and 2.
  std::array<std::int32_t, 3> genotypeCount{};

  bool operator==(const Person&) const = default;
};

inline constexpr Person EmptyPerson{2, 2, 0, false, false, false, 0, {0, 0, 0}};
inline constexpr Person FounderTemplate{1, 0, 50, true, true, true, 0, {0, 0, 0}};
inline constexpr Person FounderSpouseTemplate{0, 0, 50, true, true, true, 0, {0, 0, 0}};

// Stored form: little-endian, no gaps. sex 0, phenotype 1, carrierRisk 2..3,
// married 4, external 5, present 6, childCount 7..8, genotypeCount 9..20.
inline constexpr std::size_t kPersonBytes = 21;
using PersonBytes = std::array<std::uint8_t, kPersonBytes>;

void EncodePerson(const Person& person, std::span<std::uint8_t, kPersonBytes> out);
// Any non-zero flag byte reads as true; encoding writes 1 for true.
Person DecodePerson(std::span<const std::uint8_t, kPersonBytes> in);
PersonBytes ToBytes(const Person& person);

// Texts indexed by the field's value.
inline const std::array<std::string, 3> SexLabels{"Masculin"_cp, "Féminin"_cp, "Embryon"_cp};
inline const std::array<std::string, 3> PhenotypeLabels{"Normal"_cp, "Atteint"_cp, "Inconnu"_cp};
inline const std::array<std::string, 2> MaritalLabels{"Célibataire"_cp, "Marié"_cp};
inline const std::array<std::string, 2> PresenceLabels{"Supprimé"_cp, "Existe"_cp};

// "Oui" or "Non".
const std::string& YesNoText(bool flag);

// The entry of a label table for a field value; a value past the table's end
// (a damaged record) gives the last entry, so no lookup leaves the table.
template <std::size_t N>
const std::string& LabelFor(const std::array<std::string, N>& table, int value) {
  if (value < 0) return table[0];
  if (static_cast<std::size_t>(value) >= N) return table[N - 1];
  return table[static_cast<std::size_t>(value)];
}

}  // namespace sylvane
