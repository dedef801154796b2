/*
 * Writes the result of sampling a family's genotypes in three forms: JSON, French text with
 * tables, and CSV. Each form walks the modes and, within a mode, the persons, using the person's
 * position in the family as the index into the mode's probabilities, errors and risks. Those lists
 * must therefore follow the family's order. A mode that is not possible stays in the output: as
 * nulls in JSON, a sentence in the text, and empty fields in CSV. The CSV header and rows are
 * built by separate functions whose columns must change together.
 */
#include "cli/sampling_output.h"

#include <cstdio>

#include "cli/family_output.h"
#include "cli/output.h"
#include "family/family_json.h"
#include "family/model_check.h"
#include "text/probability_text.h"

namespace sylvane {

namespace {

using family::FamilyPerson;
using family::SampledMode;

// ModelLine takes a plain list of mode numbers, so they are collected here in the order sampled.
std::vector<int> ModesOf(const family::FamilySampling& sampling) {
  std::vector<int> modes;
  for (const SampledMode& m : sampling.modes) modes.push_back(m.mode);
  return modes;
}

// Any value other than Male or Female reads "Inconnu". These words serve the text table; the CSV
// has its own keys.
std::string SexWord(family::Sex sex) {
  return sex == family::Sex::Male ? "Masculin" : sex == family::Sex::Female ? "Féminin" : "Inconnu";
}

std::string PhenotypeWord(family::Phenotype p) {
  return p == family::Phenotype::Normal ? "Normal" : p == family::Phenotype::Affected ? "Atteint" : "Inconnu";
}

// Three decimals below 100, three significant digits from there on, so a huge value stays short:
// 1.0042 gives "1.004" and 12345 gives "1.23e+04".
std::string RHatText(double rHat) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, rHat < 100.0 ? "%.3f" : "%.3g", rHat);
  return buffer;
}

// The line that says what the sampler does not estimate.
constexpr const char* kNotEstimated =
    "Ni vraisemblance ni probabilité a posteriori des modes : l'échantillonneur ne les estime pas ; chaque "
    "probabilité est suivie de son erreur type (±).";

}  // namespace

