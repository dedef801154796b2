/*
 * Lets the user choose the mode of inheritance, then a liability class, and set the allele
 * frequency and penetrances on bar gauges. The gauges point into a local copy of the document's
 * model, and whole-number entries are turned back into model values only after confirmation.
 * Leaving by "Retour" or Escape therefore leaves the document as it was.
 */
#include "family_screen/model_dialog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "family/grid_family.h"
#include "simulation/modes.h"
#include "text/cp437.h"
#include "toolkit/dialogs.h"
#include "toolkit/menu.h"
#include "toolkit/number_text.h"
#include "toolkit/text_output.h"
#include "widgets/bar_gauge.h"

namespace sylvane {

namespace {

// Menu items count from 1: the four modes and "suggère" take 1 to 5, so "Retour", at index
// kModeCount, is item 6. The two constants must change together.
constexpr int kModeMenuReturn = 6;
constexpr int kClassesInMenu = 9;

// The model's value in gauge steps: a frequency of 0.0123 with factor 0.0001 gives 123. Rounding
// absorbs the division's error, and a value outside the gauge shows as its nearest end.
int GaugeEntryOf(const ModelGauge& gauge) {
  const double v = *gauge.target / gauge.factor;
  return std::clamp(static_cast<int>(std::lround(v)), gauge.minValue, gauge.maxValue);
}

// The mode menu: the four modes and "suggère", then "Retour"; 0 for
// "Retour" (or Escape), otherwise the mode chosen plus one.
int ChooseFamilyMode(Toolkit& tk, int mode) {
  Menu menu(tk);
  MenuItems items{};
  for (int m = 0; m < kModeCount; ++m) items[static_cast<std::size_t>(m)] = modeNames[static_cast<std::size_t>(m)];
  items[kModeCount] = "Retour"_cp;
  menu.Init(100, 150, kModeMenuReturn + 3, 40, items, "Mode de transmission"_cp);
  for (int m = 0; m < std::clamp(mode, 0, kModeCount - 1); ++m) menu.SelectNext();
  const int item = menu.Run();
  menu.Done();
  return item == kModeMenuReturn ? 0 : item;
}

// Asks only when there is a choice. The menu offers the first nine classes, and an answer below 1
// falls back to the first of them.
int ChooseClass(Toolkit& tk, const std::vector<int>& classes) {
  if (classes.size() <= 1) return classes.empty() ? 1 : classes.front();
  Menu menu(tk);
  MenuItems items{};
  const std::size_t shown = std::min<std::size_t>(classes.size(), kClassesInMenu);
  for (std::size_t k = 0; k < shown; ++k) items[k] = "Classe "_cp + std::to_string(classes[k]);
  menu.Init(100, 150, static_cast<std::int16_t>(shown + 3), 30, items, "Pénétrance de la classe"_cp);
  const int item = menu.Run();
  menu.Done();
  return classes[static_cast<std::size_t>(std::clamp(item, 1, static_cast<int>(shown)) - 1)];
}

std::string ValuesLine(const std::vector<ModelGauge>& gauges, const std::vector<int>& entries) {
  std::string line;
  for (std::size_t k = 0; k < gauges.size(); ++k) {
    if (!line.empty()) line += " ";
    line += std::to_string(entries[k]);
  }
  return CutText("Valeurs : "_cp + line);
}

}  // namespace

// Class 1 is always present, so the list is never empty, and the set leaves it sorted without
// duplicates. Classes from kGridEmbryoAffectedClass up are left out.
std::vector<int> UsedClasses(const family::Family& family) {
  std::set<int> used{1};
  for (const family::FamilyPerson& person : family.persons) {
    if (person.liabilityClass < family::kGridEmbryoAffectedClass) used.insert(person.liabilityClass);
  }
  return {used.begin(), used.end()};
}

// The targets point into `model`, which must outlive the gauges and keep this class's map entry. A
// mode outside the inheritance modes gets the frequency alone.
std::vector<ModelGauge> ModelGauges(family::Model& model, int mode, int liabilityClass) {
  std::vector<ModelGauge> gauges;
  gauges.push_back({"Fréquence"_cp, 1000, 1, 0.0001, &model.alleleFrequency});
  if (mode < 0 || mode >= kInheritanceModes) return gauges;
  std::map<int, family::Penetrance>& classes = model.penetrance[static_cast<std::size_t>(mode)];
  // This writes to the model even if the user later cancels, so the caller passes a copy.
  if (!classes.contains(liabilityClass)) classes[liabilityClass] = family::DefaultPenetrance(mode);
  family::Penetrance& p = classes[liabilityClass];
  const bool xlinked = mode == 2 || mode == 3;
  if (xlinked) {
    gauges.push_back({"F 0 copie"_cp, 100, 0, 0.01, &p.female[0]});
    gauges.push_back({"F 1 copie"_cp, 100, 0, 0.01, &p.female[1]});
    gauges.push_back({"F 2 copies"_cp, 100, 0, 0.01, &p.female[2]});
    gauges.push_back({"H N/Y"_cp, 100, 0, 0.01, &p.male[0]});
    gauges.push_back({"H a/Y"_cp, 100, 0, 0.01, &p.male[1]});
  } else {
    gauges.push_back({"0 copie"_cp, 100, 0, 0.01, &p.female[0]});
    gauges.push_back({"1 copie"_cp, 100, 0, 0.01, &p.female[1]});
    gauges.push_back({"2 copies"_cp, 100, 0, 0.01, &p.female[2]});
  }
  return gauges;
}

bool EditFamilyModel(Toolkit& tk, FamilyDocument& document) {
  ClearScreen(tk);
  const int chosen = ChooseFamilyMode(tk, document.mode);
  if (chosen == 0) return false;
  const int mode = chosen - 1;
  family::Model model = document.model;
  const int liabilityClass = mode < kInheritanceModes ? ChooseClass(tk, UsedClasses(document.family)) : 1;
  std::vector<ModelGauge> gauges = ModelGauges(model, mode, liabilityClass);

  ShowHeading(tk, "Fixe le modèle"_cp);
  WriteCentred(tk, modeNames[static_cast<std::size_t>(mode)]);
  WriteCentred(tk, mode < kInheritanceModes ? "Fréquence en 0/0000, pénétrance en %"_cp
                                            : "Fréquence de l allèle en 0/0000"_cp);
  if (mode < kInheritanceModes) WriteCentred(tk, "classe "_cp + std::to_string(liabilityClass));

  std::vector<BarGauge> bars;
  // Room for all the bars at once, so that none is moved while the others are added.
  bars.reserve(gauges.size());
  std::vector<int> start;
  std::vector<int> entries;
  // Three gauges to a row, as far apart as the parameters dialog's two.
  for (std::size_t k = 0; k < gauges.size(); ++k) {
    const int px = 120 + 300 * static_cast<int>(k % 3);
    const int py = k < 3 ? 480 : 900;
    bars.emplace_back(tk, ScreenPoint{static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)}, gauges[k].caption,
                      static_cast<std::int16_t>(gauges[k].maxValue), 280);
    start.push_back(GaugeEntryOf(gauges[k]));
    entries.push_back(start.back());
    bars.back().SetValue(entries.back());
    bars.back().Show();
  }

