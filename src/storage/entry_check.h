#pragma once
// Whether an archived pedigree may replace the one in memory: an entry of a
// hand-made or damaged file is refused as damaged rather than taken as data.

#include <optional>
#include <string>

#include "pedigree/pedigree.h"

namespace sylvane {

// What is wrong with an entry, the first fault found.
struct EntryDamage {
  enum class Kind {
    Layout,       // the grid breaks the layout rules of a pedigree
    CarrierRisk,  // a carrier risk outside 0..100 percent
    Counter,      // a genotype counter below 0
  };
  Kind kind = Kind::Layout;
  int generation = 0;  // the person at fault; 0 for a fault of the whole grid
  int slot = 0;
  int value = 0;  // the value out of its range
};

// The fault of the entry, or none. Every present person must have a sex and
// a phenotype of 0, 1 or 2, a carrier risk from 0 to 100 and counters of at
// least 0, and the grid must keep the layout rules. Slots not present are
// not looked at: stored pedigrees keep stale records there.
std::optional<EntryDamage> FindEntryDamage(const Pedigree& pedigree);

// What is wrong, in French, for a message after "l'entrée ... est
// endommagée : ": "la proba hétéro de la personne (1, 2) vaut -50 (de 0 à
// 100)", or "sa grille ne respecte pas les règles du pédigrée".
std::string EntryDamageText(const EntryDamage& damage);

// True when the entry has no fault.
bool IsLoadableEntry(const Pedigree& pedigree);

}  // namespace sylvane
