#include "storage/archive_file.h"

#include <algorithm>
#include <system_error>

#include "storage/archive_scan.h"
#include "storage/atomic_write.h"
#include "storage/entry_check.h"

namespace sylvane {

namespace fs = std::filesystem;

static_assert(std::is_same_v<ArchiveRecord, PedigreeBytes>,
              "an archive record is the stored form of a pedigree");

namespace {

// Backup names tried before a write gives up; far more than anyone keeps.
constexpr int kMaxBackups = 1000;

// The archive as the records it should hold, from record 0: the entries,
// then the end record, as a write in place would find them.
struct ArchiveImage {
  ArchiveFileState state = ArchiveFileState::Missing;
  std::vector<ArchiveRecord> records;
  std::size_t entryCount = 0;
};

// A sound archive keeps its own end record. A missing one gets the end
// record it would be created with, and a damaged one the end record of its
// repair: both made of the pedigree in memory.
ArchiveImage ImageOf(const fs::path& directory, const Pedigree& inMemory) {
  ArchiveScan scan = ScanArchive(ArchivePath(directory));
  ArchiveImage image;
  image.state = scan.state;
  image.entryCount = scan.entries.size();
  image.records = std::move(scan.entries);
  image.records.push_back(scan.endRecord ? *scan.endRecord : EndRecordFrom(ToBytes(inMemory)));
  return image;
}

std::vector<std::uint8_t> Flatten(const std::vector<ArchiveRecord>& records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * kArchiveRecordSize);
  for (const ArchiveRecord& record : records) {
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

// Copies the damaged archive whole under the first free backup name.
bool KeepDamagedFile(const fs::path& directory, fs::path& backup) {
  for (int number = 0; number < kMaxBackups; ++number) {
    const fs::path candidate = BackupPath(directory, number);
    std::error_code ec;
    if (fs::exists(candidate, ec) || ec) continue;
    if (fs::copy_file(ArchivePath(directory), candidate, fs::copy_options::none, ec)) {
      backup = candidate;
      return true;
    }
    // Someone else took the name meanwhile: theirs, so try the next one.
    if (ec == std::errc::file_exists) continue;
    // A copy that failed half-way must not pass for a backup.
    fs::remove(candidate, ec);
    return false;
  }
  return false;
}

// Replaces the archive by `image` (never an unreadable one: the callers
// leave those alone). A sound archive keeps whatever it holds
// after the image's records (leftovers of deletions), as writing records in
// place would; a damaged one is first kept whole under a backup name and
// then replaced by its repair alone.
WriteResult Commit(const fs::path& directory, const ArchiveImage& image) {
  WriteResult result;
  const bool damaged = image.state == ArchiveFileState::Damaged;
  if (damaged && !KeepDamagedFile(directory, result.backup)) {
    result.outcome = WriteOutcome::WriteFailed;
    return result;
  }
  const std::vector<std::uint8_t> bytes = Flatten(image.records);
  const OldTail tail = image.state == ArchiveFileState::Sound ? OldTail::Keep : OldTail::Drop;
  if (!ReplaceFile(ArchivePath(directory), bytes, tail)) {
    if (damaged) {
      std::error_code ec;
      fs::remove(result.backup, ec);  // the damaged file itself is still there
      result.backup.clear();
    }
    result.outcome = WriteOutcome::WriteFailed;
  }
  return result;
}

}  // namespace

fs::path ArchivePath(const fs::path& directory) { return directory / kArchiveFileName; }

fs::path BackupPath(const fs::path& directory, int number) {
  std::string name = "Fcourbes.bak";
  if (number > 0) name += std::to_string(number);
  return directory / name;
}

ArchiveIndex LoadIndex(const fs::path& directory, const Pedigree& inMemory) {
  ArchiveIndex index;
  const ArchiveScan scan = ScanArchive(ArchivePath(directory));
  switch (scan.state) {
    case ArchiveFileState::Missing: {
      const ArchiveRecord end = EndRecordFrom(ToBytes(inMemory));
      index.state = ReplaceFile(ArchivePath(directory), end, OldTail::Drop)
                        ? IndexState::Created
                        : IndexState::CreateFailed;
      return index;
    }
    case ArchiveFileState::Unreadable:
      index.state = IndexState::Unreadable;
      return index;
    case ArchiveFileState::Damaged:
      index.state = IndexState::Damaged;
      break;
    case ArchiveFileState::Sound:
      index.state = IndexState::Listed;
      break;
  }
  for (const ArchiveRecord& entry : scan.entries) {
    index.names.push_back(RecordName(entry).substr(0, kEntryNameLength));
  }
  return index;
}

ReadOutcome ReadEntry(const fs::path& directory, int k, Pedigree& pedigree) {
  const ArchiveScan scan = ScanArchive(ArchivePath(directory));
  if (scan.state == ArchiveFileState::Unreadable) return ReadOutcome::Unreadable;
  if (k < 1 || static_cast<std::size_t>(k) > scan.entries.size()) {
    return ReadOutcome::NoSuchEntry;
  }
  Pedigree entry = DecodePedigree(scan.entries[static_cast<std::size_t>(k - 1)]);
  if (!IsLoadableEntry(entry)) return ReadOutcome::DamagedEntry;
  pedigree = entry;
  return ReadOutcome::Loaded;
}

WriteResult WriteEntry(const fs::path& directory, int k, const Pedigree& pedigree) {
  ArchiveImage image = ImageOf(directory, pedigree);
  const std::size_t count = image.entryCount;
  if (image.state == ArchiveFileState::Unreadable) {
    return {WriteOutcome::Unreadable, {}};
  }
  if (k < 1 || static_cast<std::size_t>(k) > count + 1) {
    return {WriteOutcome::NoSuchEntry, {}};
  }
  const auto index = static_cast<std::size_t>(k - 1);
  if (index == count && count >= kMaxArchiveEntries) {
    return {WriteOutcome::Full, {}};
  }
  const ArchiveRecord entry = ToBytes(pedigree);
  image.records[index] = entry;
  if (index == count) image.records.push_back(EndRecordFrom(entry));
  return Commit(directory, image);
}

WriteResult DeleteEntry(const fs::path& directory, int k, const Pedigree& inMemory) {
  ArchiveImage image = ImageOf(directory, inMemory);
  if (image.state == ArchiveFileState::Unreadable) {
    return {WriteOutcome::Unreadable, {}};
  }
  if (k < 1 || static_cast<std::size_t>(k) > image.entryCount) {
    return {WriteOutcome::NoSuchEntry, {}};
  }
  // Records k .. count (the end record last) each move up one place; the
  // last record stays as it was, a stale copy of the end record.
  for (std::size_t i = static_cast<std::size_t>(k); i <= image.entryCount; ++i) {
    image.records[i - 1] = image.records[i];
  }
  return Commit(directory, image);
}

bool NameExists(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace sylvane
