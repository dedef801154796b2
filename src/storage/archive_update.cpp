#include "storage/archive_update.h"

#include <cerrno>
#include <system_error>

#include "storage/atomic_write.h"
#include "storage/directory_lock.h"
#include "files/whole_file.h"

namespace sylvane {

namespace fs = std::filesystem;

namespace {

// Backup names tried before a write gives up; far more than anyone keeps.
constexpr int kMaxBackups = 1000;

// A sound archive keeps its own end record. A missing one gets the end
// record it would be created with, and a damaged one the end record of its
// repair: both made of `endRecordSource`.
ArchiveImage ImageOf(const fs::path& archive, const Pedigree& endRecordSource) {
  ArchiveScan scan = ScanArchive(archive);
  ArchiveImage image;
  image.state = scan.state;
  image.entryCount = scan.entries.size();
  image.records = std::move(scan.entries);
  image.records.push_back(scan.endRecord ? *scan.endRecord
                                         : EndRecordFrom(ToBytes(endRecordSource)));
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

// Copies the damaged archive whole under the first free backup name. The
// copy is created as a new file, so a name already taken, by a file or by a
// link planted there, is passed over and never written through.
bool KeepDamagedFile(const fs::path& archive, fs::path& backup) {
  for (int number = 0; number < kMaxBackups; ++number) {
    const fs::path candidate = BackupPathFor(archive, number);
    const int error = CreateNewFileWith(candidate, [&](int fd) { return AppendFileFrom(fd, archive, 0); });
    if (error == 0) {
      backup = candidate;
      return true;
    }
    // The name is someone else's: try the next one.
    if (error != EEXIST) return false;
  }
  return false;
}

// The file a write replaces: for an archive reached through a symbolic link,
// the file the link leads to. Renaming the new file over the link itself
// would put a copy in its place and leave the archive it leads to without
// the change.
fs::path FileToReplace(const fs::path& archive) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(archive, ec))) return archive;
  const fs::path target = fs::canonical(archive, ec);
  return ec ? archive : target;
}

// Replaces the archive by `image` (never an unreadable one: those are left
// alone). A sound archive keeps whatever it holds after the image's records
// (leftovers of deletions), as writing records in place would; a damaged one
// is first kept whole under a backup name and then replaced by its repair
// alone.
WriteResult Commit(const fs::path& archive, const ArchiveImage& image) {
  WriteResult result;
  const bool damaged = image.state == ArchiveFileState::Damaged;
  if (damaged && !KeepDamagedFile(archive, result.backup)) {
    result.outcome = WriteOutcome::WriteFailed;
    return result;
  }
  const std::vector<std::uint8_t> bytes = Flatten(image.records);
  const OldTail tail = image.state == ArchiveFileState::Sound ? OldTail::Keep : OldTail::Drop;
  if (!ReplaceFile(archive, bytes, tail)) {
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

fs::path BackupPathFor(const fs::path& archive, int number) {
  std::string name = archive.stem().string() + ".bak";
  if (number > 0) name += std::to_string(number);
  return archive.parent_path() / name;
}

WriteResult UpdateArchiveLocked(const fs::path& archiveAsNamed, const Pedigree& endRecordSource,
                                const ArchiveChange& change) {
  // The lock, the backup and the new file all go where the archive really
  // is, so that writers reaching it by different paths still take turns.
  const fs::path archive = FileToReplace(archiveAsNamed);
  DirectoryLock lock;
  if (!lock.Acquire(archive.parent_path())) return {WriteOutcome::WriteFailed, {}};
  ArchiveImage image = ImageOf(archive, endRecordSource);
  if (image.state == ArchiveFileState::Unreadable) return {WriteOutcome::Unreadable, {}};
  const WriteOutcome decided = change(image);
  if (decided != WriteOutcome::Written) return {decided, {}};
  // A change that broke the image's shape must not reach the file.
  if (image.records.size() <= image.entryCount || image.entryCount > kMaxArchiveEntries ||
      !IsEndRecord(image.records[image.entryCount])) {
    return {WriteOutcome::WriteFailed, {}};
  }
  for (std::size_t i = 0; i < image.entryCount; ++i) {
    if (IsEndRecord(image.records[i])) return {WriteOutcome::WriteFailed, {}};
  }
  return Commit(archive, image);
}

}  // namespace sylvane
