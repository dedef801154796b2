#include "storage/archive_scan.h"

#include <algorithm>
#include <string>

#include "files/whole_file.h"

namespace sylvane {

ArchiveScan ScanArchive(const std::filesystem::path& file) {
  ArchiveScan scan;
  // Nothing past the 50 records the index may take is ever read.
  std::string bytes;
  const FileRead read = ReadRegularFileStart(file, kMaxArchiveRecords * kArchiveRecordSize, bytes);
  switch (read.fault) {
    case ReadFault::None:
      break;
    case ReadFault::Missing:
      scan.state = ArchiveFileState::Missing;
      return scan;
    case ReadFault::NotRegular:
      scan.notRegular = true;
      scan.state = ArchiveFileState::Unreadable;
      return scan;
    case ReadFault::TooLarge:
    case ReadFault::Unreadable:
      scan.state = ArchiveFileState::Unreadable;
      return scan;
  }

  ArchiveRecord record{};
  std::size_t offset = 0;
  while (scan.entries.size() < kMaxArchiveRecords) {
    if (bytes.size() - offset < record.size()) {
      scan.state = ArchiveFileState::Damaged;
      return scan;
    }
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), record.size(), record.begin());
    offset += record.size();
    if (IsEndRecord(record)) {
      scan.state = ArchiveFileState::Sound;
      scan.endRecord = record;
      return scan;
    }
    scan.entries.push_back(record);
  }
  // Fifty records and no end record. The fiftieth stands where the end
  // record belongs, so the entries are the first 49.
  scan.state = ArchiveFileState::Damaged;
  scan.entries.resize(kMaxArchiveEntries);
  return scan;
}

}  // namespace sylvane
