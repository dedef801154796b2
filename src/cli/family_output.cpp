/*
 * Turns the calculation of one family into text for the terminal, JSON and CSV. The three writers
 * walk the same data: the modes in order, and for each mode the persons in the family's order,
 * with results matched to persons and posteriors to modes by index alone. The family passed in
 * must therefore be the very one that was calculated, in the same order. A mode that is not
 * possible still appears in each form, with zeros, nulls, empty fields or a sentence in place of
 * its numbers. Words for people are French, while keys and values for programs are English and do
 * not follow them.
 */
#include "cli/family_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cli/output.h"
#include "counselling/evidence.h"
#include "family/family_json.h"
#include "family/model_check.h"
#include "text/probability_text.h"
#include "text/risk_text.h"

namespace sylvane {

namespace {

using Json = nlohmann::ordered_json;
using family::FamilyCalculation;
using family::FamilyModeResult;
using family::FamilyPerson;

// The sex as the number NotationText takes: 0 male, 1 female, 2 for anything else.
int GridSex(family::Sex sex) { return sex == family::Sex::Male ? 0 : sex == family::Sex::Female ? 1 : 2; }

std::string SexWord(family::Sex sex) {
  return sex == family::Sex::Male ? "Masculin" : sex == family::Sex::Female ? "Féminin" : "Inconnu";
}

std::string PhenotypeWord(family::Phenotype p) {
  return p == family::Phenotype::Normal ? "Normal" : p == family::Phenotype::Affected ? "Atteint" : "Inconnu";
}

// The shortest text of a number for people ("0.8", "1e-5").
std::string Short(double value) { return ShortExponent(FullPrecision(value)); }

// Whether the family holds tests or known genotypes, which may rule out a
// mode as much as the phenotypes.
bool HasEvidence(const family::Family& family) {
  // One test or one known genotype on any person is enough; a family without persons has none.
  for (const FamilyPerson& person : family.persons) {
    if (!person.tests.empty() || person.knownGenotype) return true;
  }
  return false;
}

std::string Log10Text(double log10) {
  if (std::fabs(log10) < 0.00005) log10 = 0.0;  // no "-0.0000" for a likelihood of 1 to rounding
  char buffer[64];
  // Four decimals, whatever the size: -350.25 becomes "-350.2500". The cut above is half of the
  // last decimal, so -0.00004 gives "0.0000" while -0.00006 still gives "-0.0001".
  std::snprintf(buffer, sizeof buffer, "%.4f", log10);
  return buffer;
}

// A likelihood for people: as a probability, or, when it underflows a
// double, as a power of ten.
std::string LikelihoodText(const FamilyModeResult& result) {
  // The order of the tests matters: a likelihood of 0.0 means an impossible mode or one too small
  // for a double, and only `possible` tells which. A possible mode with a log10 of -400.5 has a
  // likelihood of 0.0 and reads "10^-400.5000".
  if (!result.possible) return FormatProbability(0.0);
  if (result.likelihood > 0.0) return FormatProbability(result.likelihood);
  return "10^" + Log10Text(result.log10Likelihood);
}

// Returns a reference, so callers must keep `result` alive while they use it. The zeros are static
// for the same reason. They stand in for a mode that is not possible and for an index past the
// results, which spares the callers both tests.
const family::GenotypeWeights& ProbabilitiesOf(const FamilyModeResult& result, std::size_t i) {
  static const family::GenotypeWeights kNone{0.0, 0.0, 0.0};
  return result.possible && i < result.probabilities.size() ? result.probabilities[i] : kNone;
}

std::string PenetranceText(int mode, const family::Penetrance& p) {
  // The female values serve for everyone below mode 2. From mode 2 on, men have their own two
  // values, for zero or one copy, so 0.01, 0.02, 0.9 and 0.01, 0.9 read "femmes 0.01, 0.02, 0.9,
  // hommes 0.01, 0.9".
  std::string text = Short(p.female[0]) + ", " + Short(p.female[1]) + ", " + Short(p.female[2]);
  if (mode >= 2) text = "femmes " + text + ", hommes " + Short(p.male[0]) + ", " + Short(p.male[1]);
  return text;
}

}  // namespace

// Empty for a family in one piece, so that the caller can append it without a test; otherwise a
// whole line with its line break.
std::string PartsLine(std::size_t parts) {
  if (parts <= 1) return {};
  return "La famille est en " + std::to_string(parts) +
         " parties sans lien entre elles, calculées chacune à part : sa vraisemblance est le produit des leurs.\n";
}

// Part of the JSON and CSV formats: programs read these words, so changing one breaks them.
const char* FamilySexKey(family::Sex sex) {
  return sex == family::Sex::Male ? "male" : sex == family::Sex::Female ? "female" : "unknown";
}

const char* FamilyPhenotypeKey(family::Phenotype phenotype) {
  return phenotype == family::Phenotype::Normal     ? "normal"
         : phenotype == family::Phenotype::Affected ? "affected"
                                                    : "unknown";
}

// Lets callers name a genotype from the family's own sex type, without knowing the numbers that
// NotationText takes.
std::string FamilyNotation(int mode, family::Sex sex, int copies) { return NotationText(mode, GridSex(sex), copies); }

namespace {

// The value of "rule" in the JSON; anything but the two named rules is reported as Weinberg's.
const char* TwinRuleKey(family::TwinMixture::Rule rule) {
  switch (rule) {
    case family::TwinMixture::Rule::Given:
      return "given";
    case family::TwinMixture::Rule::DifferentSexes:
      return "differentSexes";
    default:
      return "weinberg";
  }
}

std::string TwinRuleText(const family::TwinMixture& mixture) {
  switch (mixture.rule) {
    case family::TwinMixture::Rule::Given:
      return "donnée par --mz-probability";
    case family::TwinMixture::Rule::DifferentSexes:
      return "de sexes différents, ce ne sont pas de vrais jumeaux";
    default:
      // Comparing with == is sound here because 0.5 is exact in a double. The two values agree
      // with each other: if 1/3 of pairs are monozygotic, the other 2/3 split evenly into same sex
      // and different sexes, so among same-sex pairs monozygotic ones are 1/3 out of 2/3, that is
      // 1/2.
      return mixture.mzProbability == 0.5 ? "règle différentielle de Weinberg, pour des jumeaux de même sexe"
                                          : "règle différentielle de Weinberg, quand un sexe est inconnu";
  }
}

// One line per pair of unknown zygosity: the probability of monozygosity
// the calculation took, and where it comes from.
std::string TwinMixtureLines(const family::Family& family, const FamilyCalculation& calculation) {
  std::string text;
  for (const family::TwinMixture& mixture : calculation.twinMixtures) {
    // Indexes run from the mixture to the twin group and from its members to the persons, so both
    // lists must be those the calculation saw. The text names the first two members.
    const family::TwinGroup& group = family.twins[mixture.group];
    const bool weinberg = mixture.rule == family::TwinMixture::Rule::Weinberg;
    // Weinberg's values are written as fractions, since 1/3 would otherwise come out as a long row
    // of decimals. Any value of that rule other than 0.5 is shown as 1/3.
    const std::string probability = weinberg ? (mixture.mzProbability == 0.5 ? "1/2" : "1/3") : Short(mixture.mzProbability);
    text += "Jumeaux « " + TerminalText(family.persons[static_cast<std::size_t>(group.members[0])].id) + " » et « " +
            TerminalText(family.persons[static_cast<std::size_t>(group.members[1])].id) + " »" +
            " de zygotie inconnue : vrais jumeaux avec la probabilité " + probability + " (" +
            TwinRuleText(mixture) + ")\n";
  }
  return text;
}

}  // namespace

// Writes keys only: the caller must have opened the object, may add keys of its own afterwards,
// and closes it.
void WritePersonKeysJson(JsonWriter& json, const family::FamilyPerson& person) {
  json.Key("id");
  json.String(person.id);
  json.Key("sex");
  json.String(FamilySexKey(person.sex));
  json.Key("phenotype");
  json.String(FamilyPhenotypeKey(person.phenotype));
}

// Writes one complete object, so it can stand alone or as an element of an array the caller has
// open.
void WriteFamilyResultJson(JsonWriter& json, const family::Family& family, const family::Model& model,
                           const FamilyCalculation& calculation) {
  json.BeginObject();
  json.Key("family");
  json.String(family.name);
  json.Key("model");
  json.Value(family::ModelToJson(model));
  // The pairs of unknown zygosity, with the probability of monozygosity
  // taken and where it comes from; absent when there are none.
  if (!calculation.twinMixtures.empty()) {
    json.Key("twins");
    json.BeginArray();
    for (const family::TwinMixture& mixture : calculation.twinMixtures) {
      json.BeginObject();
      json.Key("members");
      json.BeginArray();
      for (const std::int32_t m : family.twins[mixture.group].members) {
        json.String(family.persons[static_cast<std::size_t>(m)].id);
      }
      json.EndArray();
      json.Key("mzProbability");
      json.Number(mixture.mzProbability);
      json.Key("rule");
      json.String(TwinRuleKey(mixture.rule));
      json.EndObject();
    }
    json.EndArray();
  }
  // Left out for a family in one piece: a reader takes a missing key as one part.
  if (calculation.parts > 1) {
    json.Key("parts");
    json.Integer(static_cast<std::int64_t>(calculation.parts));
  }
  json.Key("modes");
  json.BeginArray();
  for (std::size_t k = 0; k < calculation.modes.size(); ++k) {
    const FamilyModeResult& result = calculation.modes[k];
    json.BeginObject();
    json.Key("mode");
    json.Integer(result.mode);
    json.Key("name");
    json.String(family::ModeName(result.mode));
    json.Key("possible");
    json.Bool(result.possible);
    json.Key("likelihood");
    // A possible mode may also show 0 here when its likelihood underflows; "possible" and the
    // logarithm below tell the two apart.
    json.Number(result.possible ? result.likelihood : 0.0);
    json.Key("log10Likelihood");
    if (result.possible) {
      json.Number(result.log10Likelihood);
    } else {
      // The logarithm of zero is minus infinity, which JSON has no number for.
      json.Null();
    }
    json.Key("posterior");
    json.Number(k < calculation.posterior.size() ? calculation.posterior[k] : 0.0);
    json.Key("persons");
    json.BeginArray();
    for (std::size_t i = 0; i < family.size(); ++i) {
      const FamilyPerson& p = family.persons[i];
      json.BeginObject();
      WritePersonKeysJson(json, p);
      json.Key("probabilities");
      json.BeginArray();
      // Three numbers for everyone, including a man under an X-linked mode, whose third the
      // terminal table replaces by a dash.
      for (const double probability : ProbabilitiesOf(result, i)) json.Number(probability);
      json.EndArray();
      // The risk of being or becoming affected, for those whose phenotype
      // is not observed (a future child among them); 0 as the
      // probabilities are when the mode is not possible.
      if (p.phenotype == family::Phenotype::Unknown) {
        json.Key("affectedRisk");
        json.Number(result.possible && i < result.affectedRisk.size() ? result.affectedRisk[i] : 0.0);
      }
      // Written only when true, so a missing key means a person who is not hypothetical.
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
  json.Key("suggested");
  // A negative value is the mark for no compatible mode; it becomes null so that no reader takes
  // it for a mode's number.
  if (calculation.suggested >= 0) {
    json.Integer(calculation.suggested);
  } else {
    json.Null();
  }
  json.EndObject();
}

std::string ModelLine(const family::Model& model, std::span<const int> modes, const family::Family& family) {
  // With a fitness given, the line names the balance between mutation and selection in place of an
  // allele frequency.
  std::string line = "Modèle : " + (model.fitness ? "fondateurs à l'équilibre entre mutation et sélection (valeur "
                                                   "sélective " + Short(*model.fitness) + ")"
                                                 : "fréquence de l'allèle " + Short(model.alleleFrequency));
  if (model.mutationRate > 0.0) line += " ; taux de mutation " + Short(model.mutationRate);
  for (const int m : modes) {
    // Penetrances are kept by mode and then by class, and only those of the modes asked for are
    // listed. Class 1 goes without a label, so a model without further classes reads simply; class
    // 2 adds "(classe 2)". A mode with no entry adds nothing.
    for (const auto& [k, p] : model.penetrance[static_cast<std::size_t>(m)]) {
      line += " ; pénétrance " + family::ModeName(m) + (k == 1 ? "" : " (classe " + std::to_string(k) + ")") + " " +
              PenetranceText(m, p);
    }
  }
  // The evidence and the future children, as the answers of risk list them.
  const bool any = std::any_of(family.persons.begin(), family.persons.end(), [](const FamilyPerson& person) {
    return person.hypothetical || !person.tests.empty() || person.knownGenotype;
  });
  if (any) line += " ; prise en compte : " + counselling::EvidenceSummary(family);
  return line + "\n";
}

std::string FamilyResultText(const std::string& title, const family::Family& family, const family::Model& model,
                             const FamilyCalculation& calculation) {
  // The model line lists the modes that were really computed, taken from the results.
  std::vector<int> modes;
  for (const FamilyModeResult& result : calculation.modes) modes.push_back(result.mode);
  std::string text = title + "\n" + ModelLine(model, modes, family) + PartsLine(calculation.parts) +
                     TwinMixtureLines(family, calculation) + "\n";
  // Posteriors compare the modes with one another, so with no compatible mode the column shows
  // dashes and not zeros.
  const bool anyPossible = calculation.suggested >= 0;
  TextTable table({"Mode", "Possible", "Vraisemblance", "log10", "Probabilité a posteriori"});
  for (std::size_t k = 0; k < calculation.modes.size(); ++k) {
    const FamilyModeResult& result = calculation.modes[k];
    table.Add({family::ModeName(result.mode), YesNo(result.possible), LikelihoodText(result),
               result.possible ? Log10Text(result.log10Likelihood) : "-",
               anyPossible ? FormatProbability(calculation.posterior[k]) : "-"});
  }
  text += table.Render();
  text += "« suggère » choisirait : " +
          (anyPossible ? family::ModeName(calculation.suggested) : std::string("aucun mode compatible")) + "\n";
  for (const FamilyModeResult& result : calculation.modes) {
    text += "\n" + family::ModeName(result.mode) + " :\n";
    if (!result.possible) {
      // The sentence mentions tests and known genotypes only if the family has some, as they too
      // may be what excludes the mode.
      text += "non possible : aucune combinaison de génotypes ne concorde avec les phénotypes" +
              std::string(HasEvidence(family) ? ", les tests et les génotypes connus" : "") + "\n";
      continue;
    }
    TextTable persons({"Personne", "Sexe", "Phénotype", "Génotype 0", "Génotype 1", "Génotype 2"});
    for (std::size_t i = 0; i < family.size(); ++i) {
      const FamilyPerson& p = family.persons[i];
      // The id is cleaned before the suffix is added, so the suffix always reaches the table as
      // written here.
      std::string shownId = TerminalText(p.id);
      if (p.hypothetical) shownId.append(" (à venir)");
      std::vector<std::string> row{std::move(shownId), SexWord(p.sex), PhenotypeWord(p.phenotype)};
      const auto& probabilities = ProbabilitiesOf(result, i);
      for (int g = 0; g < 3; ++g) {
        // A man under an X-linked mode has one X: no second genotype.
        if (g == 2 && result.mode >= 2 && p.sex == family::Sex::Male) {
          row.push_back("—");
          continue;
        }
        // Each cell carries its own notation, because what a genotype is called depends on the
        // person's sex as well as on the mode; the column titles can only give the number.
        row.push_back(FamilyNotation(result.mode, p.sex, g) + " " +
                      FormatProbability(probabilities[static_cast<std::size_t>(g)]));
      }
      persons.Add(std::move(row));
    }
    text += persons.Render();
  }
  return text;
}

// Nineteen columns, in the order in which WriteFamilyResultCsv appends its fields; a column added
// or moved here must be added or moved there too. The header is separate from the rows, so the
// rows of several families can follow a single header.
std::string FamilyCsvHeader() {
  return CsvLine({"family", "allele_frequency", "mode", "mode_name", "id", "sex", "phenotype", "possible",
                  "likelihood", "log10_likelihood", "posterior", "p0", "p1", "p2", "notation0", "notation1",
                  "notation2", "affected_risk", "hypothetical"});
}

// Writes one row per mode and person, without the header: four modes and five persons give twenty
// rows. The facts about the mode are repeated on each row, so that every row can be read alone.
void WriteFamilyResultCsv(std::ostream& out, const family::Family& family, const family::Model& model,
                          const FamilyCalculation& calculation) {
  // Lines gather in a buffer written out every 64 kB, so that a large
  // family's rows never stand whole in memory.
  constexpr std::size_t kBufferBytes = 1 << 16;
  std::string text;
  for (std::size_t k = 0; k < calculation.modes.size(); ++k) {
    const FamilyModeResult& result = calculation.modes[k];
    // Fields that are the same for the whole mode are formatted once, outside the loop over
    // persons. This part ends with a comma and modeFields does not, because the fields after
    // modeFields each bring their own.
    const std::string head = CsvField(family.name) + "," + FullPrecision(model.alleleFrequency) + "," +
                             std::to_string(result.mode) + "," + CsvField(family::ModeName(result.mode)) + ",";
    const std::string modeFields = std::string(result.possible ? "true" : "false") + "," +
                                   FullPrecision(result.possible ? result.likelihood : 0.0) + "," +
                                   (result.possible ? FullPrecision(result.log10Likelihood) : "") + "," +
                                   FullPrecision(k < calculation.posterior.size() ? calculation.posterior[k] : 0.0);
    for (std::size_t i = 0; i < family.size(); ++i) {
      const FamilyPerson& p = family.persons[i];
      const auto& probabilities = ProbabilitiesOf(result, i);
      text += head;
      text += CsvField(p.id);
      text += ',';
      text += FamilySexKey(p.sex);
      text += ',';
      text += FamilyPhenotypeKey(p.phenotype);
      text += ',';
      text += modeFields;
      for (int g = 0; g < 3; ++g) {
        text += ',';
        // The comma is written even without a value, which keeps the later columns in place. An
        // empty field differs from the 0 that the JSON gives for a mode that is not possible.
        if (result.possible) text += FullPrecision(probabilities[static_cast<std::size_t>(g)]);
      }
      for (int g = 0; g < 3; ++g) {
        text += ',';
        text += CsvField(FamilyNotation(result.mode, p.sex, g));
      }
      // The risk of being or becoming affected for those whose phenotype is
      // not observed, empty like the probabilities under a mode not possible.
      text += ',';
      if (p.phenotype == family::Phenotype::Unknown && result.possible && i < result.affectedRisk.size()) {
        text += FullPrecision(result.affectedRisk[i]);
      }
      text += p.hypothetical ? ",true\n" : ",false\n";
      // Tested after a complete row, so the buffer may pass the limit by up to one row and each
      // chunk ends at the end of a line.
      if (text.size() >= kBufferBytes) {
        out << text;
        text.clear();
      }
    }
  }
  // The rows gathered since the last full buffer; for a small family, that is all of them.
  out << text;
}

// Makes text from a file fit for one line of a terminal. Well-formed characters are copied whole,
// and each control character or byte that fits no UTF-8 sequence becomes a "?". A line break or an
// escape in an id thus cannot break a table or change the display.
std::string TerminalText(std::string text) {
  std::string shown;
  shown.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The first byte gives the length of the sequence. A length of 0 marks a byte that cannot
    // start one, such as a continuation byte (0x80 to 0xBF) met on its own.
    const std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // The length is checked against the end of the text before the loop below reads the bytes that
    // follow, so a sequence cut short at the end is never read past it.
    bool valid = length > 0 && i + length <= text.size() && !(length == 1 && (c < 0x20 || c == 0x7F));
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    // 0xC0 and 0xC1 could only spell an ASCII character in two bytes, which UTF-8 forbids: 0xC0
    // 0x8A would be another spelling of a line break.
    if (valid && length == 2) valid = c >= 0xC2;
    if (valid) {
      shown.append(text, i, length);
      i += length;
    } else {
      shown += '?';
      ++i;
    }
  }
  return shown;
}

}  // namespace sylvane