// The writer is fed in sequence: a key must be followed at once by its value, and every Begin
// needs its End, also when a branch is added.
void WriteSamplingJson(JsonWriter& json, const family::Family& family, const family::Model& model,
                       const family::FamilySampling& sampling) {
  json.BeginObject();
  json.Key("family");
  json.String(family.name);
  json.Key("model");
  json.Value(family::ModelToJson(model));
  // Written for a family in several parts; a reader must take a missing key as a family in one
  // piece.
  if (sampling.parts > 1) {
    json.Key("parts");
    json.Integer(static_cast<std::int64_t>(sampling.parts));
  }
  json.Key("method");
  json.String("gibbs");
  json.Key("seed");
  // Passed as a JSON value, the seed keeps its own integer type, without the cast to std::int64_t
  // that the counts get.
  json.Value(nlohmann::ordered_json(sampling.seed));
  json.Key("chains");
  json.Integer(sampling.chains);
  json.Key("modes");
  json.BeginArray();
  for (const SampledMode& m : sampling.modes) {
    json.BeginObject();
    json.Key("mode");
    json.Integer(m.mode);
    json.Key("name");
    json.String(family::ModeName(m.mode));
    json.Key("possible");
    json.Bool(m.possible);
    json.Key("sweeps");
    // The key is written either way and null stands for a mode without a run, so the objects of
    // all modes have the same keys.
    if (m.possible) {
      json.Integer(static_cast<std::int64_t>(m.sweeps));
    } else {
      json.Null();
    }
    json.Key("blocks");
    if (m.possible) {
      json.Integer(static_cast<std::int64_t>(m.blocks));
    } else {
      json.Null();
    }
    json.Key("rHat");
    if (m.possible) {
      json.Number(m.largestRHat);
    } else {
      json.Null();
    }
    json.Key("converged");
    // A value equal to the limit counts as converged, which matches the text form, where the
    // warning needs a value above it.
    json.Bool(m.possible && m.largestRHat <= family::kLargestAgreeingRHat);
    json.Key("persons");
    json.BeginArray();
    for (std::size_t i = 0; i < family.size(); ++i) {
      const FamilyPerson& p = family.persons[i];
      json.BeginObject();
      WritePersonKeysJson(json, p);
      json.Key("probabilities");
      json.BeginArray();
      // Unlike the CSV, this does not test m.possible first: the lists need an entry for every
      // person even under a mode that is not possible.
      for (const double v : m.probabilities[i]) json.Number(v);
      json.EndArray();
      json.Key("standardError");
      json.BeginArray();
      for (const double v : m.probabilityErrors[i]) json.Number(v);
      json.EndArray();
      // A known phenotype leaves no risk to estimate, so both risk keys are left out for that
      // person.
      if (p.phenotype == family::Phenotype::Unknown) {
        json.Key("affectedRisk");
        json.Number(m.affectedRisk[i]);
        json.Key("affectedRiskStandardError");
        json.Number(m.riskErrors[i]);
      }
      if (p.hypothetical) {
        json.Key("hypothetical");
        json.Bool(true);
      }
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

std::string SamplingText(const std::string& title, const family::Family& family, const family::Model& model,
                         const family::FamilySampling& sampling) {
  const std::vector<int> modes = ModesOf(sampling);
  std::string text = title + "\n" + ModelLine(model, modes, family);
  if (sampling.parts > 1) text += "La famille est en " + std::to_string(sampling.parts) + " parties sans lien entre elles.\n";
  text += "Graine : " + std::to_string(sampling.seed) + " ; " + std::to_string(sampling.chains) + " chaînes\n";
  text += std::string(kNotEstimated) + "\n";
  for (const SampledMode& m : sampling.modes) {
    text += "\n" + family::ModeName(m.mode) + " :\n";
    // noStartFound separates a search that found no starting combination from the case where none
    // agrees with the phenotypes. Either way there is no table, and the loop goes on to the next
    // mode.
    if (!m.possible) {
      text += m.noStartFound ? "non possible : l'échantillonneur n'a trouvé aucune combinaison de génotypes qui "
                               "concorde avec les phénotypes\n"
                             : "non possible : aucune combinaison de génotypes ne concorde avec les phénotypes\n";
      continue;
    }
    text += std::to_string(m.sweeps) + " balayages gardés, " + std::to_string(m.blocks) + " blocs ; R-hat " +
            RHatText(m.largestRHat) + "\n";
    if (m.largestRHat > family::kLargestAgreeingRHat) {
      text += "Attention : les chaînes ne concordent pas (R-hat au-dessus de " + RHatText(family::kLargestAgreeingRHat) +
              ") : les erreurs types sont trop optimistes ; augmenter --samples\n";
    }
    // Seven columns; the rows below must match with three describing cells, three genotypes and
    // one risk.
    TextTable persons({"Personne", "Sexe", "Phénotype", "Génotype 0", "Génotype 1", "Génotype 2", "Risque d'atteinte"});
    for (std::size_t i = 0; i < family.size(); ++i) {
      const FamilyPerson& p = family.persons[i];
      std::string shownId = TerminalText(p.id);
      if (p.hypothetical) shownId.append(" (à venir)");
      std::vector<std::string> row{std::move(shownId), SexWord(p.sex), PhenotypeWord(p.phenotype)};
      for (std::size_t g = 0; g < 3; ++g) {
        // One cell holds the notation, the probability and its standard error. The notation
        // depends on the mode and the sex, so it is given per row and the header just numbers the
        // genotypes.
        row.push_back(FamilyNotation(m.mode, p.sex, static_cast<int>(g)) + " " + FormatProbability(m.probabilities[i][g]) +
                      " ± " + FormatProbability(m.probabilityErrors[i][g]));
      }
      row.push_back(p.phenotype == family::Phenotype::Unknown
                        ? FormatProbability(m.affectedRisk[i]) + " ± " + FormatProbability(m.riskErrors[i])
                        : "-");
      persons.Add(std::move(row));
    }
    text += persons.Render();
  }
  return text;
}

// Names 24 columns, in the order in which WriteSamplingCsv joins head, person fields and tail.
std::string SamplingCsvHeader() {
  return CsvLine({"family", "allele_frequency", "mode", "mode_name", "id", "sex", "phenotype", "possible", "p0", "p1",
                  "p2", "p0_standard_error", "p1_standard_error", "p2_standard_error", "notation0", "notation1",
                  "notation2", "affected_risk", "affected_risk_standard_error", "hypothetical", "seed", "chains",
                  "sweeps", "r_hat"});
}

void WriteSamplingCsv(std::ostream& out, const family::Family& family, const family::Model& model,
                      const family::FamilySampling& sampling) {
  for (const SampledMode& m : sampling.modes) {
    // What is the same for all persons of a mode is built once: head opens a row and tail closes
    // it.
    const std::string head = CsvField(family.name) + "," + FullPrecision(model.alleleFrequency) + "," +
                             std::to_string(m.mode) + "," + CsvField(family::ModeName(m.mode)) + ",";
    // The lone "," leaves sweeps and r_hat empty while keeping the column count: with seed 7 and 4
    // chains, the tail of a mode that is not possible is ",7,4,,".
    const std::string tail = "," + std::to_string(sampling.seed) + "," + std::to_string(sampling.chains) + "," +
                             (m.possible ? std::to_string(m.sweeps) + "," + FullPrecision(m.largestRHat) : ",");
    std::string text;
    for (std::size_t i = 0; i < family.size(); ++i) {
      const FamilyPerson& p = family.persons[i];
      text += head + CsvField(p.id) + "," + FamilySexKey(p.sex) + "," + FamilyPhenotypeKey(p.phenotype) + "," +
              (m.possible ? "true" : "false");
      // The comma is added even when the value is empty, so the later columns do not shift.
      for (std::size_t g = 0; g < 3; ++g) text += "," + (m.possible ? FullPrecision(m.probabilities[i][g]) : "");
      for (std::size_t g = 0; g < 3; ++g) text += "," + (m.possible ? FullPrecision(m.probabilityErrors[i][g]) : "");
      for (int g = 0; g < 3; ++g) text += "," + CsvField(FamilyNotation(m.mode, p.sex, g));
      // Needs both an unknown phenotype and a possible mode; otherwise the two risk fields stay
      // empty.
      const bool risk = p.phenotype == family::Phenotype::Unknown && m.possible;
      text += "," + (risk ? FullPrecision(m.affectedRisk[i]) : "") + "," + (risk ? FullPrecision(m.riskErrors[i]) : "");
      text += p.hypothetical ? ",true" : ",false";
      text += tail + "\n";
      // Rows are handed over once 65536 bytes have gathered, which bounds the memory a large
      // family takes; the write after the loop sends the rest.
      if (text.size() >= (1U << 16)) {
        out << text;
        text.clear();
      }
    }
    out << text;
  }
}

}  // namespace sylvane
