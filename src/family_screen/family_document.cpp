/*
 * Reads families from a family file, an archive entry or the grid in memory, and hands them back
 * in one form, FamilyFileOpen. OpenFamilyArgument separates archive entries from files; a file's
 * ending and content then choose its reader. Whatever its source, a grid goes through FromGrid,
 * which converts and checks it, while the other readers' results go through FromFileRead. Refusals
 * have two levels: an error on the FamilyFileOpen comes with no families, whereas an error on a
 * FamilyChoice concerns that family alone and leaves its neighbours usable.
 */
#include "family_screen/family_document.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <system_error>

#include "exchange/pedigree_json.h"
#include "files/whole_file.h"
#include "family/check.h"
#include "family/family_file.h"
#include "family/family_json.h"
#include "family/grid_family.h"
#include "family/person_text.h"
#include "storage/archive_record.h"
#include "storage/archive_scan.h"
#include "storage/entry_check.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

constexpr std::string_view kArchiveName = "Fcourbes.doc";

// "essai.PED" gives "ped", and a path without an extension gives an empty string. The cast to
// unsigned char is required because tolower is undefined for negative values, which bytes of
// accented letters can be.
std::string LowerEnding(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// A name from the archive or a grid, code page 437, for a UTF-8 message:
// control bytes shown as "?".
std::string ShownCp437(std::string_view cp437) {
  std::string name = Utf8FromCp437(cp437);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return name;
}

// Only a regular file is read: a pipe or a device is refused, not waited on.
std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::string& text) {
  const ReadFault fault = ReadRegularFile(path, kLargestFamilyFileBytes, text).fault;
  // The optional carries the error, so an empty one means success, with the content left in
  // `text`.
  if (fault == ReadFault::None) return std::nullopt;
  return ReadFaultText(fault, "fichier trop grand pour une famille (plus de 64 Mo)");
}

// A grid as one family: refused when it is no family or fails the checks.
FamilyChoice FromGrid(const PedigreeGrid& grid, const std::string& name, const std::string& place) {
  FamilyChoice choice;
  choice.name = name;
  // Conversion comes first because the checks need a converted family. On either refusal the
  // choice keeps its name and its error while its document stays without a family; `place` is put
  // in front so that the message says where the grid came from.
  family::GridFamily converted = family::FamilyFromGrid(grid, name);
  if (!converted.ok()) {
    choice.error = place + converted.error;
    return choice;
  }
  if (auto fault = family::CheckFamily(converted.family)) {
    choice.error = place + *fault;
    return choice;
  }
  choice.document.family = std::move(converted.family);
  choice.document.model = std::move(converted.model);
  choice.document.fromGrid = true;
  return choice;
}

// The read is taken by value so that its families can be moved out one by one.
FamilyFileOpen FromFileRead(family::FamilyFileRead read, const std::filesystem::path& path) {
  FamilyFileOpen open;
  const std::string file = path.string();
  if (!read.ok()) {
    open.error = file + " : " + read.error;
    return open;
  }
  for (family::FamilyRead& f : read.families) {
    FamilyChoice choice;
    // The file's stem stands in for a missing name before anything else uses it, so the error
    // text, the choice and the save path agree.
    if (f.family.name.empty()) f.family.name = path.stem().string();
    choice.name = f.family.name;
    if (!f.ok()) choice.error = file + " : famille " + family::QuotedId(f.family.name) + " : " + f.error;
    choice.document.family = std::move(f.family);
    if (f.model) choice.document.model = *f.model;
    choice.document.file = path;
    choice.document.origin = file;
    // Moving families out does not shorten the vector, so its size still tells one family from
    // several at every turn of the loop.
    if (read.families.size() > 1) choice.document.familyInFile = choice.name;
    const std::string stem = path.stem().string();
    // "essai.ped" holding families A and B is saved as "essai-A.json" and "essai-B.json", and
    // holding one family as "essai.json". The ending is added after SafeFileStem, so its length
    // limit cannot cut it off.
    choice.document.savePath =
        path.parent_path() /
        (read.families.size() > 1 ? SafeFileStem(stem + "-" + choice.name) + ".json" : SafeFileStem(stem) + ".json");
    open.families.push_back(std::move(choice));
  }
  // A file none of whose families can be read (random bytes, a file of
  // another kind) is refused as a whole, as the companion refuses it, rather
  // than offered as a list of families that each turn out refused.
  const bool noneSound = !open.families.empty() &&
                         std::all_of(open.families.begin(), open.families.end(),
                                     [](const FamilyChoice& c) { return !c.error.empty(); });
  // A single refused family stays in the list with its own error. Three refused ones become one
  // message, the first error followed by "(et 2 autres familles refusées)", which must be built
  // before the list is cleared.
  if (noneSound && open.families.size() > 1) {
    const std::size_t others = open.families.size() - 1;
    open.error = open.families.front().error + " (et " + std::to_string(others) +
                 (others == 1 ? " autre famille refusée)" : " autres familles refusées)");
    open.families.clear();
  }
  return open;
}

