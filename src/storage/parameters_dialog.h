#pragma once
// The parameters dialog: the number of trees a calculation tests and the
// maximum error at which it stops, each set on its own bar gauge in its own
// unit (hundreds of trees, thousandths of the error), confirmed, and saved
// to the settings file.

#include <cstdint>
#include <filesystem>
#include <string>

#include "storage/settings_file.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

// The two gauges' units: k = 0 hundreds of trees, k = 1 thousandths of the
// error.
inline constexpr int kTreesUnit = 0;
inline constexpr int kErrorUnit = 1;

// v divided by the unit's factor (100 trees, 0.001 of error), or, with
// `back`, multiplied by it.
double UnitConvert(double v, int k, bool back);

// The whole number a setting opens at on its gauge: the setting in the
// gauge's unit, truncated. A value that misses the next whole number only by
// the rounding of the stored six-byte real counts as that number, so a
// confirmed value opens again as it was confirmed. A value too large for an
// entry opens at the gauge's top, one below -32768 at 0.
std::int16_t GaugeEntry(double setting, int k);

// "Nombre d arbres testés=", the count in 7 characters, " Erreur max=",
// ten times the error with three decimals in 7 characters, "%".
std::string ParametersLine(const Settings& settings);

// Runs the dialog until the user confirms the values, then saves the
// settings in `directory`/sylvane.cfg with the toolkit's sound switch; says
// so when the file cannot be written. `settings` takes the values of every
// pass that is not ended by Left or Right, confirmed or not.
void EditParameters(Toolkit& tk, Settings& settings, const std::filesystem::path& directory);

}  // namespace sylvane
