#pragma once
// The family screen's editing: the document the screen shows and the
// editor's history kept together. Every change goes through the editor
// (family_edit/family_editor.h), which refuses what would break the
// family's rules and records each step for "Annule" and "Rétablit"; the
// document then follows the editor, so that the screen, the rescue copy
// and "Enregistre" always see the family as edited.

#include <filesystem>
#include <string>

#include "family/family.h"
#include "family_edit/family_editor.h"
#include "family_screen/family_document.h"

namespace sylvane {

class FamilyEditing {
 public:
  // The history starts at the document as it is; a document that already
  // holds unsaved changes stays unsaved until it is written.
  explicit FamilyEditing(FamilyDocument& document);

  family_edit::FamilyEditor& editor() { return editor_; }
  const family_edit::FamilyEditor& editor() const { return editor_; }
  const FamilyDocument& document() const { return document_; }

  // The document made to follow the editor after a change, an undo or a
  // redo: its family, model, mode and whether it holds unsaved changes.
  void Sync();

  // The model dialog changed the document's model or mode in place: each
  // change becomes a step of the history (the model, then the mode). A
  // model the editor refuses is put back as it was; its reason, or empty.
  std::string AdoptModelAndMode();

  // "Annule" and "Rétablit"; false when there is nothing to take back (do
  // again). The document follows.
  bool Undo();
  bool Redo();

  // The document has been written: the current state is the saved one.
  void Saved();

  // "Nouvelle famille": the document becomes a family of one person, the
  // consultand of sex `sex`, named `name` (UTF-8), to be saved in
  // `directory` under a file name no other file has; the history starts
  // again there.
  void StartNewFamily(const std::string& name, family::Sex sex, const std::filesystem::path& directory);

 private:
  FamilyDocument& document_;
  family_edit::FamilyEditor editor_;
  // The document held unsaved changes before any step of this history.
  bool unsavedAtStart_ = false;
};

// "NAME.json" in `directory`, or "NAME-2.json", "NAME-3.json", ... when that
// file exists: where a new family is saved without writing over another.
std::filesystem::path FreeSavePath(const std::filesystem::path& directory, const std::string& name);

// A new family's document, as StartNewFamily makes it.
FamilyDocument NewFamilyDocument(const std::string& name, family::Sex sex, const std::filesystem::path& directory);

}  // namespace sylvane
