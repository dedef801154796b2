/*
 * Draws a four-line menu and keeps running it until the fourth line is chosen; choosing another
 * line only starts another round.
 */
#include "toolkit/title_screen.h"

#include "text/cp437.h"
#include "toolkit/menu.h"

namespace sylvane {

void ShowTitleScreen(Toolkit& tk) {
  Menu menu(tk);
  menu.Init(300, 400, 7, 35,
            MenuItems{"Sylvane", "Outil de conseil génétique"_cp, "   3 Mars 97",
                      "--31 Juillet  98 ---"},
            "-----Echap pour sortir-----");
  menu.KeepItemColour();
  menu.Draw();
  while (menu.Run() != 4) {
  }
  menu.Done();
}

}  // namespace sylvane
