/*
 * Lets the user set the tree count and the maximum error on two bar gauges, then saves them.
 * Settings are turned into whole gauge entries by GaugeEntry, adjusted one gauge at a time in
 * EditParameters, and turned back by UnitConvert after a pass that does not switch gauges. Gauges
 * are numbered 1 and 2, while their units are numbered 0 and 1.
 */
#include "storage/parameters_dialog.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "text/cp437.h"
#include "toolkit/dialogs.h"
#include "toolkit/number_text.h"
#include "toolkit/text_output.h"
#include "widgets/bar_gauge.h"

namespace sylvane {

namespace {

// Indexed by unit, so the order must follow kTreesUnit and kErrorUnit.
constexpr std::array<double, 2> unitFactors{100.0, 0.001};

// The largest settings the dialog produces, in the gauges' units.
constexpr double kMostTrees = 200000.0;
constexpr double kLargestError = 0.1;

// The lowest entries a pass starts from.
constexpr std::int16_t kFewestHundreds = 10;
constexpr std::int16_t kSmallestThousandths = 1;

// A six-byte real keeps 40 significant bits, so a stored thousandth comes
// back within about 1e-11 of its whole number; this margin covers that and
// nothing a user can set.
constexpr double kRoundingMargin = 1e-7;

// Gives 200000 / 100 = 2000 for the trees and 0.1 / 0.001 = 100 for the error.
std::int16_t GaugeMaximum(int k) {
  const double top = k == kTreesUnit ? kMostTrees : kLargestError;
  return static_cast<std::int16_t>(std::trunc(UnitConvert(top, k, false)));
}

struct Entries {
  std::array<std::int16_t, 2> value{};

  std::int16_t& operator[](int gauge) { return value[static_cast<std::size_t>(gauge - 1)]; }
};

// Brings the entries up to their lower bounds and moves both bars there.
void Clamp(Entries& entries, BarGauge& trees, BarGauge& error) {
  if (entries[1] < kFewestHundreds) entries[1] = kFewestHundreds;
  if (entries[2] < kSmallestThousandths) entries[2] = kSmallestThousandths;
  trees.SetValue(entries[1]);
  error.SetValue(entries[2]);
}

bool SwitchesGauge(KeyCode key) { return key == keyLeft || key == keyRight; }

}  // namespace

double UnitConvert(double v, int k, bool back) {
  const double factor = unitFactors[static_cast<std::size_t>(k == kErrorUnit ? 1 : 0)];
  return back ? v * factor : v / factor;
}

std::int16_t GaugeEntry(double setting, int k) {
  const double v = UnitConvert(setting, k, false);
  // NaN fails both range comparisons below and would reach the integer cast, where its result is
  // undefined.
  if (std::isnan(v)) return 0;
  // The margin is added away from zero before truncating: 6.99999999999 becomes 7 instead of 6,
  // while a true 6.9 still gives 6.
  const double whole = std::trunc(v + std::copysign(kRoundingMargin, v));
  // The range is tested on the double because casting a value that does not fit is undefined.
  // 5000000 trees give 50000, above 32767, and so open at 2000.
  if (whole > std::numeric_limits<std::int16_t>::max()) return GaugeMaximum(k);
  if (whole < std::numeric_limits<std::int16_t>::min()) return 0;
  return static_cast<std::int16_t>(whole);
}

std::string ParametersLine(const Settings& settings) {
  return "Nombre d arbres testés="_cp + FormatReal(settings.treeCount, 7, 0) + " Erreur max=" +
         FormatReal(settings.maxError * 10.0, 7, 3) + "%";
}

void EditParameters(Toolkit& tk, Settings& settings, const std::filesystem::path& directory) {
  ShowHeading(tk, "Fixe les paramètres"_cp);
  WriteCentred(tk, "sur les colonnes"_cp);
  WriteCentred(tk, "Nombre d arbres en centaines, Erreur max en 0/000"_cp);

  BarGauge trees(tk, ScreenPoint{300, 700}, "Nb arbres"_cp, GaugeMaximum(kTreesUnit), 400);
  BarGauge error(tk, ScreenPoint{600, 700}, "precision"_cp, GaugeMaximum(kErrorUnit), 400);
  auto gauge = [&](int active) -> BarGauge& { return active == 1 ? trees : error; };

  Entries entries;
  entries[1] = GaugeEntry(settings.treeCount, kTreesUnit);
  entries[2] = GaugeEntry(settings.maxError, kErrorUnit);
  trees.Show();
  error.Show();
  Clamp(entries, trees, error);

  int active = 1;
  // A space is not a switching key, so the first pass stays on the trees gauge.
  KeyCode key = ' ';
  while (true) {
    Clamp(entries, trees, error);
    // The key that ended the previous pass is acted on here: 1 % 2 + 1 gives 2, and 2 % 2 + 1
    // gives 1.
    if (SwitchesGauge(key)) active = (active % 2) + 1;
    gauge(active).Show();
    entries[active] = gauge(active).AdjustValue(key);
    // Switching gauges skips the confirmation; the entry just adjusted is kept in `entries` and
    // reaches the settings with the next pass that gets past this line.
    if (SwitchesGauge(key)) continue;
    GotoCell(tk, 1, 20);
    settings.treeCount = static_cast<std::int32_t>(std::trunc(UnitConvert(entries[1], kTreesUnit, true)));
    settings.maxError = UnitConvert(entries[2], kErrorUnit, true);
    WriteCentred(tk, ParametersLine(settings));
    // A refusal starts another pass on the same gauge, from the values just entered.
    if (Confirm(tk, "Valeurs satisfaisantes ?"_cp)) break;
  }

  // The file is replaced whole, so the toolkit's current sound switch has to be copied in before
  // saving.
  settings.soundSwitch = tk.soundSwitch;
  if (!SaveSettings(directory, settings)) ShowMessage(tk, SettingsWriteFailedText());
  trees.Done();
  error.Done();
}

}  // namespace sylvane
