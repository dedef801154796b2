#pragma once
// Where the family commands find their families: a family file, or an
// entry of the archive seen as a family.
//
// An argument that names an existing file ending in .ped, .json, .tsv or
// .txt is a family file: a PED file, or the tab-separated form when its
// first line is that form's header (whatever the extension of the three);
// a .json file holds the family form (named after the file when it gives
// no "family") or, when it is the pedigree form of
// the export, a grid, which is then read as a family the way an entry is.
// Any other argument is an ENTRY of the archive (see archive_access.h),
// whose grid is converted to a family (family/grid_family.h).

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/archive_access.h"
#include "cli/cli_context.h"
#include "cli/model_options.h"
#include "family/family.h"
#include "family/family_file.h"
#include "family/model.h"

namespace sylvane {

// Far more than a family of 100,000 persons takes in any of the forms.
inline constexpr std::uintmax_t kLargestFamilyFile = std::uintmax_t{64} << 20;

struct SourcedFamily {
  family::Family family;
  family::Model model;  // the file's own, or the defaults (the grid's for a grid)
  std::string error;    // why the family is refused (French); nothing is computed for it then
  bool fromGrid = false;
  // For a family from a grid: the place (generation, slot) of each person.
  std::vector<std::pair<int, int>> places;

  bool ok() const { return error.empty(); }
};

struct FamilySource {
  std::string file;                  // the file as named, or the archive for an entry
  std::optional<LoadedEntry> entry;  // the entry, when the argument named one
  std::vector<SourcedFamily> families;
};

// The families of a file or an entry handed over one at a time: a PED file
// is kept as its text and the index of its lines, and each family is made
// into persons only when read, so that a command writing each family's
// results before reading the next holds one family, however many the file
// has. The other forms hold one family, or a few, and are read whole.
class FamilyStream {
 public:
  std::string file;                  // the file as named, or the archive for an entry
  std::optional<LoadedEntry> entry;  // the entry, when the argument named one

  std::size_t size() const { return ped_ ? chosen_.size() : families_.size(); }
  // Family k (k < size()), as read: refused ones with their error. Each is
  // taken once: a family read whole is moved out.
  SourcedFamily Take(std::size_t k);

 private:
  friend std::optional<FamilyStream> OpenFamilyStream(const CliContext&, const std::string&,
                                                      const std::optional<std::string>&, int&);
  std::vector<SourcedFamily> families_;
  std::shared_ptr<const std::string> text_;
  std::shared_ptr<const family::PedFamilyFile> ped_;
  std::vector<std::size_t> chosen_;  // the PED file's families handed over
};

// Opens the families of the file or the entry `argument` names, as
// ReadFamilySource below reads them.
std::optional<FamilyStream> OpenFamilyStream(const CliContext& context, const std::string& argument,
                                             const std::optional<std::string>& familyId, int& exitCode);

// True when `argument` names an existing file ending in .ped, .json, .tsv
// or .txt (in any case), or a missing one with such an ending.
bool IsFamilyFile(const std::string& argument);

// Reads the families of the file or the entry `argument` names, only the
// one named `familyId` when given (a file only). A file or entry that
// cannot be read at all, or no family of that name, is reported (exit code
// 1 in `exitCode`). Families refused one by one come back with their error.
std::optional<FamilySource> ReadFamilySource(const CliContext& context, const std::string& argument,
                                             const std::optional<std::string>& familyId, int& exitCode);

// Applies the model options to every family's model; the usage error, in
// French, when a value is wrong. Call it once first on a default Model to
// report a wrong option before any file is read.
std::optional<std::string> ApplyModelOptions(const ModelOptions& options, FamilySource& source);
std::optional<std::string> ApplyModelOptions(const ModelOptions& options, SourcedFamily& family);

// "FILE : famille F : " (for a file), "ARCHIVE : entrée N : " (for an entry),
// the start of a message about one family.
std::string FamilyPlace(const FamilySource& source, const SourcedFamily& family);
std::string FamilyPlace(const FamilyStream& source, const SourcedFamily& family);

}  // namespace sylvane