FamilyFileOpen OpenFamilyFile(const std::filesystem::path& path) {
  FamilyFileOpen open;
  std::string text;
  if (auto error = ReadWhole(path, text)) {
    open.error = path.string() + " : " + *error;
    return open;
  }
  if (LowerEnding(path) == "json") {
    // Two JSON forms share the ending, so the format named in the content decides: a grid is
    // converted here, anything else goes to the family reader.
    if (family::JsonFormatOf(text) == kPedigreeFormat) {
      PedigreeJsonRead read = ReadPedigreeJson(text);
      if (!read.pedigree) {
        open.error = path.string() + " : " + read.error;
        return open;
      }
      const std::string name = ShownCp437(read.pedigree->Name());
      FamilyChoice choice = FromGrid(read.pedigree->grid, name, path.string() + " : ");
      choice.document.file = path;
      choice.document.origin = path.string();
      choice.document.savePath = path.parent_path() / (SafeFileStem(path.stem().string()) + ".json");
      open.families.push_back(std::move(choice));
      return open;
    }
    return FromFileRead(family::ReadFamilyJson(text), path);
  }
  // Outside JSON the ending plays no part: a recognised header line selects the tab-separated
  // reader, and everything else is read as PED, a .tsv file without that header included.
  if (family::HasTsvHeader(text)) return FromFileRead(family::ReadTsvFamily(text, path.stem().string()), path);
  return FromFileRead(family::ReadPedFamilies(text), path);
}

// Only trailing dashes go: "A-B--" becomes "A-B", and a name made only of dashes becomes empty.
std::string WithoutPadding(std::string_view name) {
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] == '-') --end;
  return std::string(name.substr(0, end));
}

