/*
 * Converts a Person to and from its fixed 21-byte record and supplies the yes/no display text.
 * Encoding and decoding go through paired byte-wise integer helpers, so the result depends on
 * neither the host's byte order nor struct padding. The two directions must use the same offsets.
 */
#include "pedigree/person.h"

namespace sylvane {

namespace {

void PutInt16(std::uint8_t* at, std::int16_t value) {
  // Unsigned bits make the split well defined for negatives: -2 becomes 0xFFFE, stored as FE FF.
  const auto bits = static_cast<std::uint16_t>(value);
  at[0] = static_cast<std::uint8_t>(bits & 0xFF);
  at[1] = static_cast<std::uint8_t>(bits >> 8);
}

void PutInt32(std::uint8_t* at, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF);
}

std::int16_t GetInt16(const std::uint8_t* at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

std::int32_t GetInt32(const std::uint8_t* at) {
  std::uint32_t bits = 0;
  // Widened before shifting, since a byte of 0x80 or more moved up 24 places would not fit a
  // signed int.
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

void EncodePerson(const Person& person, std::span<std::uint8_t, kPersonBytes> out) {
  std::uint8_t* b = out.data();
  b[0] = person.sex;
  b[1] = person.phenotype;
  PutInt16(b + 2, person.carrierRisk);
  b[4] = person.married ? 1 : 0;
  b[5] = person.external ? 1 : 0;
  b[6] = person.present ? 1 : 0;
  PutInt16(b + 7, person.childCount);
  // The last count starts at 9 + 4 * 2 = 17 and ends at byte 20, filling the record.
  for (int k = 0; k < 3; ++k) PutInt32(b + 9 + 4 * k, person.genotypeCount[k]);
}

Person DecodePerson(std::span<const std::uint8_t, kPersonBytes> in) {
  const std::uint8_t* b = in.data();
  Person person;
  person.sex = b[0];
  // Codes are taken unchecked, so values above 2 survive decoding; LabelFor copes with them.
  person.phenotype = b[1];
  person.carrierRisk = GetInt16(b + 2);
  person.married = b[4] != 0;
  person.external = b[5] != 0;
  person.present = b[6] != 0;
  person.childCount = GetInt16(b + 7);
  for (int k = 0; k < 3; ++k) person.genotypeCount[k] = GetInt32(b + 9 + 4 * k);
  return person;
}

PersonBytes ToBytes(const Person& person) {
  PersonBytes bytes{};
  EncodePerson(person, bytes);
  return bytes;
}

const std::string& YesNoText(bool flag) {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const std::string yes = "Oui"_cp;
  static const std::string no = "Non"_cp;
  return flag ? yes : no;
}

}  // namespace sylvane
