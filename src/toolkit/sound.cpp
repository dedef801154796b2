/*
 * Plays one short tone through the host and then pauses, which keeps successive beeps apart.
 */
#include "toolkit/sound.h"

namespace sylvane {

namespace {

constexpr int kBeepHz = 300;
constexpr int kBeepMs = 40;
constexpr int kPauseMs = 100;

}  // namespace

void Beep(Toolkit& tk) {
  if (tk.soundSwitch == "Off") return;
  tk.host.ToneOn(kBeepHz);
  tk.host.Delay(kBeepMs);
  tk.host.ToneOff();
  tk.host.Delay(kPauseMs);
}

}  // namespace sylvane
