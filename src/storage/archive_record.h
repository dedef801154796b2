#pragma once
// One record of the archive file "Fcourbes.doc": the 1101-byte stored form
// of a pedigree, a name block (length byte 0..50, then 50 character bytes in
// code page 437) followed by the 1050-byte grid. The archive's entries are
// records 0, 1, ... up to an end record named "finfich".

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sylvane {

inline constexpr std::size_t kArchiveRecordSize = 1101;
inline constexpr std::size_t kArchiveNameBlockSize = 51;
using ArchiveRecord = std::array<std::uint8_t, kArchiveRecordSize>;

// The name of the record that closes the entries.
inline constexpr std::string_view kEndMarker = "finfich";

// Names the system gives entries are this long: cut, or filled with "-".
inline constexpr std::size_t kEntryNameLength = 10;

// The stored name: its length byte, cut to 50, gives how many of the 50
// character bytes count.
std::string RecordName(const ArchiveRecord& record);

// Sets the stored name (cut to 50 characters), leaving the character bytes
// after it as they were, as a name written over an old one in memory does.
void SetRecordName(ArchiveRecord& record, std::string_view name);

// True when the whole name, length included, is "finfich".
bool IsEndRecord(const ArchiveRecord& record);

// The record with the same grid whose name is "finfich": the end record the
// archive writes after its last entry.
ArchiveRecord EndRecordFrom(ArchiveRecord record);

// The name an entry is stored under: the first 10 characters of `typed`,
// filled up with "-" to exactly 10.
std::string EntryNameFromTyped(std::string_view typed);

}  // namespace sylvane
