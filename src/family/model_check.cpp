/*
 * Names the modes and checks a model's penetrance tables, stopping at the first fault and
 * returning it as a French sentence.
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
  // Persons form the outer loop, so the fault named is the earliest person's, whichever mode it
  // concerns.
  for (const FamilyPerson& p : family.persons) {
    for (const int m : modes) {
      if (model.Find(m, p.liabilityClass) != nullptr) continue;
      return LinePrefix(p) + QuotedId(p.id) + " est de la classe de risque " + std::to_string(p.liabilityClass) +
             ", qui n'a pas de pénétrance pour le mode " + ModeName(m);
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckLifetimePenetrance(const Model& model) {
  for (int m = 0; m < kFamilyModes; ++m) {
    for (const auto& [k, lifetime] : model.lifetime[static_cast<std::size_t>(m)]) {
      const std::string named = "la pénétrance à vie de la classe " + std::to_string(k) + " pour le mode " + ModeName(m);
      const Penetrance* now = model.Find(m, k);
      // The comparisons below dereference this pointer, so a lifetime entry without its
      // counterpart must be refused first.
      if (now == nullptr) return named + " n'a pas de pénétrance (à l'âge) à côté d'elle";
      // With 0.8 at the present age, 0.9 passes while 0.7 and 1.1 fail; a NaN fails too, as its
      // comparisons are false.
      const auto atLeast = [](double later, double before) { return later >= before && later <= 1.0; };
      bool sound = true;
      for (std::size_t g = 0; g < 3; ++g) sound = sound && atLeast(lifetime.female[g], now->female[g]);
      // The autosomal modes do not use the men's values, so whatever these hold there is not
      // checked.
      if (m >= 2) {
        for (std::size_t g = 0; g < 2; ++g) sound = sound && atLeast(lifetime.male[g], now->male[g]);
      }
      if (!sound) return named + " doit être, pour chaque génotype, au moins la pénétrance (à l'âge) et au plus 1";
    }
  }
  return std::nullopt;
}

}  // namespace sylvane::family
