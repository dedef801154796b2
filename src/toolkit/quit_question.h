#pragma once
// The answer to a closed window, asked from the toolkit's waits for input.

#include "toolkit/screen_frame.h"

namespace sylvane {

// Clears the host's close request and asks "Vous êtes sûr de vouloir
// quitter ?" over the screen. "Confirmation" throws QuitRequested;
// With unsaved work (tk.unsavedWork), the question offers "Enregistre"
// first, which saves and then quits, and stays when the save fails;
// "Annulation" puts back the screen, the colours, the cursor and the
// pointer as they were, so the interrupted dialog carries on unchanged. A
// close request while the question itself is open, or a termination
// signal to the process, throws at once.
void AnswerCloseRequest(Toolkit& tk);

}  // namespace sylvane
