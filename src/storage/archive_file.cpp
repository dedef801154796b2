/*
 * Keeps an archive of pedigrees in one file and lists, reads, adds, replaces and removes its
 * entries by a number counted from 1. Reads scan the file afresh and decode one record. Writes
 * hand UpdateArchiveLocked a callback that edits an in-memory image of the records and returns the
 * outcome. The variants that take `seen` compare the archive's entries with an earlier list from
 * LoadIndex, because a number picked from that list means nothing once the entries have moved.
 */
#include "storage/archive_file.h"

#include <algorithm>
#include <system_error>

#include "storage/archive_scan.h"
#include "storage/archive_update.h"
#include "storage/atomic_write.h"
#include "storage/directory_lock.h"
#include "storage/entry_check.h"

namespace sylvane {

namespace fs = std::filesystem;

// PutEntry stores the result of ToBytes as a record, and LoadFrom decodes a record as a pedigree,
// with no conversion between the two.
static_assert(std::is_same_v<ArchiveRecord, PedigreeBytes>,
              "an archive record is the stored form of a pedigree");

fs::path ArchivePath(const fs::path& directory) { return directory / kArchiveFileName; }

fs::path BackupPath(const fs::path& directory, int number) {
  return BackupPathFor(ArchivePath(directory), number);
}

namespace {

// Creates a missing archive as one end record made of `inMemory`, under the
// directory's lock, unless another program created it meanwhile. Returns
// the archive as it then is (Missing when it could not be created), and
// whether this call created it.
ArchiveScan CreateIfMissing(const fs::path& directory, const Pedigree& inMemory, bool& created) {
  created = false;
  DirectoryLock lock;
  if (!lock.Acquire(directory)) return ArchiveScan{};
  // The caller's scan was made before the lock was held, so another program may have created the
  // archive since. Without this second look its file would be replaced by an empty archive.
  ArchiveScan scan = ScanArchive(ArchivePath(directory));
  if (scan.state != ArchiveFileState::Missing) return scan;
  const ArchiveRecord end = EndRecordFrom(ToBytes(inMemory));
  created = ReplaceFile(ArchivePath(directory), end, OldTail::Drop);
  // When the replacement fails the state stays Missing, which LoadIndex reports as CreateFailed.
  if (created) {
    scan.state = ArchiveFileState::Sound;
    scan.endRecord = end;
  }
  return scan;
}

}  // namespace

ArchiveIndex LoadIndex(const fs::path& directory, const Pedigree& inMemory) {
  ArchiveIndex index;
  ArchiveScan scan = ScanArchive(ArchivePath(directory));
  bool created = false;
  if (scan.state == ArchiveFileState::Missing) scan = CreateIfMissing(directory, inMemory, created);
  switch (scan.state) {
    case ArchiveFileState::Missing:
      index.state = IndexState::CreateFailed;
      return index;
    case ArchiveFileState::Unreadable:
      index.state = IndexState::Unreadable;
      return index;
    // Unlike the two cases above, this one goes on to the listing, so the entries found before the
    // damage can still be picked.
    case ArchiveFileState::Damaged:
      index.state = IndexState::Damaged;
      break;
    case ArchiveFileState::Sound:
      index.state = created ? IndexState::Created : IndexState::Listed;
      break;
  }
  for (const ArchiveRecord& entry : scan.entries) {
    index.names.push_back(RecordName(entry).substr(0, kEntryNameLength));
  }
  // Moved only after the loop above has taken the names from these records.
  index.entries = std::move(scan.entries);
  return index;
}

namespace {

bool SameEntries(const ArchiveRecord* first, std::size_t count, const ArchiveIndex& seen) {
  // The counts are compared first because std::equal is given no end for the second range. Whole
  // records are compared, so an entry whose grid changed under the same name counts as a change.
  return count == seen.entries.size() && std::equal(first, first + count, seen.entries.begin());
}

bool StillAsSeen(const ArchiveImage& image, const ArchiveIndex& seen) {
  return image.records.size() >= image.entryCount && SameEntries(image.records.data(), image.entryCount, seen);
}

ReadOutcome LoadFrom(const ArchiveScan& scan, int k, Pedigree& pedigree) {
  if (scan.state == ArchiveFileState::Unreadable) return ReadOutcome::Unreadable;
  if (k < 1 || static_cast<std::size_t>(k) > scan.entries.size()) {
    return ReadOutcome::NoSuchEntry;
  }
  // Decoded into a local pedigree, so that a rejected entry leaves the caller's untouched.
  Pedigree entry = DecodePedigree(scan.entries[static_cast<std::size_t>(k - 1)]);
  if (!IsLoadableEntry(entry)) return ReadOutcome::DamagedEntry;
  pedigree = entry;
  return ReadOutcome::Loaded;
}

// Writes `pedigree` as entry k of the image: over an existing entry, or,
// with k = count + 1, over the end record, followed by a new end record.
WriteOutcome PutEntry(ArchiveImage& image, int k, const Pedigree& pedigree, int& written) {
  const std::size_t count = image.entryCount;
  if (k < 1 || static_cast<std::size_t>(k) > count + 1) return WriteOutcome::NoSuchEntry;
  const auto index = static_cast<std::size_t>(k - 1);
  // The limit applies only to an added entry: with 49 entries, k = 49 still replaces the last one,
  // while k = 50 is refused.
  if (index == count && count >= kMaxArchiveEntries) return WriteOutcome::Full;
  const ArchiveRecord entry = ToBytes(pedigree);
  image.records[index] = entry;
  // With 3 entries and k = 4, the new entry has just overwritten the end record at index 3; a
  // fresh end record goes in at index 4 and the count becomes 4.
  if (index == count) {
    const auto after = image.records.begin() + static_cast<std::ptrdiff_t>(index + 1);
    image.records.insert(after, EndRecordFrom(entry));
    ++image.entryCount;
  }
  written = k;
  return WriteOutcome::Written;
}

// Records k .. count (the end record last) each move up one place; the
// last record stays as it was, a stale copy of the end record.
WriteOutcome RemoveEntry(ArchiveImage& image, int k) {
  if (k < 1 || static_cast<std::size_t>(k) > image.entryCount) return WriteOutcome::NoSuchEntry;
  // Going upwards copies each record before it is overwritten. With 4 entries and k = 2, records
  // 2, 3 and 4 move to 1, 2 and 3, record 4 being the end record.
  for (std::size_t i = static_cast<std::size_t>(k); i <= image.entryCount; ++i) {
    image.records[i - 1] = image.records[i];
  }
  --image.entryCount;
  return WriteOutcome::Written;
}

// The callback sets `written` before the file is replaced, so the number and the flag are passed
// on only if the whole update succeeded.
WriteResult Finished(WriteResult result, int written, bool changed) {
  if (result.outcome == WriteOutcome::Written) {
    result.entry = written;
    result.archiveChanged = changed;
  }
  return result;
}

}  // namespace

ReadOutcome ReadEntry(const fs::path& directory, int k, Pedigree& pedigree) {
  return LoadFrom(ScanArchive(ArchivePath(directory)), k, pedigree);
}

ReadOutcome ReadSeenEntry(const fs::path& directory, int k, Pedigree& pedigree, const ArchiveIndex& seen) {
  const ArchiveScan scan = ScanArchive(ArchivePath(directory));
  // An unreadable file skips the comparison so that LoadFrom reports it as Unreadable, not as
  // changed. The entry is loaded from the same scan that was compared, which leaves no gap for a
  // change between the two.
  if (scan.state != ArchiveFileState::Unreadable && !SameEntries(scan.entries.data(), scan.entries.size(), seen)) {
    return ReadOutcome::ArchiveChanged;
  }
  return LoadFrom(scan, k, pedigree);
}

WriteResult WriteEntry(const fs::path& directory, int k, const Pedigree& pedigree) {
  int written = 0;
  const WriteResult result = UpdateArchiveLocked(ArchivePath(directory), pedigree, [&](ArchiveImage& image) {
    return PutEntry(image, k, pedigree, written);
  });
  return Finished(result, written, false);
}

WriteResult SaveNewEntry(const fs::path& directory, const Pedigree& pedigree, const ArchiveIndex& seen) {
  int written = 0;
  bool changed = false;
  const WriteResult result = UpdateArchiveLocked(ArchivePath(directory), pedigree, [&](ArchiveImage& image) {
    // A change is only noted here, since adding after the last entry replaces none; the place is
    // counted from the image, not from `seen`.
    changed = !StillAsSeen(image, seen);
    return PutEntry(image, static_cast<int>(image.entryCount) + 1, pedigree, written);
  });
  return Finished(result, written, changed);
}

WriteResult WriteSeenEntry(const fs::path& directory, int k, const Pedigree& pedigree, const ArchiveIndex& seen) {
  int written = 0;
  const WriteResult result = UpdateArchiveLocked(ArchivePath(directory), pedigree, [&](ArchiveImage& image) {
    // Tested inside the callback, on the very image that PutEntry then edits; a test before the
    // update could be out of date by the time of the write.
    if (!StillAsSeen(image, seen)) return WriteOutcome::ArchiveChanged;
    return PutEntry(image, k, pedigree, written);
  });
  return Finished(result, written, false);
}

WriteResult DeleteEntry(const fs::path& directory, int k, const Pedigree& inMemory) {
  return UpdateArchiveLocked(ArchivePath(directory), inMemory,
                             [&](ArchiveImage& image) { return RemoveEntry(image, k); });
}

WriteResult DeleteSeenEntry(const fs::path& directory, int k, const Pedigree& inMemory, const ArchiveIndex& seen) {
  return UpdateArchiveLocked(ArchivePath(directory), inMemory, [&](ArchiveImage& image) {
    if (!StillAsSeen(image, seen)) return WriteOutcome::ArchiveChanged;
    return RemoveEntry(image, k);
  });
}

bool NameExists(const std::vector<std::string>& names, std::string_view name) {
  // The comparison is exact, so case and trailing spaces make names differ.
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace sylvane
