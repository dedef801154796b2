#pragma once
// The family screen's questions about the family as a whole: what to do
// with unsaved changes before the family is left ("Vous êtes sûr de
// vouloir sortir ?", with "Enregistre" offered), the name and the
// consultand's sex of a new family, and the texts of "Annule" and
// "Rétablit" in the family's menu.

#include <optional>
#include <string>

#include "family/family.h"
#include "family_edit/family_editor.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

enum class LeaveAnswer { Save, Leave, Stay };

// Asked before a family with unsaved changes is left: "Enregistre",
// "Sortie sans enregistrer" or "Annulation" (preselected, and Escape's
// answer, so that nothing is lost by a key pressed twice).
LeaveAnswer AskBeforeLeaving(Toolkit& tk);

struct NewFamilyAnswers {
  std::string name;  // UTF-8
  family::Sex sex = family::Sex::Unknown;
};

// "Nouvelle famille": its name typed (an empty line gives up), then the
// consultand's sex chosen; nothing when the user gives up.
std::optional<NewFamilyAnswers> AskNewFamily(Toolkit& tk);

// "Annule : ajout des parents de "3"" (code page 437, at most 38
// characters, the room of the family's menu), or "Annule" alone when there is nothing to undo; the same
// for "Rétablit".
std::string UndoItemText(const family_edit::FamilyEditor& editor);
std::string RedoItemText(const family_edit::FamilyEditor& editor);

}  // namespace sylvane