FamilyFileOpen OpenArchiveEntry(const std::filesystem::path& archive, const std::string& wanted) {
  FamilyFileOpen open;
  const std::string file = archive.string();
  const ArchiveScan scan = ScanArchive(archive);
  if (scan.state == ArchiveFileState::Missing || scan.state == ArchiveFileState::Unreadable) {
    open.error = file + " : archive introuvable ou illisible";
    return open;
  }
  // Listed names are code page 437 bytes, so the wanted name is converted once and compared in
  // that form.
  const std::string wantedCp = Cp437(wanted);
  int found = 0;
  int matches = 0;
  // An argument made only of digits is taken as an entry number and is not compared with names.
  const bool number = !wanted.empty() && std::all_of(wanted.begin(), wanted.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
  for (std::size_t k = 0; k < scan.entries.size(); ++k) {
    const std::string listed = RecordName(scan.entries[k]).substr(0, kEntryNameLength);
    // Numbers count from 1, so "7" and "007" both mean index 6 and "0" matches nothing. The limit
    // of three digits is tested first and keeps stoi from throwing on a number too large for an
    // int.
    const bool same = number ? wanted.size() <= 3 && std::stoi(wanted) == static_cast<int>(k) + 1
                             : listed == wantedCp || WithoutPadding(listed) == WithoutPadding(wantedCp);
    if (same) {
      found = static_cast<int>(k) + 1;
      ++matches;
    }
  }
  // The scan runs through all entries instead of stopping at the first match, so that a name
  // shared by several is refused, not settled by position.
  if (matches != 1) {
    open.error = file + " : " +
                 (matches == 0 ? "pas d'entrée nommée « " + wanted + " »"
                               : "« " + wanted + " » désigne plusieurs entrées ; donnez son numéro");
    return open;
  }
  const ArchiveRecord& record = scan.entries[static_cast<std::size_t>(found - 1)];
  const Pedigree pedigree = DecodePedigree(std::span<const std::uint8_t, kPedigreeBytes>(record.data(), kPedigreeBytes));
  const std::string place = file + " : entrée " + std::to_string(found) + " : ";
  // Damage is looked for before the conversion, so a damaged entry is reported as such and not
  // through a conversion error.
  if (const std::optional<EntryDamage> damage = FindEntryDamage(pedigree)) {
    open.error = place + "l'entrée est endommagée : " + EntryDamageText(*damage);
    return open;
  }
  FamilyChoice choice = FromGrid(pedigree.grid, ShownCp437(WithoutPadding(pedigree.Name())), place);
  choice.document.origin = file + ":" + wanted;
  choice.document.savePath = archive.parent_path() / (SafeFileStem(choice.name) + ".json");
  open.families.push_back(std::move(choice));
  return open;
}

}  // namespace

bool HasFamilyFileEnding(const std::filesystem::path& path) {
  const std::string ext = LowerEnding(path);
  return ext == "ped" || ext == "json" || ext == "tsv" || ext == "txt";
}

bool IsArchiveEntryArgument(const std::string& argument) {
  // The last colon separates the entry, so one earlier in the path, as after a drive letter, stays
  // in the archive part. The file name is compared exactly, case included.
  const std::size_t colon = argument.rfind(':');
  if (colon == std::string::npos) return false;
  return std::filesystem::path(argument.substr(0, colon)).filename() == kArchiveName;
}

FamilyFileOpen OpenFamilyArgument(const std::string& argument) {
  if (IsArchiveEntryArgument(argument)) {
    const std::size_t colon = argument.rfind(':');
    return OpenArchiveEntry(argument.substr(0, colon), argument.substr(colon + 1));
  }
  return OpenFamilyFile(argument);
}

FamilyFileOpen OpenGridFamily(const Pedigree& pedigree, const std::filesystem::path& directory) {
  FamilyFileOpen open;
  const std::string name = ShownCp437(pedigree.Name());
  // A refused grid still comes back as one choice, with its error set, and the FamilyFileOpen
  // itself stays ok.
  FamilyChoice choice = FromGrid(pedigree.grid, name, "Arbre en mémoire : ");
  choice.document.origin = "Arbre en mémoire";
  choice.document.savePath = directory / (SafeFileStem(name) + ".json");
  open.families.push_back(std::move(choice));
  return open;
}

std::string SafeFileStem(const std::string& name) {
  std::string stem;
  for (const char c : name) {
    if (stem.size() >= 64) break;
    // Works byte by byte: in the "C" locale "Bé 2" becomes "B___2", as é takes two bytes in UTF-8.
    // Since separators are replaced, a name cannot lead into another folder.
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.';
    stem += kept ? c : '_';
  }
  if (stem.empty()) return "famille";
  if (stem.front() == '.') stem.front() = '_';
  return stem;
}

std::vector<std::filesystem::path> FamilyFilesIn(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The error_code forms make an unreadable directory end the loop with what was found so far
  // instead of throwing. `kind` is kept apart so that one file whose type cannot be read is
  // skipped without stopping the listing.
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (it->is_regular_file(kind) && HasFamilyFileEnding(it->path())) files.push_back(it->path());
  }
  // directory_iterator promises no order, so the sort is what keeps the list the same from one
  // call to the next.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace sylvane
