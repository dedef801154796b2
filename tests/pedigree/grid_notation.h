#pragma once
// A compact way to write whole pedigree grids in the pedigree tests, and to
// print them when two grids differ.
//
// Generations are separated by '|', persons by blanks, slot 1 first; slots
// after the last person hold EmptyPerson, and '.' is an empty slot written
// out. A person is a kind letter, an optional sex letter (m, f, e), an
// optional childCount, an optional phenotype ("p1") and carrierRisk ("r30"),
// and an optional "#name" of up to 4 characters, kept
// in the first genotype counter so that a person who moves can be told apart
// from another.
//
//   F  the founder (FounderTemplate)       W  the founder's spouse
//   B  a married blood relative            b  an unmarried blood relative
//   S  a married-in spouse                 (these three are normal, risk 0;
//                                           B and b male, S female)
//   n  a new blood relative as made by InsertSlot (an embryo of unknown
//      phenotype, unmarried); N  the same, married
//   s  a new spouse (EmptyPerson made present and married-in; male)
//   f  a new founder (EmptyPerson made the founder: female, married,
//      married-in, present)
//
// For example "F5#F W" is a founder couple with 5 slots of children, and
// "Bf2p1#P" a married blood relative, female, affected, with 2.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "pedigree/pedigree.h"

namespace sylvane::test {

inline std::int32_t NameTag(std::string_view name) {
  std::uint32_t tag = 0;
  for (std::size_t i = 0; i < name.size() && i < 4; ++i) {
    tag |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) << (8 * i);
  }
  return static_cast<std::int32_t>(tag);
}

inline std::string TagName(std::int32_t tag) {
  std::string name;
  auto bits = static_cast<std::uint32_t>(tag);
  for (int i = 0; i < 4 && (bits >> (8 * i)) != 0; ++i) {
    name += static_cast<char>((bits >> (8 * i)) & 0xff);
  }
  return name;
}

inline Person PersonFromToken(std::string_view token) {
  Person person{};
  std::size_t i = 1;
  switch (token[0]) {
    case 'F':
      person = FounderTemplate;
      break;
    case 'W':
      person = FounderSpouseTemplate;
      break;
    case 'B':
      person = Person{0, 0, 0, true, false, true, 0, {}};
      break;
    case 'b':
      person = Person{0, 0, 0, false, false, true, 0, {}};
      break;
    case 'S':
      person = Person{1, 0, 0, false, true, true, 0, {}};
      break;
    case 'n':
    case 'N':
      person = EmptyPerson;
      person.present = true;
      person.married = token[0] == 'N';
      break;
    case 'f':
      person = EmptyPerson;
      person.sex = 1;
      person.present = true;
      person.married = true;
      person.external = true;
      break;
    case 's':
      person = EmptyPerson;
      person.sex = 0;
      person.present = true;
      person.external = true;
      break;
    default:
      ADD_FAILURE() << "unknown person kind in \"" << token << "\"";
      return person;
  }
  if (i < token.size() && (token[i] == 'm' || token[i] == 'f' || token[i] == 'e')) {
    person.sex = token[i] == 'm' ? 0 : token[i] == 'f' ? 1 : 2;
    ++i;
  }
  int count = 0;
  bool counted = false;
  while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
    count = count * 10 + (token[i] - '0');
    counted = true;
    ++i;
  }
  if (counted) person.childCount = static_cast<std::int16_t>(count);
  while (i + 1 < token.size() && (token[i] == 'p' || token[i] == 'r')) {
    const char field = token[i++];
    int value = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
      value = value * 10 + (token[i++] - '0');
    }
    if (field == 'p') person.phenotype = static_cast<std::uint8_t>(value);
    if (field == 'r') person.carrierRisk = static_cast<std::int16_t>(value);
  }
  if (i < token.size() && token[i] == '#') {
    person.genotypeCount[0] = NameTag(token.substr(i + 1));
    i = token.size();
  }
  if (i != token.size()) ADD_FAILURE() << "bad person \"" << token << "\"";
  return person;
}

// The grid written in the notation above.
inline PedigreeGrid GridFrom(std::string_view text) {
  PedigreeGrid grid;
  for (Person& person : grid.persons) person = EmptyPerson;
  int generation = 1;
  int slot = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ') {
      ++i;
    } else if (c == '|') {
      ++generation;
      slot = 1;
      ++i;
    } else {
      std::size_t end = text.find_first_of(" |", i);
      if (end == std::string_view::npos) end = text.size();
      std::string_view token = text.substr(i, end - i);
      if (!PedigreeGrid::Contains(generation, slot)) {
        ADD_FAILURE() << "too many persons in \"" << text << "\"";
        return grid;
      }
      if (token != ".") grid.At(generation, slot) = PersonFromToken(token);
      ++slot;
      i = end;
    }
  }
  return grid;
}

// One present person, every field spelled out.
inline std::string DescribePerson(const Person& p) {
  std::ostringstream out;
  out << (p.external ? "in" : "blood") << (p.married ? " married" : "") << " sex " << int{p.sex}
      << " ph " << int{p.phenotype} << " risk " << p.carrierRisk << " children " << p.childCount;
  if (p.genotypeCount[1] != 0 || p.genotypeCount[2] != 0) {
    out << " counts " << p.genotypeCount[1] << "," << p.genotypeCount[2];
  }
  if (p.genotypeCount[0] != 0) out << " #" << TagName(p.genotypeCount[0]);
  return out.str();
}

inline std::string DescribeGrid(const PedigreeGrid& grid) {
  std::ostringstream out;
  for (int g = 1; g <= kGenerations; ++g) {
    out << "  generation " << g << ":";
    bool any = false;
    for (int s = 1; s <= kSlots; ++s) {
      if (!grid.At(g, s).present) continue;
      out << "\n    " << s << ": " << DescribePerson(grid.At(g, s));
      any = true;
    }
    out << (any ? "\n" : " -\n");
  }
  return out.str();
}

// Grids that agree on which slots are present and on every field of every
// present person. What empty slots hold is not compared: it does not count.
inline ::testing::AssertionResult SameLayout(const PedigreeGrid& actual,
                                             const PedigreeGrid& expected) {
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      const Person& a = actual.At(g, s);
      const Person& e = expected.At(g, s);
      if (a.present != e.present || (a.present && !(a == e))) {
        return ::testing::AssertionFailure()
               << "first difference at (" << g << ", " << s << ")\nactual:\n"
               << DescribeGrid(actual) << "expected:\n"
               << DescribeGrid(expected);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace sylvane::test
