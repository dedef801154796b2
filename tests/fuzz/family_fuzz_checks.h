#pragma once
// What the family readers' harnesses check of every family they read: a
// refusal says why; a family accepted passes the checks, comes back
// exactly from its JSON form, and, when small, is computed into
// probabilities.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "family/calculation.h"
#include "family/check.h"
#include "family/family_file.h"
#include "family/family_json.h"

namespace sylvane::fuzz {

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "family fuzz: %s\n", what);
  std::abort();
}

inline void CheckComputed(const family::Family& family, const family::Model& model) {
  if (family.size() > 40) return;
  const int modes[] = {0, 1, 2, 3};
  family::CalculationLimits limits;
  limits.maxTableEntries = std::size_t{1} << 14;
  limits.maxTotalEntries = std::size_t{1} << 16;
  const family::FamilyCalculation calculation = family::CalculateFamily(family, model, modes, limits);
  if (!calculation.ok()) return;  // a class without penetrance, or tables too large
  for (const family::FamilyModeResult& result : calculation.modes) {
    if (!(result.likelihood >= 0.0 && result.likelihood <= 1.0 + 1e-9)) Fail("a likelihood outside 0..1");
    if (!result.possible) continue;
    for (const family::GenotypeWeights& p : result.probabilities) {
      const double sum = p[0] + p[1] + p[2];
      if (!(std::fabs(sum - 1.0) < 1e-9)) Fail("probabilities that do not sum to 1");
    }
  }
}

inline void CheckRead(const family::FamilyFileRead& read) {
  if (!read.ok()) {
    if (!read.families.empty()) Fail("a refused file handed back families");
    return;
  }
  if (read.families.empty()) Fail("a file read without a family nor a refusal");
  for (const family::FamilyRead& f : read.families) {
    if (!f.ok()) continue;
    if (family::CheckFamily(f.family)) Fail("accepted a family the checks refuse");
    const family::Model model = f.model.value_or(family::Model());
    const std::string text = family::FamilyJsonText(f.family, model);
    const family::FamilyFileRead again = family::ReadFamilyJson(text);
    if (!again.ok() || again.families.size() != 1 || !again.families[0].ok()) Fail("cannot read back its JSON form");
    if (family::FamilyJsonText(again.families[0].family, *again.families[0].model) != text) {
      Fail("the JSON form changed on reading back");
    }
    CheckComputed(f.family, model);
  }
}

}  // namespace sylvane::fuzz
