#pragma once
// Families read from files. Three forms:
//
// - PED, as the linkage programs write it before any renumbering:
//   whitespace-separated FAMILY PERSON FATHER MOTHER SEX AFFECTION, 0 for no
//   parent, sex 1 male, 2 female, 0 unknown, affection 1 normal, 2 affected,
//   0 or -9 unknown. Marker genotypes, when a file has them, follow in pairs
//   of alleles, so a line of an odd number of columns (7, 9, ...) has the
//   liability class (1, 2, ...) as its seventh column and one of an even
//   number has none; columns after the class are ignored. So a line of 7
//   columns has a class, one of 8 (markers "2 2", "0 0", "A C") has none,
//   one of 9 has a class and a marker, and a marker allele is never read as
//   a class. Lines end with LF, CRLF or a lone CR (text/text_lines.h). Lines
//   beginning with '#' and blank lines are skipped. A file holds any number of
//   families, each gathered from its lines wherever they stand, in the
//   order of its first line. Identifiers are any characters but blanks;
//   "0" names nobody. A person without parents or children, on the line
//   just after a person of the same family who has parents but no children
//   nor partner, is that person's partner (a childless couple, as the
//   pedigree export writes it).
//
// - Tab-separated with a header line, as pedigree tools in R and their web
//   front ends write it: columns id, fid (or dadid, father), mid (or momid,
//   mother), sex and optionally aff (or affected), in any order, other
//   columns ignored; the same codes; 0, NA or an empty field for no parent
//   (and NA or empty for an unknown sex or affection); fields may be quoted
//   and identifiers may hold blanks (blanks around a field are dropped).
//   Optional columns: mztwin and dztwin, where the persons of the same
//   group name (any text; empty or NA for none) are monozygotic or
//   dizygotic twins, and adopted, "in" or "out" (empty or NA for neither).
//   One family, named after the file.
//
// - The versioned JSON form of one family with its model (family_json.h).
//
// A family that breaks a rule of the file or fails CheckFamily is handed
// back with its refusal and without being computed; the others of the file
// are read all the same. Messages are French (UTF-8) and name the line.
// No reader throws or reads outside its input, whatever the bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::family {

// Bounds on what a file may hold, so that no input makes a reader take
// memory out of proportion: identifiers of at most this many bytes, and at
// most this many persons in a file.
inline constexpr std::size_t kLongestIdentifier = 256;
inline constexpr std::size_t kMostPersons = 2'000'000;
inline constexpr int kLargestLiabilityClass = 1000;

struct FamilyRead {
  Family family;      // as read; persons without links when refused early
  std::string error;  // why the family is refused ("ligne N : ..."); empty when sound
  std::optional<Model> model;  // the family's own model, when its file gives one

  bool ok() const { return error.empty(); }
};

struct FamilyFileRead {
  std::string error;  // a refusal of the whole file; `families` is then empty
  std::vector<FamilyRead> families;

  bool ok() const { return error.empty(); }
};

FamilyFileRead ReadPedFamilies(std::string_view text);

// A PED text read family by family: one pass over the lines finds each
// person's line and family (a few numbers per line), and Read makes one
// family into persons, linked and checked, when asked. A command that
// writes each family's results before the next is read so holds one
// family at a time, however many the file has. `text` must outlive it.
class PedFamilyFile {
 public:
  explicit PedFamilyFile(std::string_view text);

  bool ok() const { return error_.empty(); }
  // A refusal of the whole file (no family then).
  const std::string& error() const { return error_; }
  // The families, in the order of their first lines.
  std::size_t size() const { return familyLine_.size(); }
  std::string_view Name(std::size_t k) const;
  FamilyRead Read(std::size_t k) const;

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::string_view text_;
  std::string error_;
  // Per person line: where it starts and its number.
  std::vector<std::uint32_t> lineStart_, lineNumber_;
  // Per family: where its first line starts (the name is its first column);
  // its persons are order_[first_[k]] .. order_[first_[k + 1] - 1].
  std::vector<std::uint32_t> familyLine_, first_, order_;
};

// True when the first line that is not blank nor a '#' comment is the
// header of the tab-separated form.
bool HasTsvHeader(std::string_view text);

// The family is named `name` (the file's name without its extension).
FamilyFileRead ReadTsvFamily(std::string_view text, const std::string& name);

}  // namespace sylvane::family
