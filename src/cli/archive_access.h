#pragma once
// How the commands reach the archive: read it (a missing archive is an
// error and is never created; a damaged one gives its complete entries and
// a warning), find the entry the user named, and load it.
//
// An ENTRY is the entry's number as listed (1 = first) or its name as
// listed, in which the padding dashes may be left out ("Dupont" names
// "Dupont----"). A text of digits alone is a number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_context.h"
#include "pedigree/pedigree.h"
#include "storage/archive_scan.h"

namespace sylvane {

struct ArchiveListing {
  ArchiveScan scan;
  // The names as listed: the first 10 characters of each entry's stored
  // name, code page 437.
  std::vector<std::string> names;
};

struct LoadedEntry {
  int number = 0;      // 1 = the first entry
  std::string listed;  // its name as listed (code page 437)
  Pedigree pedigree;   // the whole record, name and grid
};

// Reads context.archive. Reports a missing or unreadable file (exit code 1,
// returned in `exitCode`) and warns of a damaged one.
std::optional<ArchiveListing> ReadArchive(const CliContext& context, int& exitCode);

// The entry `entry` names, 1-based; otherwise reports, with the list of the
// entries, that there is no such entry or that the name is taken by more
// than one (exit code 1).
std::optional<int> FindEntry(const CliContext& context, const ArchiveListing& listing,
                             const std::string& entry, int& exitCode);

// Reads the archive and loads the entry `entry` names; an entry whose grid
// breaks the layout rules is reported (exit code 1) and not loaded.
std::optional<LoadedEntry> LoadEntry(const CliContext& context, const std::string& entry,
                                     int& exitCode);

// True when two listed names name the same entry: equal, or equal once the
// padding dashes are left out ("Dupont" and "Dupont----").
bool SameListedName(std::string_view a, std::string_view b);

// The entries as one line for messages: "1 Famille-Du, 2 Dupont----".
std::string EntriesLine(const ArchiveListing& listing);

// The person's place as the text output writes it: "(2, 3)".
std::string PlaceText(int generation, int slot);

}  // namespace sylvane
