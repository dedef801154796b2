#pragma once
// The --mode option of the calculations: a mode of inheritance by its short
// name (ar, ad, xlr, xld) or number (0..3), `all` for the four, and, for the
// simulation, `suggest` (or 4) for the window's "suggère".

#include <optional>
#include <string_view>
#include <vector>

namespace sylvane {

struct ModeChoice {
  std::vector<int> modes;  // the modes 0..3 to run, in order
  bool suggest = false;    // the four in turn as "suggère" runs them
};

// Nothing when the text names no mode; `suggest` only where allowed.
std::optional<ModeChoice> ParseModeChoice(std::string_view text, bool allowSuggest);

// The accepted words, for help and messages.
inline constexpr const char* kModeWords = "ar, ad, xlr, xld, 0 à 3 ou all";
inline constexpr const char* kSimulationModeWords = "ar, ad, xlr, xld, 0 à 3, all ou suggest";

// The short name of mode 0..3.
const char* ModeShortName(int mode);

}  // namespace sylvane
