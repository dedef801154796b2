/*
 * Finds the first person whose liability class the model cannot serve, and gives the modes their
 * short keys and French names.
 */
#include "family/model_check.h"

#include "family/person_text.h"
#include "simulation/modes.h"
#include "text/cp437.h"

namespace sylvane::family {

const char* ModeKey(int mode) {
  static const char* const keys[] = {"ar", "ad", "xlr", "xld"};
  return mode >= 0 && mode < kFamilyModes ? keys[mode] : "";
}

std::string ModeName(int mode) {
  return mode >= 0 && mode < kFamilyModes ? Utf8FromCp437(modeNames[static_cast<std::size_t>(mode)]) : "";
}

std::optional<std::string> CheckLiabilityClasses(const Family& family, const Model& model, std::span<const int> modes) {
  for (const FamilyPerson& p : family.persons) {
    for (const int m : modes) {
      // Persons are the outer loop, so the first one in family order is named, with its first
      // failing mode. A mode out of range finds no penetrance and is refused too.
      if (model.Find(m, p.liabilityClass) != nullptr) continue;
      return LinePrefix(p) + QuotedId(p.id) + " est de la classe de risque " + std::to_string(p.liabilityClass) +
             ", qui n'a pas de pénétrance pour le mode " + ModeName(m);
    }
  }
  return std::nullopt;
}

}  // namespace sylvane::family
