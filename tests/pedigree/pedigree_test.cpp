/*
 * Checks the byte form of a pedigree record and the functions that create, name and query one.
 * Encoding and decoding are tested against each other and also against hand-placed bytes, so a
 * mistake made alike in both directions still shows. A record is a 51-byte name block, one length
 * byte and 50 characters, followed by 50 persons of 21 bytes, generation by generation. The tests
 * share no state: each builds its own grid or pedigree.
 */
#include "pedigree/pedigree.h"

#include <gtest/gtest.h>

#include <random>

namespace sylvane {
namespace {

TEST(GridBytes, PersonAtGenerationAndSlotLiesAtItsOffset) {
  PedigreeGrid grid;
  // A person starts at ((generation - 1) * 10 + slot - 1) * 21: (3,4) is person 23 counted from
  // zero, at byte 483, and (5,10) is person 49, at byte 1029.
  const struct {
    int generation, slot;
    std::size_t offset;
  } cases[] = {{1, 1, 0}, {1, 2, 21}, {2, 1, 210}, {3, 4, 483}, {5, 10, 1029}};
  for (const auto& c : cases) {
    // Starting again from a zeroed grid keeps the previous case's marks out of the comparison.
    grid = PedigreeGrid{};
    grid.At(c.generation, c.slot).sex = 0x5A;
    grid.At(c.generation, c.slot).genotypeCount[2] = 0x11223344;
    const GridBytes bytes = ToBytes(grid);
    for (std::size_t i = 0; i < kGridBytes; ++i) {
      std::uint8_t expected = 0;
      if (i == c.offset) expected = 0x5A;
      // genotypeCount[2] fills the record's last four bytes, low byte first: 0x44, 0x33, 0x22,
      // 0x11.
      if (i >= c.offset + 17 && i < c.offset + 21) expected = 0x44 - 0x11 * (i - c.offset - 17);
      ASSERT_EQ(bytes[i], expected) << c.generation << "," << c.slot << " byte " << i;
    }
    EXPECT_EQ(DecodeGrid(bytes), grid);
  }
}

TEST(PedigreeBytes, NameBlockThenGridAndLastPersonEndsTheBlock) {
  static_assert(kPedigreeBytes == 1101);
  PedigreeBytes bytes{};
  bytes[0] = 3;
  bytes[1] = 'A';
  bytes[2] = 'b';
  bytes[3] = 'c';
  bytes[4] = 'Z';  // past the length: kept, not part of the name
  bytes[51 + 1] = 1;                 // (1,1) phenotype
  bytes[51 + 1029 + 6] = 1;          // (5,10) present
  bytes[1100] = 0x80;                // (5,10) high byte of genotypeCount 2
  const Pedigree p = DecodePedigree(bytes);
  EXPECT_EQ(p.Name(), "Abc");
  EXPECT_EQ(p.grid.At(1, 1).phenotype, 1);
  EXPECT_TRUE(p.grid.At(5, 10).present);
  EXPECT_EQ(p.grid.At(5, 10).genotypeCount[2], static_cast<std::int32_t>(0x80000000u));
  EXPECT_EQ(ToBytes(p), bytes);
}

TEST(PedigreeBytes, AnyRecordWithCanonicalFlagsIsWrittenBackByteForByte) {
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    PedigreeBytes bytes;
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    // Flags are decoded to bool and written as 0 or 1, so a random flag byte such as 0x80 would
    // not come back unchanged. Masking to the low bit leaves just the values that survive the
    // round trip.
    for (std::size_t person = 0; person < 50; ++person) {
      for (std::size_t flag = 4; flag <= 6; ++flag) bytes[51 + 21 * person + flag] &= 1;
    }
    EXPECT_EQ(ToBytes(DecodePedigree(bytes)), bytes);
  }
}

TEST(PedigreeName, LengthAboveFiftyReadsAsFifty) {
  Pedigree p;
  p.nameBlock.fill('x');
  p.nameBlock[0] = 200;
  EXPECT_EQ(p.Name(), std::string(50, 'x'));
}

TEST(PedigreeName, SettingWritesLengthAndCharactersAndKeepsLaterBytes) {
  Pedigree p;
  p.SetName("Durand");
  p.SetName("Li");
  EXPECT_EQ(p.Name(), "Li");
  EXPECT_EQ(p.nameBlock[0], 2);
  EXPECT_EQ(p.nameBlock[3], 'r');  // left over from "Durand", like a memory image
  p.SetName(std::string(60, 'q'));
  EXPECT_EQ(p.nameBlock[0], 50);
  EXPECT_EQ(p.Name(), std::string(50, 'q'));
}

TEST(NewPedigree, HoldsOnlyTheFounderCoupleAndIsNamedSansNom) {
  Pedigree p;
  // Dirty a slot first, so the test fails if NewPedigree merely writes the couple over an old
  // grid.
  p.grid.At(3, 3).present = true;
  p.grid.At(3, 3).genotypeCount[1] = 9;
  NewPedigree(p);
  EXPECT_EQ(p.Name(), "Sans nom");
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      if (g == 1 && s <= 2) continue;
      EXPECT_EQ(p.grid.At(g, s), EmptyPerson) << g << "," << s;
    }
  }
  const Person& founder = p.grid.At(1, 1);
  const Person& spouse = p.grid.At(1, 2);
  EXPECT_EQ(founder, FounderTemplate);
  EXPECT_EQ(spouse, FounderSpouseTemplate);
  EXPECT_EQ(founder.sex, 1);
  EXPECT_EQ(spouse.sex, 0);
  for (const Person* q : {&founder, &spouse}) {
    EXPECT_TRUE(q->present && q->married && q->external);
    EXPECT_EQ(q->phenotype, 0);
    EXPECT_EQ(q->carrierRisk, 50);
  }
  EXPECT_FALSE(GridIsEmpty(p.grid));
}

TEST(FetchPerson, OutsideTheGridReturnsFalseAndLeavesTheRecord) {
  Pedigree p;
  NewPedigree(p);
  // The marker differs from the stored records in its numbers, so even a partial write to the
  // output would show.
  const Person marker{7, 7, 7, true, true, true, 7, {7, 7, 7}};
  for (auto [g, s] : {std::pair{0, 1}, {6, 1}, {1, 0}, {1, 11}, {-32768, 5}}) {
    Person out = marker;
    EXPECT_FALSE(FetchPerson(p.grid, g, s, out)) << g << "," << s;
    EXPECT_EQ(out, marker);
  }
}

TEST(FetchPerson, CopiesPresentAndAbsentRecords) {
  Pedigree p;
  NewPedigree(p);
  // False has two meanings here: outside the grid the output is untouched, but for an absent
  // person inside it the stored fields are still copied.
  p.grid.At(2, 4).carrierRisk = 33;  // a deleted record keeps its fields
  Person out;
  EXPECT_TRUE(FetchPerson(p.grid, 1, 2, out));
  EXPECT_EQ(out, FounderSpouseTemplate);
  EXPECT_FALSE(FetchPerson(p.grid, 2, 4, out));
  EXPECT_EQ(out.carrierRisk, 33);
}

TEST(GridIsEmpty, LooksAtEverySlot) {
  PedigreeGrid grid;
  grid.persons.fill(EmptyPerson);
  EXPECT_TRUE(GridIsEmpty(grid));
  // The last slot is the one a scan with a bound one too low would miss.
  grid.At(5, 10).present = true;
  EXPECT_FALSE(GridIsEmpty(grid));
}

}  // namespace
}  // namespace sylvane
