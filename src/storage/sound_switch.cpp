/*
 * Flips the toolkit's switch first, then copies it into the settings and rebuilds the menu's text
 * from it, so that all three agree.
 */
#include "storage/sound_switch.h"

#include "text/cp437.h"
#include "toolkit/sound.h"

namespace sylvane {

std::string SoundItemText(const std::string& soundSwitch) { return "Son = "_cp + soundSwitch; }

void ToggleSound(Toolkit& tk, Settings& settings, Menu& toolsMenu) {
  if (tk.soundSwitch == "On") {
    tk.soundSwitch = "Off";
  } else {
    tk.soundSwitch = "On";
    Beep(tk);
  }
  settings.soundSwitch = tk.soundSwitch;
  toolsMenu.SetItem(kSoundItem, SoundItemText(tk.soundSwitch));
}

}  // namespace sylvane
