/*
 * Keeps the screen's document and the editor's own copy of the family, model and mode in step.
 * Changes normally run from the editor to the document through Sync; AdoptModelAndMode first
 * carries a dialog's changes the other way. A new family replaces both sides at once.
 */
#include "family_screen/family_editing.h"

#include <system_error>
#include <utility>

namespace sylvane {

namespace {

family_edit::EditedFamily EditedFrom(const FamilyDocument& document) {
  return family_edit::EditedFamily{document.family, document.model, document.mode};
}

}  // namespace

FamilyEditing::FamilyEditing(FamilyDocument& document)
    : document_(document), editor_(EditedFrom(document)), unsavedAtStart_(document.unsaved) {}

void FamilyEditing::Sync() {
  const family_edit::EditedFamily& edited = editor_.document();
  document_.family = edited.family;
  document_.model = edited.model;
  document_.mode = edited.mode;
  // Undoing back to the saved state makes Changed() false, but changes older than this history
  // cannot be undone here, so the flag from the start still counts.
  document_.unsaved = unsavedAtStart_ || editor_.Changed();
}

std::string FamilyEditing::AdoptModelAndMode() {
  // The editor records no step for a model that stays the same.
  family_edit::EditResult result = editor_.SetModel(document_.model);
  // The mode is tried only once the model is accepted, so a refused model leaves no step for the
  // mode.
  if (result.ok() && document_.mode != editor_.document().mode) result = editor_.SetMode(document_.mode);
  // Runs after a refusal as well: copying the editor's state back is what removes the refused
  // model from the document.
  Sync();
  return result.refusal;
}

bool FamilyEditing::Undo() {
  if (!editor_.Undo()) return false;
  Sync();
  return true;
}

bool FamilyEditing::Redo() {
  if (!editor_.Redo()) return false;
  Sync();
  return true;
}

void FamilyEditing::Saved() {
  editor_.MarkSaved();
  unsavedAtStart_ = false;
  document_.unsaved = false;
}

void FamilyEditing::StartNewFamily(const std::string& name, family::Sex sex,
                                   const std::filesystem::path& directory) {
  // `document_` is a reference, so this overwrites the caller's document; the editor must be
  // rebuilt after it, from the new contents.
  document_ = NewFamilyDocument(name, sex, directory);
  editor_ = family_edit::FamilyEditor(EditedFrom(document_));
  unsavedAtStart_ = false;
}

std::filesystem::path FreeSavePath(const std::filesystem::path& directory, const std::string& name) {
  const std::string stem = SafeFileStem(name);
  std::filesystem::path path = directory / (stem + ".json");
  std::error_code error;
  // With "A.json" and "A-2.json" present, k = 2 then k = 3 lead to "A-3.json".
  for (int k = 2; std::filesystem::exists(path, error) || error; ++k) {
    // A folder that cannot be looked into: saving there will say so.
    if (error) break;
    path = directory / (stem + "-" + std::to_string(k) + ".json");
  }
  return path;
}

FamilyDocument NewFamilyDocument(const std::string& name, family::Sex sex, const std::filesystem::path& directory) {
  const family_edit::FamilyEditor fresh = family_edit::FamilyEditor::NewFamily(name, sex);
  FamilyDocument document;
  document.family = fresh.family();
  document.model = fresh.model();
  document.mode = fresh.document().mode;
  document.origin = "Nouvelle famille";
  document.savePath = FreeSavePath(directory, name);
  return document;
}

}  // namespace sylvane
