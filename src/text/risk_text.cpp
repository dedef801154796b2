#include "text/risk_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sylvane {

namespace {

// One in a million: below it (or that close to certainty) the fraction and
// the percentage say "moins de" / "plus de" instead of a number.
constexpr double kSmallestRisk = 1e-6;

std::string WithComma(std::string text) {
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// x with `decimals` decimals, halves rounded away from zero as people
// round (12.5 % is "13 %"), not to even as printf does.
std::string Fixed(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::round(x * scale) / scale);
  return buffer;
}

// The decimals that show x > 0 with two significant digits once rounded, so
// that 9.96 counts as 10 and keeps no decimal.
int TwoDigitDecimals(double x) {
  int exponent = static_cast<int>(std::floor(std::log10(x)));
  if (x < std::pow(10.0, exponent)) --exponent;
  if (x >= std::pow(10.0, exponent + 1)) ++exponent;
  int decimals = std::max(0, 1 - exponent);
  if (decimals > 0 && std::round(x * std::pow(10.0, decimals)) >= 100.0) --decimals;
  return decimals;
}

// How close the words must be to the number: "1 sur N" within 5 % of 1/p,
// another fraction within 1 % of p.
constexpr double kOneInNTolerance = 0.05;
constexpr double kFractionTolerance = 0.01;
constexpr std::uint64_t kLargestDenominator = 20;

bool Certain(double p) { return p >= 1.0 - kCertainTolerance; }

}  // namespace

std::string GroupedWhole(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
    text += digits[i];
  }
  return text;
}

std::string RiskFraction(double p) {
  if (std::isnan(p)) return "indéterminé";
  if (p <= 0.0) return "nul";
  if (Certain(p)) return "certain";
  if (p < kSmallestRisk) return "moins de 1 sur " + GroupedWhole(1000000);
  if (1.0 - p < kSmallestRisk) return "plus de " + GroupedWhole(999999) + " sur " + GroupedWhole(1000000);
  // "1 sur N" where N is within 5 % of 1/p; N is at least 2, since "1 sur
  // 1" would say certain.
  const double inverse = 1.0 / p;
  const auto n = static_cast<std::uint64_t>(std::llround(inverse));
  if (n >= 2 && std::abs(static_cast<double>(n) - inverse) <= kOneInNTolerance * inverse) {
    return "1 sur " + GroupedWhole(n);
  }
  // The simplest fraction k/N, N up to 20 and k below N, within 1 % of p:
  // the smallest N, then the nearest k.
  for (std::uint64_t denominator = 2; denominator <= kLargestDenominator; ++denominator) {
    const double d = static_cast<double>(denominator);
    const auto k = static_cast<std::uint64_t>(std::llround(p * d));
    if (k == 0 || k >= denominator) continue;
    if (std::abs(static_cast<double>(k) / d - p) <= kFractionTolerance * p) {
      return GroupedWhole(k) + " sur " + GroupedWhole(denominator);
    }
  }
  return "";
}

std::string RiskPercent(double p) {
  if (std::isnan(p)) return "indéterminé";
  if (p <= 0.0) return "0 %";
  if (Certain(p)) return "100 %";
  if (p < kSmallestRisk) return "moins de 0,0001 %";
  if (1.0 - p < kSmallestRisk) return "plus de 99,9999 %";
  const double percent = 100.0 * p;
  int decimals = TwoDigitDecimals(percent);
  std::string text = Fixed(percent, decimals);
  // Short of certainty, more decimals rather than "100": 1 - p is at least
  // one in a million here, so four decimals always fall below 100.
  while (std::strtod(text.c_str(), nullptr) >= 100.0 && decimals < 4) text = Fixed(percent, ++decimals);
  return WithComma(text) + " %";
}

std::string RiskText(double p) {
  const std::string fraction = RiskFraction(p);
  return fraction.empty() ? RiskPercent(p) : fraction + " (" + RiskPercent(p) + ")";
}

std::string FrenchSignificant(double x, int significant) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", std::max(1, significant), x);
  return WithComma(ShortExponent(buffer));
}

std::string ShortExponent(std::string text) {
  const std::size_t e = text.find_first_of("eE");
  if (e == std::string::npos) return text;
  std::size_t digits = e + 1;
  std::string sign;
  if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
    if (text[digits] == '-') sign = "-";
    ++digits;
  }
  std::size_t first = digits;
  while (first + 1 < text.size() && text[first] == '0') ++first;
  return text.substr(0, e + 1) + sign + text.substr(first);
}

}  // namespace sylvane
