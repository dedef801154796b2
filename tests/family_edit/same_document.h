#pragma once
// Whether two edited documents are the same family under the same model:
// every field of every person, in order, written out here rather than
// through any comparison of the library, so that a field the editor forgets
// to restore shows.

#include <string>

#include "family_edit/family_editor.h"

namespace sylvane::family_edit::test {

// The line a person came from is kept by undo but set anew by reading a
// file, so the comparison of a saved and reopened family leaves it out.
enum class Lines { Compared, Ignored };

inline bool SamePerson(const family::FamilyPerson& a, const family::FamilyPerson& b, Lines lines) {
  return a.id == b.id && a.sex == b.sex && a.father == b.father && a.mother == b.mother && a.partner == b.partner &&
         a.phenotype == b.phenotype && a.liabilityClass == b.liabilityClass && a.prior == b.prior &&
         a.tests == b.tests && a.knownGenotype == b.knownGenotype && a.proband == b.proband &&
         a.deceased == b.deceased && a.hypothetical == b.hypothetical && a.adopted == b.adopted &&
         a.birth == b.birth && a.age == b.age && a.year == b.year && a.count == b.count &&
         (lines == Lines::Ignored || a.line == b.line);
}

// Empty when the same; otherwise what differs first.
inline std::string DocumentDifference(const EditedFamily& a, const EditedFamily& b, Lines lines) {
  if (a.family.name != b.family.name) return "name";
  if (a.model.alleleFrequency != b.model.alleleFrequency) return "allele frequency";
  if (a.model.penetrance != b.model.penetrance) return "penetrance";
  if (a.mode != b.mode) return "mode";
  if (a.family.size() != b.family.size()) {
    return "size " + std::to_string(a.family.size()) + " against " + std::to_string(b.family.size());
  }
  for (std::size_t i = 0; i < a.family.size(); ++i) {
    if (!SamePerson(a.family.persons[i], b.family.persons[i], lines)) return "person " + std::to_string(i);
  }
  if (a.family.twins != b.family.twins) return "twins";
  return {};
}

}  // namespace sylvane::family_edit::test
