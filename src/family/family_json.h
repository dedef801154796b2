#pragma once
// One family with its model as versioned JSON, written and read back
// exactly:
//
//   {"format": "sylvane-family", "version": 1, "family": "Dupont",
//    "model": {"alleleFrequency": 0.01,
//              "penetrance": {"ar": {"1": [0, 0, 1]}, "ad": {"1": [0, 1, 1]},
//                             "xlr": {"1": {"female": [0, 0, 1], "male": [0, 1]}},
//                             "xld": {"1": {"female": [0, 1, 1], "male": [0, 1]}}}},
//    "persons": [{"id": "II-1", "sex": "female", "father": "I-1",
//                 "mother": "I-2", "phenotype": "affected",
//                 "liabilityClass": 1, "proband": true, "deceased": false}, ...]}
//
// A person may also hold "partner" (the identifier of a partner it has no
// child with), "prior" (a founder's own genotype prior, three probabilities
// for each of "ar", "ad", "xlr", "xld"), "tests" ([{"result": "positive" or
// "negative", "sensitivity": s, "specificity": s}]), "genotype" (0, 1 or 2
// copies, known) and "hypothetical" (true for a future child). Sex is
// "male", "female" or "unknown"; phenotype "normal", "affected" or
// "unknown"; father and mother are identifiers or null, both or neither.
//
// Reading takes what a hand writes too: besides "id" and "sex" every key of
// a person may be left out (no parent, phenotype unknown, class 1, no
// marks), and so may "model", any mode of its penetrance and "family". A key
// the form does not know, a value of the wrong type or out of range is
// refused with one French sentence naming the line; so is a family that
// fails CheckFamily.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "family/family.h"
#include "family/family_file.h"
#include "family/model.h"

namespace sylvane::family {

inline constexpr std::string_view kFamilyFormat = "sylvane-family";
// Version 1: the allele frequency and the penetrance. Version 2 adds to
// the model the mutation rate and the fitness ("mutationRate", "fitness").
// Version 3 adds twins and adoption: the family's "twins", [{"members":
// [ID, ID, ...], "zygosity": "monozygotic", "dizygotic" or "unknown"}], and
// a person's "adopted", "in" or "out", "birth" ("born", "pregnancy",
// "stillbirth" or "miscarriage"), "age" (years, 0 to 150), "year" (of
// birth, 1 to 9999) and "count" (a symbol standing for 2 to 999 siblings of
// the same sex and phenotype, or "n" for an unknown number). A family is written in the lowest
// version that holds it, so that what was written before is written the
// same; all three are read, each with only its own keys.
inline constexpr int kFamilyFormatVersion = 3;

// The version a family and its model need: 3 with twins, adoption, a birth
// other than "born", an age or a year, else
// as the model needs (ModelFormatVersion).
int FamilyFormatVersion(const Family& family, const Model& model);

// The version a model needs: 1, or 2 for new mutations.
int ModelFormatVersion(const Model& model);

// The model as the form (and the companion's output) writes it: the keys of
// version 2 only where they are given.
nlohmann::ordered_json ModelToJson(const Model& model);

nlohmann::ordered_json FamilyToJson(const Family& family, const Model& model);

// The same as text (two-space indentation, a final newline).
std::string FamilyJsonText(const Family& family, const Model& model);

// One family, with its model, when the text is the form.
FamilyFileRead ReadFamilyJson(std::string_view text);

// The "format" of a JSON object's top level, read without parsing the rest
// (so a grid's pedigree form can be told from a family's); empty when the
// text has none.
std::string JsonFormatOf(std::string_view text);

}  // namespace sylvane::family
