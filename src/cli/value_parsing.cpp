/*
 * Turns option text into numbers and gives nullopt for anything that is not entirely a number
 * within its range. The parsers build on std::from_chars, whose end pointer must reach the end of
 * the text, so trailing characters and spaces are refused. ParseFrenchReal rewrites its text and
 * relies on ParseReal for the digits.
 */
#include "cli/value_parsing.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace sylvane {

std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t min, std::int64_t max) {
  // std::from_chars takes a minus sign but no plus, so the plus is removed first; "+" alone
  // becomes empty and is refused below.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  std::uint64_t value = 0;
  // For an unsigned type std::from_chars accepts no sign, so "-1" is refused instead of wrapping
  // to the largest seed.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(std::string_view text, double min, double max) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || end != text.data() + text.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // A number too close to 0 for a double is taken for the smallest one
    // of its sign, so that the range checks say it is too small, as for
    // 5e-324; one too large is no number.
    const double near = std::strtod(std::string(text).c_str(), nullptr);
    if (!(std::fabs(near) < 1.0)) return std::nullopt;
    value = std::copysign(std::numeric_limits<double>::denorm_min(), text.front() == '-' ? -1.0 : 1.0);
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  // std::from_chars also reads "inf" and "nan", and a NaN would pass both comparisons.
  if (!std::isfinite(value) || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<double> ParseFrenchReal(std::string_view text, double min, double max) {
  const auto plain = [](std::string_view part) -> std::optional<double> {
    std::string dotted(part);
    const std::size_t comma = dotted.find(',');
    if (comma != std::string::npos) {
      // One separator at most: "1.234,5" and "1,2,3" are refused.
      if (dotted.find_first_of(".,", comma + 1) != std::string::npos || dotted.find('.') != std::string::npos) {
        return std::nullopt;
      }
      dotted[comma] = '.';
    }
    // The caller's range applies to the final value, not to the parts: "1/25" gives 0.04, valid up
    // to 1 although 25 is not.
    return ParseReal(dotted, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  };
  std::optional<double> value;
  if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
    const std::optional<double> numerator = plain(text.substr(0, slash));
    const std::optional<double> denominator = plain(text.substr(slash + 1));
    // In "1/2/3" the denominator is "2/3", which is no number, so it is refused.
    if (!numerator || !denominator || !(*denominator > 0.0) || *numerator < 0.0) return std::nullopt;
    value = *numerator / *denominator;
  } else {
    value = plain(text);
  }
  if (!value || !std::isfinite(*value) || *value < min || *value > max) return std::nullopt;
  return value;
}

}  // namespace sylvane
