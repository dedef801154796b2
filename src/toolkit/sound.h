#pragma once
// The program's only sound: a short beep before every confirmation.

#include "toolkit/screen_frame.h"

namespace sylvane {

// 300 Hz for 40 ms, then 100 ms of silence; nothing at all when
// tk.soundSwitch is exactly "Off" (any other text, "off" included, sounds).
void Beep(Toolkit& tk);

}  // namespace sylvane
