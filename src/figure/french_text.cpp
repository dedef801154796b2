/*
 * Formats numbers and names as UTF-8 text by letting snprintf round first and then rewriting the
 * characters it wrote. The point becomes the wanted decimal mark, and an exponent is cut off at
 * its "e" and rebuilt as a power of ten with superscript digits. Each function builds its result
 * from its arguments alone, so calls can come in any order. The rewriting counts on snprintf
 * writing "." as the decimal mark, as it does in the C locale.
 */
#include "figure/french_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sylvane {
namespace {

// The digits are strings, not chars, because each superscript takes several bytes in UTF-8: -10
// gives "⁻¹⁰".
std::string Superscript(int n) {
  static const std::array<const char*, 10> digits{"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text = n < 0 ? "⁻" : "";
  const std::string plain = std::to_string(std::abs(n));
  for (char c : plain) text += digits[static_cast<std::size_t>(c - '0')];
  return text;
}

}  // namespace

std::string FrenchDecimal(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

namespace {

// Four decimals, or for a value they would show as zero three significant
// digits times a power of ten; `mark` the decimal mark.
std::string Probability(double p, char mark) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", p);
  std::string text = buffer;
  // The test reads the rounded text, not p: 0.00006 prints as "0.0001" and keeps its decimals,
  // while 0.00004 prints as "0.0000" and goes on to the power of ten. An exact zero has no such
  // power and stays "0.0000".
  const bool roundsToZero = text == "0.0000" || text == "-0.0000";
  if (!roundsToZero || p == 0) {
    for (char& c : text) {
      if (c == '.') c = mark;
    }
    return text;
  }
  std::snprintf(buffer, sizeof buffer, "%.2e", p);  // d.dde-XX
  text = buffer;
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  for (char& c : mantissa) {
    if (c == '.') c = mark;
  }
  // atoi takes the sign and drops the padding zero, so "e-05" gives -5 and "e-10" gives -10.
  const int exponent = std::atoi(text.c_str() + e + 1);
  return mantissa + kNbsp + "×" + kNbsp + "10" + Superscript(exponent);
}

}  // namespace

std::string FrenchNumber(double value) {
  if (!std::isfinite(value)) return "—";
  char buffer[64];
  // %g drops trailing zeros and turns to an exponent below 0.0001 or from a million on: 0.02 stays
  // "0.02", 0.00001 becomes "1e-05".
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  std::string text = buffer;
  const auto e = text.find('e');
  // Without an "e", find gives npos and substr takes the whole text.
  std::string mantissa = text.substr(0, e);
  for (char& c : mantissa) {
    if (c == '.') c = ',';
  }
  if (e == std::string::npos) return mantissa;
  const int exponent = std::atoi(text.c_str() + e + 1);
  return mantissa + kNbsp + "×" + kNbsp + "10" + Superscript(exponent);
}

std::string FrenchProbability(double p) {
  if (!std::isfinite(p)) return "—";
  // Caught here because Probability would write zero as "0,0000".
  if (p == 0) return "0";
  return Probability(p, ',');
}

std::string FigureProbability(double p) {
  if (!std::isfinite(p)) return "—";
  return Probability(p, '.');
}

std::string FrenchWhole(long long value) {
  // The sign is set aside first so that it is not counted as a digit when grouping.
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes in where the digits still to come fill whole groups: in "100000" at i = 3, with
    // three left. The test on i keeps a six-digit number from starting with a space.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += kNbsp;
    text += digits[i];
  }
  return value < 0 ? "-" + text : text;
}

std::string RomanNumeral(int n) {
  if (n < 1) return "?";
  // Values run downwards and include the subtractive pairs, so taking the largest that fits is
  // enough: 14 takes X, leaves 4, then takes IV.
  static const std::array<std::pair<int, const char*>, 13> parts{{{1000, "M"},
                                                                   {900, "CM"},
                                                                   {500, "D"},
                                                                   {400, "CD"},
                                                                   {100, "C"},
                                                                   {90, "XC"},
                                                                   {50, "L"},
                                                                   {40, "XL"},
                                                                   {10, "X"},
                                                                   {9, "IX"},
                                                                   {5, "V"},
                                                                   {4, "IV"},
                                                                   {1, "I"}}};
  std::string text;
  for (const auto& [value, letters] : parts) {
    while (n >= value) {
      text += letters;
      n -= value;
    }
  }
  return text;
}

std::string Quoted(const std::string& text) { return std::string("«") + kNbsp + text + kNbsp + "»"; }

std::string NameWithoutPadding(const std::string& name) {
  // Only trailing dashes go, so "A-B--" gives "A-B". A dash is a single byte that never occurs
  // inside a longer UTF-8 character, so the cut cannot split one.
  const auto end = name.find_last_not_of('-');
  if (end == std::string::npos) return name;
  return name.substr(0, end + 1);
}

}  // namespace sylvane
