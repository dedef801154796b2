#pragma once
// A risk as a counsellor writes it for a family, in French: a fraction and
// a percentage, "1 sur 241 (0,41 %)".
//
// The fraction, only where it says the number: "1 sur N" where N, 1/p
// rounded, is within 5 % of 1/p ("1 sur 241", with a blank every three
// digits: "1 sur 1 446"); otherwise the simplest fraction "k sur N" with N
// up to 20 within 1 % of p ("2 sur 3", "9 sur 10", "5 sur 12"); otherwise
// none, and the percentage alone ("97 %"): never "1 sur 2 (40 %)". "moins
// de 1 sur 1 000 000" below one in a million, "plus de 999 999 sur
// 1 000 000" within one in a million of certainty. A risk of exactly 0 is
// "nul", a certain one "certain".
//
// The percentage: two significant digits with a decimal comma ("0,41 %",
// "6,7 %", "67 %"); "moins de 0,0001 %" below one in a million, and a risk
// short of certainty is never written "100 %": it keeps as many decimals as
// it needs ("99,6 %"), down to "plus de 99,9999 %".
//
// A value within kCertainTolerance of 1 counts as certain: that is how a
// double's rounding leaves a probability that is 1 (an obligate carrier).
// Exact zeros stay zeros in the calculation, so only 0 itself is "nul".

#include <cstdint>
#include <string>

namespace sylvane {

inline constexpr double kCertainTolerance = 1e-12;

// "1 sur 241", "2 sur 3", "moins de 1 sur 1 000 000", "nul", "certain";
// empty when no fraction is close enough to p.
std::string RiskFraction(double p);

// "0,41 %", "67 %", "moins de 0,0001 %", "0 %", "100 %".
std::string RiskPercent(double p);

// The two together: "1 sur 241 (0,41 %)", "nul (0 %)", "certain (100 %)";
// the percentage alone where there is no fraction: "97 %".
std::string RiskText(double p);

// A whole number with a blank every three digits: "1 000 000".
std::string GroupedWhole(std::uint64_t n);

// A number for a French sentence: at most `significant` significant digits,
// a decimal comma, no trailing zeros ("0,0204082", "0,8", "1"); below
// 0,0001 in scientific form with its shortest exponent ("1e-6", "2,5e-7").
std::string FrenchSignificant(double x, int significant = 6);

// "1e-06" as "1e-6", "2.5e+10" as "2.5e10": a written number's exponent
// without its sign "+" and its leading zeros.
std::string ShortExponent(std::string text);

}  // namespace sylvane
