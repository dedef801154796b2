#pragma once
// Every change to the archive goes through UpdateArchiveLocked: it takes the
// archive directory's lock (storage/directory_lock.h), reads the file as it
// is now, lets the change work on that content, and replaces the file whole
// with the result. Two programs writing the same archive at once (the window
// and the companion, or two companions) thus never lose each other's
// changes: each change starts from what the other wrote.
//
// A damaged archive is repaired as any write repairs it: the damaged file is
// kept whole as "Fcourbes.bak" (or the next free "Fcourbes.bakN"; for an
// archive of another name, that name's stem followed by ".bak") and the
// change is applied to its complete entries.

#include <filesystem>
#include <functional>
#include <vector>

#include "pedigree/pedigree.h"
#include "storage/archive_file.h"
#include "storage/archive_scan.h"

namespace sylvane {

// The archive as the records it should hold, from record 0: the entries,
// then the end record, as a write in place would find them. Records after
// the end record are leftovers that no one reads (a deletion leaves one).
struct ArchiveImage {
  ArchiveFileState state = ArchiveFileState::Missing;
  std::vector<ArchiveRecord> records;  // entryCount entries, the end record, leftovers
  std::size_t entryCount = 0;
};

// Works on the image read under the lock. Changes `image.records` (keeping
// the entries first, the end record right after them and `entryCount` in
// step) and returns Written to have the result written; any other outcome
// leaves the file untouched and is passed on to the caller. An image whose
// shape the change broke (no end record after the entries, an entry that
// reads as an end record, more than 49 entries) is not written: WriteFailed.
using ArchiveChange = std::function<WriteOutcome(ArchiveImage& image)>;

// Reads the archive file `archive` under the lock of the directory that
// holds it, applies `change` and replaces the file with the result. A missing archive is offered to the
// change as an empty one, and a damaged one as its complete entries; in both
// cases the end record is made of `endRecordSource` renamed "finfich", as a
// new or repaired archive gets it. An unreadable archive is left alone
// (Unreadable) and the change is not called. When the lock cannot be taken
// nothing is read or written (WriteFailed). An archive named through a
// symbolic link is read, locked, kept and replaced where the link leads; the
// link stays.
WriteResult UpdateArchiveLocked(const std::filesystem::path& archive,
                                const Pedigree& endRecordSource, const ArchiveChange& change);

// Where the damaged archive `archive` is kept before its repair: its stem
// followed by ".bak" for number 0, ".bak1", ".bak2", ... after that.
std::filesystem::path BackupPathFor(const std::filesystem::path& archive, int number);

}  // namespace sylvane
