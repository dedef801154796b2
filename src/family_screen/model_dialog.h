#pragma once
// The family's model dialog, in the manner of the parameters dialog: the
// mode chosen in a menu (one of the four, or "suggère"), then the allele
// frequency and the penetrance of one liability class (women and men apart
// under the X-linked modes) each set on its own bar gauge, Left and Right
// going from gauge to gauge, until "Valeurs satisfaisantes ?" is confirmed.
// Only a value the user moved changes the model, so a figure a file gives
// more finely than a gauge's step is kept as it was.

#include <string>
#include <vector>

#include "family_screen/family_document.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

// One gauge of the dialog: its caption, its top value, and where its value
// goes in the model.
struct ModelGauge {
  std::string caption;  // code page 437, at most 10 characters
  int maxValue = 100;
  int minValue = 0;
  // The model's figure as the gauge's whole number (frequency in 1/10000,
  // penetrance in %), and back.
  double factor = 0.01;
  double* target = nullptr;
};

// The gauges for the mode `mode` (0..3; the frequency alone for "suggère")
// and the class `liabilityClass`, pointing into `model` (which receives
// the class at the defaults when it has none).
std::vector<ModelGauge> ModelGauges(family::Model& model, int mode, int liabilityClass);

// The liability classes the family's persons are in, in increasing order
// (the grid's own embryo classes left out).
std::vector<int> UsedClasses(const family::Family& family);

// Runs the dialog on the document's mode and model; true when it changed
// either (a changed model marks the document unsaved).
bool EditFamilyModel(Toolkit& tk, FamilyDocument& document);

}  // namespace sylvane
