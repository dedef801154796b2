#pragma once
// The report's numbers and names in French typography: a decimal comma,
// powers of ten written out ("1,97 × 10⁻¹⁰"), non-breaking spaces where
// French sets them (before ":", inside « »), Roman numerals for the
// generations, and names without the dashes that pad them in the archive.

#include <string>

namespace sylvane {

// The non-breaking space, in UTF-8.
inline constexpr const char* kNbsp = "\u00a0";
// " :" with a non-breaking space, as French sets a colon.
inline constexpr const char* kColon = "\u00a0:";

// A probability for people: four decimals with a comma ("0,0312", "1,0000"),
// "0" for zero, and a value that four decimals would show as zero in three
// significant digits times a power of ten ("1,97 × 10⁻¹⁰"), so a tiny
// chance is never shown as zero. The form is chosen after rounding: a
// value that rounds to 0,0001 is "0,0001", never "1,00 × 10⁻⁴".
std::string FrenchProbability(double p);

// The same for a figure, with a decimal point ("0.0312", "0.0000" for zero,
// "1.97 × 10⁻¹⁰"): one style of number beside the symbols, never the
// programs' "1.9700e-10".
std::string FigureProbability(double p);

// A model's number in as few digits as it needs (six at most), with a
// comma, and a power of ten rather than an exponent ("0,02", "1 × 10⁻⁵",
// "2,5 × 10⁻⁸"), in the report's one style.
std::string FrenchNumber(double value);

// `value` with `decimals` decimals and a decimal comma ("0,01").
std::string FrenchDecimal(double value, int decimals);

// A whole number with a non-breaking space between groups of three digits
// ("100 000").
std::string FrenchWhole(long long value);

// "I", "II", ... for 1, 2, ... (any number from 1 on); "?" for less.
std::string RomanNumeral(int n);

// « text » with non-breaking spaces inside the quotes.
std::string Quoted(const std::string& text);

// A name (UTF-8) without the dashes that pad it to its listed width
// ("Martin----" reads "Martin"); a name of dashes only stays as it is.
std::string NameWithoutPadding(const std::string& name);

}  // namespace sylvane
