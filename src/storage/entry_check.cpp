/*
 * Looks for the first fault in a pedigree and words it in French. FindEntryDamage walks the grid
 * generation by generation, slot by slot, and returns at the first present person whose values are
 * out of range. The rules of the grid as a whole come after that scan. EntryDamageText turns the
 * result into a message, and IsLoadableEntry reduces it to yes or no.
 */
#include "storage/entry_check.h"

#include "pedigree/invariants.h"

namespace sylvane {

namespace {

constexpr int kHighestCarrierRisk = 100;

}  // namespace

std::optional<EntryDamage> FindEntryDamage(const Pedigree& pedigree) {
  // The layout check covers the sex and phenotype ranges too; they come
  // first here because the label tables and the engine index by them.
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      const Person& person = pedigree.grid.At(g, s);
      if (!person.present) continue;
      if (person.sex > 2 || person.phenotype > 2) return EntryDamage{EntryDamage::Kind::Layout, g, s, 0};
      if (person.carrierRisk < 0 || person.carrierRisk > kHighestCarrierRisk) {
        return EntryDamage{EntryDamage::Kind::CarrierRisk, g, s, person.carrierRisk};
      }
      for (const std::int32_t count : person.genotypeCount) {
        if (count < 0) return EntryDamage{EntryDamage::Kind::Counter, g, s, count};
      }
    }
  }
  // Tested last, so a fault that can be pinned on one person is reported ahead of this one, which
  // names nobody.
  if (!IsWellFormed(pedigree.grid)) return EntryDamage{EntryDamage::Kind::Layout, 0, 0, 0};
  return std::nullopt;
}

std::string EntryDamageText(const EntryDamage& damage) {
  const std::string person =
      "la personne (" + std::to_string(damage.generation) + ", " + std::to_string(damage.slot) + ")";
  switch (damage.kind) {
    case EntryDamage::Kind::CarrierRisk:
      return "la proba hétéro de " + person + " vaut " + std::to_string(damage.value) + " (de 0 à 100)";
    case EntryDamage::Kind::Counter:
      return "un compteur de génotypes de " + person + " vaut " + std::to_string(damage.value) + " (au moins 0)";
    // Leaves the switch for the general sentence, even when generation and slot do name a person.
    case EntryDamage::Kind::Layout:
      break;
  }
  return "sa grille ne respecte pas les règles du pédigrée";
}

bool IsLoadableEntry(const Pedigree& pedigree) { return !FindEntryDamage(pedigree).has_value(); }

}  // namespace sylvane
