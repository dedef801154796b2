#pragma once
// Whether a model can serve a family: its numbers in range, and a
// penetrance for the liability class of every person under each mode
// computed.

#include <optional>
#include <span>
#include <string>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::family {

// Nothing when the allele frequency is inside (0, 1) and every penetrance
// inside [0, 1]; otherwise a French sentence saying which is not.
std::optional<std::string> CheckModel(const Model& model);

// Nothing when every person's liability class has a penetrance under each
// of `modes`; otherwise a French sentence naming the first person (and its
// line) and the mode.
std::optional<std::string> CheckLiabilityClasses(const Family& family, const Model& model, std::span<const int> modes);

// "ar", "ad", "xlr", "xld": the short name of mode 0..3 in files and options.
const char* ModeKey(int mode);

// The mode's name in French (UTF-8), "autosomal récessif".
std::string ModeName(int mode);

}  // namespace sylvane::family
