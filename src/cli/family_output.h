#pragma once
// The results of a family calculation as the companion writes them: text
// for people (persons by identifier), CSV, and JSON in the shape other
// programs rely on:
//
//   {"family": ID, "model": {"alleleFrequency": Q, "penetrance": {...}},
//    "modes": [{"mode": m, "name": ..., "possible": bool, "likelihood": x,
//               "log10Likelihood": x or null, "posterior": x,
//               "persons": [{"id": ..., "sex": "male"|"female"|"unknown",
//                            "phenotype": "normal"|"affected"|"unknown",
//                            "probabilities": [p0, p1, p2],
//                            "affectedRisk": x (unknown phenotype only),
//                            "hypothetical": true (a future child only)}]}],
//    "suggested": m or null}
//
// with "parts": N after "model" for a family in N > 1 unconnected parts.
//
// one such object per family in {"file": F, "families": [...]}. The
// probabilities are all 0 under a mode that is not possible; "suggested" is
// null when no mode is. The penetrance holds, per mode key (ar, ad, xlr,
// xld), each liability class's values ([F0, F1, F2], or {"female": [...],
// "male": [M0, M1]} for the X-linked modes).

#include <ostream>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/json_writer.h"
#include "family/calculation.h"
#include "family/family.h"
#include "family/model.h"

namespace sylvane {

// The words of the machine-readable forms.
const char* FamilySexKey(family::Sex sex);
const char* FamilyPhenotypeKey(family::Phenotype phenotype);

// The notation of `copies` for a person of `sex` under `mode` ("a/N", "a/Y").
std::string FamilyNotation(int mode, family::Sex sex, int copies);

// One family's object of the JSON above, written person by person.
// A person's "id", "sex" and "phenotype" keys, the start of each person's
// object in the results of the exact calculation and of the sampler.
void WritePersonKeysJson(JsonWriter& json, const family::FamilyPerson& person);

void WriteFamilyResultJson(JsonWriter& json, const family::Family& family, const family::Model& model,
                           const family::FamilyCalculation& calculation);

// The model as one line for people: "Modèle : fréquence de l'allèle 0.01 ;
// pénétrance (classe 1) autosomal récessif 0, 0, 1 ; ...", for the modes
// computed, every class; then, when the family holds any, the evidence and
// the future children ("prise en compte : test négatif de W ... ; enfant à
// venir S+W").
std::string ModelLine(const family::Model& model, std::span<const int> modes, const family::Family& family);

// For a family in more than one part, the line that says so; empty otherwise.
std::string PartsLine(std::size_t parts);

// The text of one family's results, headed by `title` (its name and where it
// comes from): the model line, the table of the modes, the mode "suggère"
// would name ("aucun mode compatible" when none), and each mode's persons,
// a future child marked "(à venir)".
std::string FamilyResultText(const std::string& title, const family::Family& family, const family::Model& model,
                             const family::FamilyCalculation& calculation);

// The CSV header and one family's rows (one per mode and person), ending
// with the risk of being affected (empty for an observed phenotype, as the
// probabilities are under a mode not possible) and whether the person is a
// future child.
std::string FamilyCsvHeader();
void WriteFamilyResultCsv(std::ostream& out, const family::Family& family, const family::Model& model,
                          const family::FamilyCalculation& calculation);

// A message from a file or the calculation as one line for a terminal:
// control characters and bytes that are no well-formed UTF-8 shown as '?'.
std::string TerminalText(std::string text);

}  // namespace sylvane
