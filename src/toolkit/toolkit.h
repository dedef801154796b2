#pragma once
// The screen toolkit: the program's own layer over the host's screen,
// console, keyboard, mouse and speaker. One Toolkit object (screen_frame.h)
// holds its state; every routine takes it.
//
//   screen_frame.h   modes, cell grid, colours, text size, clearing;
//                    QuitRequested
//   screen_item.h    ScreenItem, ScreenPoint, PerMilleToCell, point helpers
//   text_output.h    GotoCell, WriteText, WriteCentred, ShowHeading,
//                    DrawBox, ClearRect
//   number_text.h    FormatReal, PadRight
//   console_panel.h  LineStore, ConsolePanel, SmallConsolePanel,
//                    WideConsolePanel (with the line editor ReadLine)
//   menu.h           Menu
//   dialogs.h        Confirm, ShowMessageBox, ShowStatus, ShowMessage
//   input.h          mouse, key codes, ReadKey, WaitForInput,
//                    EscapePressed, UpCase
//   sound.h          Beep
//   title_screen.h   ShowTitleScreen
//
// Closing the window: the next wait for input of the toolkit (any menu,
// dialog, line editor or ReadKey) asks "Vous êtes sûr de vouloir quitter ?"
// over what is on the screen. "Confirmation" throws QuitRequested, which
// only the program's main catches, to leave the normal way (text mode, the
// exit lines, exit code 0); "Annulation" puts the screen back and carries
// on. EscapePressed never waits and so never asks.

#include "text/cp437.h"
#include "toolkit/console_panel.h"
#include "toolkit/dialogs.h"
#include "toolkit/input.h"
#include "toolkit/menu.h"
#include "toolkit/number_text.h"
#include "toolkit/screen_frame.h"
#include "toolkit/screen_item.h"
#include "toolkit/sound.h"
#include "toolkit/text_output.h"
#include "toolkit/title_screen.h"
