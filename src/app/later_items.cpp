#include "app/later_items.h"

#include "app/program.h"

namespace sylvane {

// The editor and the tools menu are not part of the program yet; until
// they are, both items come straight back to the main menu, leaving the
// screen as it is.
void OpenPedigreeEditor(Program&) {}

void OpenToolsMenu(Program&) {}

}  // namespace sylvane
