/*
 * Turns a --mode word into the modes to run, and a mode number into its short name; both index one
 * table, whose order is therefore the numbering.
 */
#include "cli/mode_choice.h"

#include <array>

namespace sylvane {

namespace {

constexpr std::array<const char*, 4> kShortNames{"ar", "ad", "xlr", "xld"};
constexpr std::array<const char*, 4> kNumbers{"0", "1", "2", "3"};

}  // namespace

const char* ModeShortName(int mode) {
  return mode >= 0 && mode < 4 ? kShortNames[static_cast<std::size_t>(mode)] : "";
}

std::optional<ModeChoice> ParseModeChoice(std::string_view text, bool allowSuggest) {
  for (int m = 0; m < 4; ++m) {
    if (text == kShortNames[static_cast<std::size_t>(m)] || text == kNumbers[static_cast<std::size_t>(m)]) {
      return ModeChoice{{m}, false};
    }
  }
  if (text == "all") return ModeChoice{{0, 1, 2, 3}, false};
  // The modes equal those of "all"; only the flag tells them apart.
  if (allowSuggest && (text == "suggest" || text == "4")) return ModeChoice{{0, 1, 2, 3}, true};
  return std::nullopt;
}

}  // namespace sylvane
