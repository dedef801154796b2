/*
 * Converts persons, grids and whole pedigrees to and from fixed-size byte blocks, each level
 * building on the one below, and sets up or queries a grid. The fixed-extent spans settle the
 * block sizes at compile time, so no conversion has a length to check.
 */
#include "pedigree/pedigree.h"

#include <algorithm>

namespace sylvane {

void EncodeGrid(const PedigreeGrid& grid, std::span<std::uint8_t, kGridBytes> out) {
  for (std::size_t i = 0; i < grid.persons.size(); ++i) {
    EncodePerson(grid.persons[i], std::span<std::uint8_t, kPersonBytes>(out.data() + i * kPersonBytes, kPersonBytes));
  }
}

PedigreeGrid DecodeGrid(std::span<const std::uint8_t, kGridBytes> in) {
  PedigreeGrid grid;
  for (std::size_t i = 0; i < grid.persons.size(); ++i) {
    grid.persons[i] =
        DecodePerson(std::span<const std::uint8_t, kPersonBytes>(in.data() + i * kPersonBytes, kPersonBytes));
  }
  return grid;
}

GridBytes ToBytes(const PedigreeGrid& grid) {
  GridBytes bytes{};
  EncodeGrid(grid, bytes);
  return bytes;
}

std::string Pedigree::Name() const {
  // The length byte may come from a stored record, so it is capped to keep the read inside the
  // block.
  const std::size_t length = std::min<std::size_t>(nameBlock[0], kMaxTextLength);
  return std::string(reinterpret_cast<const char*>(nameBlock.data() + 1), length);
}

void Pedigree::SetName(std::string_view cp437) {
  const std::size_t length = std::min(cp437.size(), kMaxTextLength);
  nameBlock[0] = static_cast<std::uint8_t>(length);
  // Bytes past the new length keep their old content, so equal names can still have different
  // blocks, and comparing two pedigrees sees that.
  for (std::size_t i = 0; i < length; ++i) nameBlock[1 + i] = static_cast<std::uint8_t>(cp437[i]);
}

void EncodePedigree(const Pedigree& pedigree, std::span<std::uint8_t, kPedigreeBytes> out) {
  std::copy(pedigree.nameBlock.begin(), pedigree.nameBlock.end(), out.begin());
  EncodeGrid(pedigree.grid, out.subspan<kNameBytes, kGridBytes>());
}

Pedigree DecodePedigree(std::span<const std::uint8_t, kPedigreeBytes> in) {
  Pedigree pedigree;
  std::copy(in.begin(), in.begin() + kNameBytes, pedigree.nameBlock.begin());
  pedigree.grid = DecodeGrid(in.subspan<kNameBytes, kGridBytes>());
  return pedigree;
}

PedigreeBytes ToBytes(const Pedigree& pedigree) {
  PedigreeBytes bytes{};
  EncodePedigree(pedigree, bytes);
  return bytes;
}

void NewPedigree(Pedigree& pedigree) {
  // Clears every slot first; filling after the templates would wipe out the founder couple.
  pedigree.grid.persons.fill(EmptyPerson);
  pedigree.grid.At(1, 1) = FounderTemplate;
  pedigree.grid.At(1, 2) = FounderSpouseTemplate;
  pedigree.SetName("Sans nom");
}

bool FetchPerson(const PedigreeGrid& grid, int generation, int slot, Person& person) {
  if (!PedigreeGrid::Contains(generation, slot)) return false;
  // An empty slot is copied out too, so a false result does not mean that `person` is unchanged.
  person = grid.At(generation, slot);
  return person.present;
}

bool GridIsEmpty(const PedigreeGrid& grid) {
  // Looks only at the present flags, so leftovers in empty slots do not count.
  return std::none_of(grid.persons.begin(), grid.persons.end(), [](const Person& p) { return p.present; });
}

}  // namespace sylvane
