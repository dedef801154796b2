#pragma once
// The sound switch of the tools menu. It changes the switch in memory only;
// the settings file takes it at the next save of the parameters.

#include <string>

#include "storage/settings_file.h"
#include "toolkit/menu.h"

namespace sylvane {

// The tools menu's item for the switch: "Son = " and the switch.
inline constexpr int kSoundItem = 2;
std::string SoundItemText(const std::string& soundSwitch);

// "On" becomes "Off"; anything else becomes "On" and beeps at once, so that
// switching on is heard. The toolkit's switch (which the beep reads) and the
// settings in memory both take the new value, and the menu's sound item
// shows it at its next run.
void ToggleSound(Toolkit& tk, Settings& settings, Menu& toolsMenu);

}  // namespace sylvane
