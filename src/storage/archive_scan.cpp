#include "storage/archive_scan.h"

#include <fstream>
#include <system_error>

namespace sylvane {

ArchiveScan ScanArchive(const std::filesystem::path& file) {
  ArchiveScan scan;
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) {
    // status() reports a file that is not there as an error too; only other
    // errors (a path that cannot be searched) make the archive unreadable.
    scan.state = ec && ec != std::errc::no_such_file_or_directory ? ArchiveFileState::Unreadable
                                                                  : ArchiveFileState::Missing;
    return scan;
  }
  if (!std::filesystem::is_regular_file(status)) {
    scan.state = ArchiveFileState::Unreadable;
    return scan;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    scan.state = ArchiveFileState::Unreadable;
    return scan;
  }

  ArchiveRecord record{};
  while (scan.entries.size() < kMaxArchiveRecords) {
    in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size()));
    if (in.gcount() != static_cast<std::streamsize>(record.size())) {
      scan.state = in.bad() ? ArchiveFileState::Unreadable : ArchiveFileState::Damaged;
      return scan;
    }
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
