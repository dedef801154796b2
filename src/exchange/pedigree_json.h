#pragma once
// The pedigree as versioned JSON, for other programs and for reading back:
//
//   {"format": "sylvane-pedigree", "version": 1, "name": "Famille Du",
//    "persons": [{"generation": 1, "slot": 1, "sex": "female",
//                 "phenotype": "normal", "carrierRisk": 50, "married": true,
//                 "marriedIn": true, "childCount": 2, "counters": [0, 0, 0],
//                 "children": 2, "parents": null,
//                 "spouse": {"generation": 1, "slot": 2}}, ...]}
//
// One object per present person, generation by generation, slot by slot.
// Stored fields: generation 1..5, slot 1..10, sex ("male", "female",
// "embryo"), phenotype ("normal", "affected", "unknown"), carrierRisk
// (percent, 0..100), married, marriedIn (the record's `external`), childCount
// (the slots the person's family takes in the next generation, 0..10) and
// counters (the three genotype counters, 0..2^31-1). Derived from the grid,
// for readers that do not know its layout: children (the number of children,
// spouses of married children not counted), parents (the two parents'
// places, or null for the founder couple and persons who married in) and
// spouse (the partner's place, or null). The name is UTF-8 here and code
// page 437 inside the program.
//
// Reading is strict: anything that is not exactly this form (another format
// or version, a missing or unknown key, a value of the wrong type or out of
// range, two persons at one place, a place outside the grid, a derived field
// that disagrees with the grid, a grid that breaks the layout rules, a name
// with a character code page 437 lacks or longer than 50 characters) is
// refused with one French sentence saying what is wrong. The reader never
// throws and never reads outside its arrays, whatever the text.
//
// Slots with no person in the JSON are EmptyPerson after reading, as the
// program writes every slot it makes new; the name block's bytes after the
// name are 0. So a pedigree read back from its own JSON has the same name,
// the same present persons, counters included, and EmptyPerson elsewhere: a
// grid whose empty slots are EmptyPerson comes back byte for byte. (Empty
// slots may hold stale records after deletions; nothing reads them.)

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "pedigree/pedigree.h"

namespace sylvane {

inline constexpr std::string_view kPedigreeFormat = "sylvane-pedigree";
inline constexpr int kPedigreeFormatVersion = 1;

// The JSON form of `pedigree`; keys in the order shown above.
nlohmann::ordered_json PedigreeToJson(const Pedigree& pedigree);

// The same, as text (two-space indentation, a final newline).
std::string PedigreeJsonText(const Pedigree& pedigree);

struct PedigreeJsonRead {
  std::optional<Pedigree> pedigree;  // set when the text was accepted
  std::string error;                 // otherwise what is wrong, in French (UTF-8)
};

// Reads the JSON form back. Accepts nothing but the form above.
PedigreeJsonRead ReadPedigreeJson(std::string_view text);

}  // namespace sylvane
