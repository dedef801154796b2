/*
 * Turns the entry a user typed into a loaded pedigree. LoadEntry drives the chain: it refuses
 * paths that are not regular files, lists the archive, resolves the text to a 1-based number, then
 * decodes and checks that record. Each step that fails has already reported the problem and set
 * exitCode when it returns nothing, so callers just pass the failure on. On success exitCode is
 * left untouched.
 */
#include "cli/archive_access.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "cli/output.h"
#include "storage/archive_file.h"
#include "storage/entry_check.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

// Strips trailing dashes only, so "Dupont----" becomes "Dupont" while "Famille-Du" stays whole.
// The result is a view into the caller's text and must not outlive it.
std::string_view WithoutPadding(std::string_view name) {
  while (!name.empty() && name.back() == '-') name.remove_suffix(1);
  return name;
}

// Digits only: an empty text, a sign or a blank makes it a name. This also guarantees that
// std::stoi in FindEntry has digits to read.
bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool SameListedName(std::string_view a, std::string_view b) {
  // Both sides are trimmed, so a partly padded "Dupont-" matches "Dupont----" too.
  return a == b || WithoutPadding(a) == WithoutPadding(b);
}

std::string PlaceText(int generation, int slot) {
  return "(" + std::to_string(generation) + ", " + std::to_string(slot) + ")";
}

std::string EntriesLine(const ArchiveListing& listing) {
  if (listing.names.empty()) return "l'archive n'a aucune entrée";
  std::string line = "entrées : ";
  for (std::size_t i = 0; i < listing.names.size(); ++i) {
    if (i > 0) line += ", ";
    // Numbers are shown from 1, the same numbering FindEntry accepts.
    line += std::to_string(i + 1) + " " + ShownName(listing.names[i]);
  }
  return line;
}

std::optional<ArchiveListing> ReadArchive(const CliContext& context, int& exitCode) {
  ArchiveListing listing;
  listing.scan = ScanArchive(context.archive);
  const std::string file = context.ArchiveName();
  switch (listing.scan.state) {
    case ArchiveFileState::Missing:
      exitCode = context.Fail(file + " : fichier introuvable (aucune archive n'est créée)");
      return std::nullopt;
    case ArchiveFileState::Unreadable:
      exitCode = context.Fail(file + (listing.scan.notRegular ? " : fichier illisible : ce n'est pas un fichier ordinaire"
                                                              : " : fichier illisible"));
      return std::nullopt;
    case ArchiveFileState::Damaged: {
      const std::size_t n = listing.scan.entries.size();
      // Damage is a warning, not a failure: the complete entries remain usable and exitCode is not
      // set.
      context.Warn(file + " : fichier d'archives endommagé ; " +
                   (n == 0   ? std::string("il n'a aucune entrée complète")
                    : n == 1 ? std::string("seule sa première entrée, complète, est lue")
                             : "seules ses " + std::to_string(n) + " premières entrées, complètes, sont lues"));
      break;
    }
    case ArchiveFileState::Sound:
      break;
  }
  // Keeps names in step with scan.entries, index for index; LoadEntry uses one number to look into
  // both.
  for (const ArchiveRecord& record : listing.scan.entries) {
    listing.names.push_back(RecordName(record).substr(0, kEntryNameLength));
  }
  return listing;
}

std::optional<int> FindEntry(const CliContext& context, const ArchiveListing& listing,
                             const std::string& entry, int& exitCode) {
  const int count = static_cast<int>(listing.names.size());
  const std::string file = context.ArchiveName();
  // Digits are never tried as a name. An entry stored as "12--------" is reached by name only with
  // at least one dash typed, since "12" means the twelfth entry.
  if (IsNumber(entry)) {
    // More digits than any entry number has cannot name one.
    const int number = entry.size() <= 3 ? std::stoi(entry) : 0;
    if (number >= 1 && number <= count) return number;
    exitCode = context.Fail(file + " : pas d'entrée numéro " + entry + " ; " + EntriesLine(listing));
    return std::nullopt;
  }
  std::string wanted;
  std::vector<int> matches;
  // Listed names are in code page 437, so the typed text is converted before comparing. Text that
  // cannot be converted leaves no matches and ends as an unknown name.
  if (TryCp437(entry, wanted)) {
    for (int k = 1; k <= count; ++k) {
      const std::string& listed = listing.names[static_cast<std::size_t>(k - 1)];
      if (SameListedName(listed, wanted)) matches.push_back(k);
    }
  }
  // All matches are gathered first, because taking the first of several would silently choose for
  // the user.
  if (matches.size() == 1) return matches.front();
  if (matches.empty()) {
    exitCode = context.Fail(file + " : pas d'entrée nommée « " + entry + " » ; " + EntriesLine(listing));
  } else {
    std::string numbers;
    for (const int k : matches) numbers += (numbers.empty() ? "" : ", ") + std::to_string(k);
    exitCode = context.Fail(file + " : « " + entry + " » désigne plusieurs entrées (" + numbers +
                            ") ; donnez son numéro ; " + EntriesLine(listing));
  }
  return std::nullopt;
}

std::optional<LoadedEntry> LoadEntry(const CliContext& context, const std::string& entry,
                                     int& exitCode) {
  // A path to a folder or a device (named as a family file, or with a
  // folder in it) is a file the user meant, not the name of an entry.
  std::error_code error;
  // The error_code overload keeps a failed query from throwing; such a text simply goes on to the
  // archive lookup.
  const std::filesystem::file_status status = std::filesystem::status(entry, error);
  const std::size_t dot = entry.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : entry.substr(dot + 1);
  // std::tolower needs a value in unsigned char's range, and accented bytes may be negative as
  // plain char. Lowering lets "X.PED" count as a family file name.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool named = entry.find('/') != std::string::npos || ext == "ped" || ext == "json" || ext == "tsv" ||
                     ext == "txt";
  if (named && !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    exitCode = context.Fail(entry + " : ce n'est pas un fichier ordinaire");
    return std::nullopt;
  }
  const std::optional<ArchiveListing> listing = ReadArchive(context, exitCode);
  if (!listing) return std::nullopt;
  const std::optional<int> k = FindEntry(context, *listing, entry, exitCode);
  if (!k) return std::nullopt;
  LoadedEntry loaded;
  loaded.number = *k;
  // Entry numbers start at 1 and vector indexes at 0, hence the subtraction here and for the
  // record below.
  loaded.listed = listing->names[static_cast<std::size_t>(*k - 1)];
  loaded.pedigree = DecodePedigree(listing->scan.entries[static_cast<std::size_t>(*k - 1)]);
  // Checked before returning, so a caller never receives a grid in which FindEntryDamage found a
  // fault.
  if (const std::optional<EntryDamage> damage = FindEntryDamage(loaded.pedigree)) {
    exitCode = context.Fail(context.ArchiveName() + " : l'entrée " + std::to_string(*k) + " (" +
                            ShownName(loaded.listed) + ") est endommagée : " + EntryDamageText(*damage));
    return std::nullopt;
  }
  return loaded;
}

}  // namespace sylvane
