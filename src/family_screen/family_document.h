#pragma once
// The family the family screen shows: the family with its model and the
// mode it is computed under, where it came from, and whether it holds
// changes not yet written. Reading a family for the screen: a family file
// (PED, the tab-separated header form, the JSON family form, or a grid's
// JSON form), an entry of the archive ("Fcourbes.doc:NOM"), or the grid in
// memory. Messages are the readers' own, in French (UTF-8).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "family/family.h"
#include "family/model.h"
#include "pedigree/pedigree.h"

namespace sylvane {

// The mode of the family screen: 0..3 the four modes, kSuggestedModes all
// four compared, the answers in the one with the largest likelihood.
inline constexpr int kSuggestedModes = 4;

// Far more than a family of 100,000 persons takes in any of the forms.
inline constexpr std::uintmax_t kLargestFamilyFileBytes = std::uintmax_t{64} << 20;

struct FamilyDocument {
  family::Family family;
  family::Model model;
  int mode = kSuggestedModes;
  // The file the family was read from; empty for the grid in memory.
  // Saving writes beside it; for an archive entry or the grid in memory,
  // in the program's directory.
  std::filesystem::path file;
  // Where "Enregistre" writes the family in the JSON family form: beside
  // its file, as STEM.json (STEM-FAMILY.json for one of several families of
  // a file), or NAME.json in the program's directory for an archive entry
  // or the grid in memory.
  std::filesystem::path savePath;
  // Where it came from, for titles and messages (UTF-8).
  std::string origin;
  // The family's name when its file holds several, for the companion's
  // --family; empty otherwise.
  std::string familyInFile;
  bool fromGrid = false;
  bool unsaved = false;
};

// One family of a file as read: the document, or why the reader or the
// checks refuse it ("FICHIER : famille « F » : ligne 3 : ...").
struct FamilyChoice {
  std::string name;   // the family's name (UTF-8)
  std::string error;  // empty when the family can be shown
  FamilyDocument document;
};

struct FamilyFileOpen {
  std::string error;  // the whole file refused (French, naming the file)
  std::vector<FamilyChoice> families;

  bool ok() const { return error.empty(); }
};

// True when `argument` is meant as an archive entry: "ARCHIVE:NAME" whose
// ARCHIVE part names a file called "Fcourbes.doc" (in any folder).
bool IsArchiveEntryArgument(const std::string& argument);

// True for the endings of the family files: .ped, .json, .tsv, .txt (any case).
bool HasFamilyFileEnding(const std::filesystem::path& path);

// Reads every family of a family file (by its ending and content) or the
// entry an "ARCHIVE:NAME" argument names (by its listed name, the padding
// dashes may be left out, or its number). Families refused one by one come
// back with their refusal in `error`.
FamilyFileOpen OpenFamilyArgument(const std::string& argument);

// The grid in memory as a family, named after the pedigree.
FamilyFileOpen OpenGridFamily(const Pedigree& pedigree, const std::filesystem::path& directory);

// A name as one safe file name part: letters, digits, "-", "_" and "." kept
// (a leading "." becomes "_"), every other byte "_", at most 64 bytes;
// "famille" for an empty name.
std::string SafeFileStem(const std::string& name);

// The family files of a directory (regular files with a family ending),
// sorted by name.
std::vector<std::filesystem::path> FamilyFilesIn(const std::filesystem::path& directory);

}  // namespace sylvane
