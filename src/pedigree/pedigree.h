#pragma once
// The pedigree: a name and a grid of 5 generations by 10 slots of persons,
// with their stored forms of 1050 and 1101 bytes.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pedigree/person.h"

namespace sylvane {

inline constexpr int kGenerations = 5;
inline constexpr int kSlots = 10;

// Persons addressed by (generation 1..5, slot 1..10).
struct PedigreeGrid {
  // Generation by generation, slot by slot: (g, s) is entry 10 (g - 1) + s - 1.
  std::array<Person, kGenerations * kSlots> persons{};

  static constexpr bool Contains(int generation, int slot) {
    return generation >= 1 && generation <= kGenerations && slot >= 1 && slot <= kSlots;
  }
  Person& At(int generation, int slot) {
    assert(Contains(generation, slot));
    return persons[static_cast<std::size_t>((generation - 1) * kSlots + slot - 1)];
  }
  const Person& At(int generation, int slot) const {
    assert(Contains(generation, slot));
    return persons[static_cast<std::size_t>((generation - 1) * kSlots + slot - 1)];
  }

  bool operator==(const PedigreeGrid&) const = default;
};

// The person at (g, s) lies at byte 210 (g - 1) + 21 (s - 1).
inline constexpr std::size_t kGridBytes = kPersonBytes * kGenerations * kSlots;
using GridBytes = std::array<std::uint8_t, kGridBytes>;

void EncodeGrid(const PedigreeGrid& grid, std::span<std::uint8_t, kGridBytes> out);
PedigreeGrid DecodeGrid(std::span<const std::uint8_t, kGridBytes> in);
GridBytes ToBytes(const PedigreeGrid& grid);

// The name's stored block: a length byte and 50 code-page-437 characters.
inline constexpr std::size_t kNameBytes = 1 + kMaxTextLength;

struct Pedigree {
  // Kept as stored, so that a record read from a file is written back byte
  // for byte, characters past the length included.
  std::array<std::uint8_t, kNameBytes> nameBlock{};
  PedigreeGrid grid;

  // The name as code-page-437 text; a length byte above 50 reads as 50.
  std::string Name() const;
  // Writes the length and the characters of `cp437` (cut to 50) and leaves
  // the later bytes of the block as they were.
  void SetName(std::string_view cp437);

  bool operator==(const Pedigree&) const = default;
};

// Name block at 0..50, grid at 51..1100.
inline constexpr std::size_t kPedigreeBytes = kNameBytes + kGridBytes;
using PedigreeBytes = std::array<std::uint8_t, kPedigreeBytes>;

void EncodePedigree(const Pedigree& pedigree, std::span<std::uint8_t, kPedigreeBytes> out);
Pedigree DecodePedigree(std::span<const std::uint8_t, kPedigreeBytes> in);
PedigreeBytes ToBytes(const Pedigree& pedigree);

// Makes `pedigree` the new pedigree "Sans nom": every slot EmptyPerson, the
// founder couple at (1, 1) and (1, 2).
void NewPedigree(Pedigree& pedigree);

// Copies the person at (generation, slot) into `person` and returns its
// `present` flag; outside the grid returns false and leaves `person` as it was.
bool FetchPerson(const PedigreeGrid& grid, int generation, int slot, Person& person);

// True when no slot of the grid is present.
bool GridIsEmpty(const PedigreeGrid& grid);

}  // namespace sylvane
