/*
 * Pins down the 21-byte stored form of one person, the template records and the display labels.
 * Byte arrays are written out by hand and compared with the encoder, so a change of field order,
 * width or byte order fails here. The labels are checked both as raw code page 437 bytes and after
 * conversion to UTF-8.
 */
#include "pedigree/person.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace sylvane {
namespace {

TEST(PersonBytes, FieldsLieAtTheirOffsetsLittleEndian) {
  Person p;
  p.sex = 1;
  p.phenotype = 2;
  p.carrierRisk = -2;  // 0xFFFE
  p.married = true;
  p.external = false;
  p.present = true;
  p.childCount = 0x0304;
  p.genotypeCount = {0x0A0B0C0D, -1, 0x7FFFFFFF};
  // Multi-byte fields go low byte first: childCount 0x0304 is stored as 04 03, and the three
  // genotype counts start at bytes 9, 13 and 17.
  const PersonBytes expected = {1,    2,    0xFE, 0xFF, 1,    0,    1,    0x04, 0x03, 0x0D, 0x0C,
                                0x0B, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(ToBytes(p), expected);
  EXPECT_EQ(DecodePerson(expected), p);
}

TEST(PersonBytes, AnyNonZeroFlagReadsTrueAndIsWrittenAsOne) {
  PersonBytes bytes{};
  bytes[4] = 0x80;
  bytes[5] = 2;
  bytes[6] = 0xFF;
  const Person p = DecodePerson(bytes);
  EXPECT_TRUE(p.married);
  EXPECT_TRUE(p.external);
  EXPECT_TRUE(p.present);
  const PersonBytes written = ToBytes(p);
  EXPECT_EQ(written[4], 1);
  EXPECT_EQ(written[5], 1);
  EXPECT_EQ(written[6], 1);
}

TEST(PersonConstants, MatchTheirStoredForms) {
  // An empty person is not an all-zero record: sex and phenotype are both 2.
  const PersonBytes empty = {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const PersonBytes founder = {1, 0, 50, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const PersonBytes spouse = {0, 0, 50, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ToBytes(EmptyPerson), empty);
  EXPECT_EQ(ToBytes(FounderTemplate), founder);
  EXPECT_EQ(ToBytes(FounderSpouseTemplate), spouse);
}

TEST(PersonLabels, AreTheProgramsTextsInCodePage437) {
  // A hex escape takes in all hex digits that follow it. It ends here because 'm' is not one; a
  // letter from a to f would need a split literal.
  EXPECT_EQ(SexLabels[1], "F\x82minin");
  EXPECT_EQ(SexLabels[2], "Embryon");
  EXPECT_EQ(PhenotypeLabels[1], "Atteint");
  EXPECT_EQ(MaritalLabels[0], "C\x82libataire");
  EXPECT_EQ(MaritalLabels[1], "Mari\x82");
  EXPECT_EQ(PresenceLabels[0], "Supprim\x82");
  EXPECT_EQ(YesNoText(true), "Oui");
  EXPECT_EQ(YesNoText(false), "Non");
}

TEST(PersonLabels, EveryLabelConvertsWhole) {
  const std::vector<std::pair<const std::string*, const char*>> labels = {
      {&SexLabels[0], "Masculin"},     {&SexLabels[1], "Féminin"},      {&SexLabels[2], "Embryon"},
      {&PhenotypeLabels[0], "Normal"}, {&PhenotypeLabels[1], "Atteint"}, {&PhenotypeLabels[2], "Inconnu"},
      {&MaritalLabels[0], "Célibataire"}, {&MaritalLabels[1], "Marié"},  {&PresenceLabels[0], "Supprimé"},
      {&PresenceLabels[1], "Existe"},
  };
  for (const auto& [label, utf8] : labels) EXPECT_EQ(Utf8FromCp437(*label), utf8);
}

TEST(PersonLabels, ValuesOfDamagedRecordsStayInsideTheTable) {
  EXPECT_EQ(LabelFor(SexLabels, 1), "F\x82minin");
  // Indexes are clamped to the nearest end of the table: 200 gives the last label, -3 the first.
  EXPECT_EQ(LabelFor(SexLabels, 200), "Embryon");
  EXPECT_EQ(LabelFor(MaritalLabels, -3), "C\x82libataire");
}

}  // namespace
}  // namespace sylvane