  std::size_t active = 0;
  // A neutral first key: it moves no selection. AdjustValue then replaces it with the key that
  // ended the adjustment, which the next pass reads.
  KeyCode key = ' ';
  bool confirmed = false;
  while (true) {
    if (key == keyRight) active = (active + 1) % bars.size();
    // Adding size - 1 steps back without going below zero in unsigned arithmetic: from bar 0 of 5
    // to bar 4.
    if (key == keyLeft) active = (active + bars.size() - 1) % bars.size();
    bars[active].Show();
    // The bar was given only a maximum, so the minimum is enforced here and shown by SetValue; a
    // frequency of 0 becomes 1.
    entries[active] = std::max<int>(gauges[active].minValue, bars[active].AdjustValue(key));
    bars[active].SetValue(entries[active]);
    // An arrow only changes the bar; other keys except Escape lead to the question, and a refusal
    // returns to the same bar with the entries kept.
    if (key == keyLeft || key == keyRight) continue;
    if (key == keyEsc) break;
    GotoCell(tk, 1, 6);
    WriteCentred(tk, ValuesLine(gauges, entries));
    if (Confirm(tk, "Valeurs satisfaisantes ?"_cp)) {
      confirmed = true;
      break;
    }
  }
  for (BarGauge& bar : bars) bar.Done();
  if (!confirmed) return false;

  bool moved = false;
  for (std::size_t k = 0; k < gauges.size(); ++k) {
    // An untouched gauge must not be written back, or its value would be rounded: 0.00237 shows as
    // 24 and would become 0.0024.
    if (entries[k] == start[k]) continue;
    *gauges[k].target = entries[k] * gauges[k].factor;
    moved = true;
  }
  // A new mode alone counts as a change for the caller, but leaves the document's model as it was,
  // without any default penetrance added to the copy.
  if (!moved && mode == document.mode) return false;
  document.mode = mode;
  if (moved) {
    // A grid's embryos of known phenotype follow class 1 (see grid_family.h).
    if (document.fromGrid) family::SetGridEmbryoClasses(model);
    document.model = std::move(model);
  }
  // The mode is the screen's, not the file's: only the model is saved.
  if (moved) document.unsaved = true;
  return true;
}

}  // namespace sylvane
