#pragma once
// The two main-menu items whose screens belong to other parts of the
// program: the pedigree editor and the tools menu. Each is wired here, in
// one place, so that connecting a screen is a change of one line.

namespace sylvane {

struct Program;

// "Accède à l arbre".
void OpenPedigreeEditor(Program& program);
// "outils".
void OpenToolsMenu(Program& program);

}  // namespace sylvane
