#pragma once
// Reading the archive file into memory, record by record, the way the index
// is built: from the start until the end record, never more than 50
// records, never past the end of the file.

#include <filesystem>
#include <optional>
#include <vector>

#include "storage/archive_record.h"

namespace sylvane {

// At most this many entries: with the end record, 50 records.
inline constexpr std::size_t kMaxArchiveEntries = 49;
inline constexpr std::size_t kMaxArchiveRecords = kMaxArchiveEntries + 1;

enum class ArchiveFileState {
  Missing,     // no file of that name
  Sound,       // entries closed by an end record within the first 50 records
  Damaged,     // ends inside a record or before an end record, or none in 50
  Unreadable,  // not a regular file, or it cannot be opened or read
};

struct ArchiveScan {
  ArchiveFileState state = ArchiveFileState::Missing;
  // The complete entries before the end record or the damage; at most 49.
  std::vector<ArchiveRecord> entries;
  // The end record as stored, when the file is sound.
  std::optional<ArchiveRecord> endRecord;
  // Unreadable because the path names a folder, a pipe or a device.
  bool notRegular = false;
};

ArchiveScan ScanArchive(const std::filesystem::path& file);

}  // namespace sylvane
