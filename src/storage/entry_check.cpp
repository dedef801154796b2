#include "storage/entry_check.h"

#include <algorithm>

#include "pedigree/invariants.h"

namespace sylvane {

bool IsLoadableEntry(const Pedigree& pedigree) {
  // The layout check covers the field ranges too; they are checked here as
  // well because the label tables and the engine index by them.
  const bool fieldsInRange = std::all_of(
      pedigree.grid.persons.begin(), pedigree.grid.persons.end(), [](const Person& person) {
        return !person.present || (person.sex <= 2 && person.phenotype <= 2);
      });
  return fieldsInRange && IsWellFormed(pedigree.grid);
}

}  // namespace sylvane
