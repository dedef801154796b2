#pragma once
// Archive records built byte by byte, independently of the pedigree's own
// encoder, so that tests compare the files against the stored layout
// itself: a name block of 51 bytes, then 50 persons of 21 bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "storage/archive_record.h"

namespace sylvane::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kNameBlock = 51;
inline constexpr std::size_t kPerson = 21;

inline std::size_t PersonOffset(int generation, int slot) {
  return kNameBlock + 210 * static_cast<std::size_t>(generation - 1) +
         kPerson * static_cast<std::size_t>(slot - 1);
}

// Writes one person's 21 bytes: sex, phenotype, carrierRisk (16-bit),
// married, external, present, childCount (16-bit), three 32-bit counters.
inline void PutPerson(ArchiveRecord& record, int generation, int slot, std::uint8_t sex,
                      std::uint8_t phenotype, std::int16_t carrierRisk, std::uint8_t married,
                      std::uint8_t external, std::uint8_t present, std::int16_t childCount,
                      std::int32_t count0 = 0, std::int32_t count1 = 0, std::int32_t count2 = 0) {
  std::uint8_t* p = record.data() + PersonOffset(generation, slot);
  auto put16 = [](std::uint8_t* at, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    at[0] = static_cast<std::uint8_t>(u & 0xFF);
    at[1] = static_cast<std::uint8_t>(u >> 8);
  };
  auto put32 = [](std::uint8_t* at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
  };
  p[0] = sex;
  p[1] = phenotype;
  put16(p + 2, carrierRisk);
  p[4] = married;
  p[5] = external;
  p[6] = present;
  put16(p + 7, childCount);
  put32(p + 9, count0);
  put32(p + 13, count1);
  put32(p + 17, count2);
}

// A well-formed pedigree: every slot empty (sex 2, phenotype 2, the rest 0),
// the founder couple in generation 1 with carrier risk `tag` and counters
// tag, 2 tag, 3 tag on the founder, and `children` unmarried children in
// generation 2. The name block holds the name, then `filler` bytes.
inline ArchiveRecord HandRecord(const std::string& name, int tag, int children = 0,
                                std::uint8_t filler = 0) {
  ArchiveRecord record{};
  record[0] = static_cast<std::uint8_t>(name.size());
  for (std::size_t i = 0; i < 50; ++i) {
    record[1 + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : filler;
  }
  for (int g = 1; g <= 5; ++g) {
    for (int s = 1; s <= 10; ++s) PutPerson(record, g, s, 2, 2, 0, 0, 0, 0, 0);
  }
  PutPerson(record, 1, 1, 1, 0, static_cast<std::int16_t>(tag), 1, 1, 1,
            static_cast<std::int16_t>(children), tag, 2 * tag, 3 * tag);
  PutPerson(record, 1, 2, 0, 0, static_cast<std::int16_t>(tag), 1, 1, 1, 0);
  for (int s = 1; s <= children; ++s) {
    PutPerson(record, 2, s, static_cast<std::uint8_t>(s % 2), 1, 0, 0, 0, 1, 0);
  }
  return record;
}

// The same record with its name block's first 8 bytes set to "finfich",
// the rest of the block as it was.
inline ArchiveRecord HandEnd(ArchiveRecord record) {
  const std::string marker = "finfich";
  record[0] = 7;
  for (std::size_t i = 0; i < marker.size(); ++i) {
    record[1 + i] = static_cast<std::uint8_t>(marker[i]);
  }
  return record;
}

inline Bytes Concat(const std::vector<ArchiveRecord>& records) {
  Bytes bytes;
  for (const ArchiveRecord& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  return bytes;
}

}  // namespace sylvane::testing
