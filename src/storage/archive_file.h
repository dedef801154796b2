#pragma once
// The archive file "Fcourbes.doc": pedigrees kept by name as 1101-byte
// records, entry i in record i - 1, closed by an end record "finfich";
// at most 49 entries. Each operation opens and closes the file itself and
// works in the directory it is given.
//
// A damaged file (one that ends inside a record or before an end record, or
// whose first 50 records hold none) is listed up to the damage; the first
// operation that writes keeps the damaged file whole as "Fcourbes.bak" (or
// "Fcourbes.bak1", "Fcourbes.bak2", ... when that is taken) and writes a
// repaired archive of the listed entries. Every write replaces the file
// whole, so a failed write leaves the old file as it was, and every write
// (creating the archive included) reads the file and replaces it under the
// directory's lock (storage/archive_update.h), so that another program
// writing the same archive at the same time loses nothing.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pedigree/pedigree.h"
#include "storage/archive_record.h"

namespace sylvane {

inline constexpr std::string_view kArchiveFileName = "Fcourbes.doc";

// The extra lines the commands add to the list of names: the place for a
// new entry when saving, and the way out when renaming or deleting.
inline constexpr std::string_view kNewEntryLine = "nouveau---";
inline constexpr std::string_view kNoEntryLine = "Aucune----";

std::filesystem::path ArchivePath(const std::filesystem::path& directory);

// "Fcourbes.bak" for number 0, then "Fcourbes.bak1", "Fcourbes.bak2", ...
std::filesystem::path BackupPath(const std::filesystem::path& directory, int number);

enum class IndexState {
  Listed,        // a sound archive
  Created,       // there was none; a new one of one end record was written
  Damaged,       // listed up to the damage
  CreateFailed,  // there was none, and it could not be created
  Unreadable,    // the file is there but cannot be read; nothing listed
};

struct ArchiveIndex {
  IndexState state = IndexState::Listed;
  // Entry 1 first: the first 10 characters of each entry's stored name.
  std::vector<std::string> names;
  // The entries as they were read, whole: what a window that shows this
  // list has seen of the archive.
  std::vector<ArchiveRecord> entries;

  int Count() const { return static_cast<int>(names.size()); }
};

// Lists the entries. A missing archive is created as one end record made of
// `inMemory` renamed "finfich" (the pedigree itself is not changed).
ArchiveIndex LoadIndex(const std::filesystem::path& directory, const Pedigree& inMemory);

enum class ReadOutcome {
  Loaded,          // `pedigree` now holds the entry, name and grid
  DamagedEntry,    // the entry breaks the layout rules or has a field out of
                   // its range; `pedigree` unchanged
  NoSuchEntry,     // k is not an entry of the archive; `pedigree` unchanged
  Unreadable,      // the file cannot be read; `pedigree` unchanged
  ArchiveChanged,  // the entries are no longer those seen; `pedigree` unchanged
};

// Loads entry k (counted from 1) into `pedigree` when the entry is complete
// and its grid is well formed.
ReadOutcome ReadEntry(const std::filesystem::path& directory, int k, Pedigree& pedigree);

// As ReadEntry, but only while the archive's entries are still exactly those
// of `seen`: entry k is then the one the user picked from that list.
// Otherwise ArchiveChanged, and nothing is loaded.
ReadOutcome ReadSeenEntry(const std::filesystem::path& directory, int k, Pedigree& pedigree,
                          const ArchiveIndex& seen);

enum class WriteOutcome {
  Written,
  Full,         // k would be a 50th entry; nothing written
  NoSuchEntry,  // k is neither an entry nor the place after the last one
  WriteFailed,     // the file could not be replaced; it is as it was
  Unreadable,      // the old file cannot be read, so it was left alone
  ArchiveChanged,  // the entries are no longer those seen; nothing written
};

struct WriteResult {
  WriteOutcome outcome = WriteOutcome::Written;
  // Where the damaged file was kept before the repaired archive was
  // written; empty when the archive was not damaged.
  std::filesystem::path backup;
  // The entry written (from 1), once written.
  int entry = 0;
  // Written, though the entries were no longer those seen: another program
  // had changed the archive since it was listed.
  bool archiveChanged = false;
};

// Writes `pedigree` as entry k: over an existing entry (the end record stays
// where it is), or, with k = count + 1, over the end record, followed by a
// new end record made of `pedigree` renamed "finfich". A missing archive is
// created first. The pedigree is written under the name it holds.
WriteResult WriteEntry(const std::filesystem::path& directory, int k, const Pedigree& pedigree);

// The writes of a window that shows the list `seen`. Each decides under the
// directory's lock, from the archive as it is at that moment:
//  - SaveNewEntry writes `pedigree` as a new entry after the last entry then
//    present (Full at 49), whatever was added meanwhile, and says whether
//    the entries had changed since `seen`;
//  - WriteSeenEntry (over entry k) and DeleteSeenEntry (entry k) act only
//    while the entries are still exactly those of `seen`, so that they never
//    replace or remove an entry the user has not seen; otherwise
//    ArchiveChanged, with nothing written.
WriteResult SaveNewEntry(const std::filesystem::path& directory, const Pedigree& pedigree,
                         const ArchiveIndex& seen);
WriteResult WriteSeenEntry(const std::filesystem::path& directory, int k, const Pedigree& pedigree,
                           const ArchiveIndex& seen);
WriteResult DeleteSeenEntry(const std::filesystem::path& directory, int k, const Pedigree& inMemory,
                            const ArchiveIndex& seen);

// Removes entry k: the later records, the end record included, move up one
// place through a buffer of their own; the file keeps its length, so the
// last record becomes a stale copy of the end record. `inMemory` is only
// read, for the end record of a repaired archive.
WriteResult DeleteEntry(const std::filesystem::path& directory, int k, const Pedigree& inMemory);

// True when one of `names` equals `name` exactly.
bool NameExists(const std::vector<std::string>& names, std::string_view name);

}  // namespace sylvane
