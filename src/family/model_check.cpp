#include "family/model_check.h"

#include <cmath>

#include "family/person_text.h"
#include "simulation/modes.h"
#include "text/cp437.h"

namespace sylvane::family {

namespace {

bool IsProbability(double p) { return std::isfinite(p) && p >= 0.0 && p <= 1.0; }

}  // namespace

const char* ModeKey(int mode) {
  static const char* const keys[] = {"ar", "ad", "xlr", "xld"};
  return mode >= 0 && mode < kFamilyModes ? keys[mode] : "";
}

std::string ModeName(int mode) {
  return mode >= 0 && mode < kFamilyModes ? Utf8FromCp437(modeNames[static_cast<std::size_t>(mode)]) : "";
}

std::optional<std::string> CheckModel(const Model& model) {
  if (!(std::isfinite(model.alleleFrequency) && model.alleleFrequency > 0.0 && model.alleleFrequency < 1.0)) {
    return "la fréquence de l'allèle doit être strictement entre 0 et 1";
  }
  for (int mode = 0; mode < kFamilyModes; ++mode) {
    for (const auto& [k, penetrance] : model.penetrance[static_cast<std::size_t>(mode)]) {
      bool ok = k >= 1;
      for (const double p : penetrance.female) ok = ok && IsProbability(p);
      for (const double p : penetrance.male) ok = ok && IsProbability(p);
      if (!ok) {
        return "pénétrance du mode " + ModeName(mode) + ", classe " + std::to_string(k) +
               " : chaque valeur doit être entre 0 et 1, et la classe au moins 1";
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckLiabilityClasses(const Family& family, const Model& model, std::span<const int> modes) {
  for (const FamilyPerson& p : family.persons) {
    for (const int m : modes) {
      if (model.Find(m, p.liabilityClass) != nullptr) continue;
      return LinePrefix(p) + QuotedId(p.id) + " est de la classe de risque " + std::to_string(p.liabilityClass) +
             ", qui n'a pas de pénétrance pour le mode " + ModeName(m);
    }
  }
  return std::nullopt;
}

}  // namespace sylvane::family
