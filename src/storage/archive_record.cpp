/*
 * Reads and writes the name block at the start of a record, and builds the names that entries and
 * the end record carry.
 */
#include "storage/archive_record.h"

#include <algorithm>

#include "text/cp437.h"

namespace sylvane {

std::string RecordName(const ArchiveRecord& record) {
  const std::size_t length = std::min<std::size_t>(record[0], kMaxTextLength);
  return std::string(reinterpret_cast<const char*>(record.data()) + 1, length);
}

void SetRecordName(ArchiveRecord& record, std::string_view name) {
  const std::size_t length = std::min(name.size(), kMaxTextLength);
  record[0] = static_cast<std::uint8_t>(length);
  std::copy_n(name.begin(), length, record.begin() + 1);
}

bool IsEndRecord(const ArchiveRecord& record) {
  // A typed "finfich" is stored as "finfich---", ten characters long, so it is not taken for the
  // end record.
  return record[0] == kEndMarker.size() && RecordName(record) == kEndMarker;
}

ArchiveRecord EndRecordFrom(ArchiveRecord record) {
  SetRecordName(record, kEndMarker);
  return record;
}

std::string EntryNameFromTyped(std::string_view typed) {
  std::string name(typed.substr(0, kEntryNameLength));
  // "Ab" becomes "Ab--------"; an empty name becomes ten dashes.
  name.resize(kEntryNameLength, '-');
  return name;
}

}  // namespace sylvane
