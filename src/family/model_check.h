#pragma once
// Whether a model can serve a family: a penetrance for the liability class
// of every person under each mode computed; and the modes' names.

#include <optional>
#include <span>
#include <string>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::family {

// Nothing when every person's liability class has a penetrance under each
// of `modes`; otherwise a French sentence naming the first person (and its
// line) and the mode.
std::optional<std::string> CheckLiabilityClasses(const Family& family, const Model& model, std::span<const int> modes);

// Nothing when every lifetime penetrance is of a class with a penetrance
// under its mode, and at least that penetrance for every genotype (0 to 1);
// otherwise a French sentence naming the mode and the class.
std::optional<std::string> CheckLifetimePenetrance(const Model& model);

// "ar", "ad", "xlr", "xld": the short name of mode 0..3 in files and options.
const char* ModeKey(int mode);

// The mode's name in French (UTF-8), "autosomal récessif".
std::string ModeName(int mode);

}  // namespace sylvane::family
