/*
 * Builds the content of a counselling report from a family calculation already made; no
 * probability is recomputed here. FamilyReportContent fills in the comparison of the modes, then
 * the lines on the input, then one table row per listed person under the mode detailed.
 * TablePersons picks those persons, GenotypeHeadings titles their columns, and Typeset sets the
 * French spacing of the prose. Persons are passed around as indices into family.persons, and the
 * calculation's probabilities are read with the same indices, so the two must come from the same
 * family.
 */
#include "cli/family_report.h"

#include <algorithm>

#include "cli/family_output.h"
#include "cli/output.h"
#include "cli/risk_answers.h"
#include "figure/french_text.h"
#include "text/risk_text.h"

namespace sylvane {

namespace {

using family::Phenotype;
using family::Sex;

const std::string kC = kColon;

std::string SexWord(Sex sex) { return sex == Sex::Male ? "Masculin" : sex == Sex::Female ? "Féminin" : "Inconnu"; }

std::string PhenotypeWord(Phenotype p) {
  return p == Phenotype::Normal ? "Normal" : p == Phenotype::Affected ? "Atteint" : "Inconnu";
}

// The headings run by copies of the disease allele: 0, 1, 2. Modes 1 and 3 write that allele "A"
// against "n", the others "a" against "N". Under modes 2 and 3 a column serves both sexes: mode 2
// gives "N/N ou N/Y", "a/N ou a/Y" and "a/a".
std::vector<std::string> GenotypeHeadings(int mode) {
  const std::string d = mode == 1 || mode == 3 ? "A" : "a";
  const std::string n = mode == 1 || mode == 3 ? "n" : "N";
  if (mode == 2 || mode == 3) return {n + "/" + n + " ou " + n + "/Y", d + "/" + n + " ou " + d + "/Y", d + "/" + d};
  return {n + "/" + n, d + "/" + n, d + "/" + d};
}

// The persons of the table: all of them, or for a large family those the
// question is about and the future children, in the family's order.
std::vector<std::size_t> TablePersons(const family::Family& family, const std::vector<std::size_t>& asked) {
  std::vector<std::size_t> persons;
  // A family of exactly 300 is still listed whole. At 301 only the persons asked about and the
  // future children remain, so without either the table has no rows.
  if (family.size() <= kReportedPersons) {
    for (std::size_t i = 0; i < family.size(); ++i) persons.push_back(i);
    return persons;
  }
  // Marking flags first keeps the family's order and gives one row to a person asked about twice.
  // The indices in `asked` are not checked, so they must be below family.size().
  std::vector<bool> shown(family.size(), false);
  for (const std::size_t i : asked) shown[i] = true;
  for (std::size_t i = 0; i < family.size(); ++i) {
    if (shown[i] || family.persons[i].hypothetical) persons.push_back(i);
  }
  return persons;
}

const char* const kFamilyModel[] = {
    "Les probabilités sont calculées exactement sur la famille entière, boucles comprises (mariages entre "
    "apparentés, demi-fratries) : un gène à deux allèles ; les fondateurs tirés selon Hardy-Weinberg à la "
    "fréquence de l'allèle donnée (un homme porteur d'un X atteint avec cette fréquence dans les modes liés au "
    "sexe), ou selon leur propre loi quand la famille en donne une ; transmission mendélienne ; la probabilité "
    "d'être atteint selon le génotype est la pénétrance de la classe de risque de la personne, pour les femmes "
    "et les hommes à part dans les modes liés au sexe ; un phénotype inconnu n'impose rien.",
    "Les résultats de tests et les génotypes connus entrent comme des preuves : un test détecte l'allèle de la "
    "maladie avec sa sensibilité (probabilité d'un résultat positif chez un porteur) et sa spécificité "
    "(probabilité d'un résultat négatif chez un non-porteur). Un enfant à venir est un enfant du couple, de "
    "phénotype inconnu, de sexe inconnu sauf mention. Le risque d'être atteint d'une personne de phénotype "
    "inconnu est la somme, sur ses génotypes, de leur probabilité par la pénétrance de sa classe.",
    "La probabilité a posteriori d'un mode est sa vraisemblance rapportée à la somme des vraisemblances des "
    "quatre modes, avec des probabilités a priori égales.",
};

// French typography: a non-breaking space before ":" and ";".
std::string Typeset(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // At the last character compare sees a single byte and cannot match, so text[i + 1] is read
    // only when it exists. The extra step over i then skips the mark just copied.
    if (text.compare(i, 2, " :") == 0 || text.compare(i, 2, " ;") == 0) {
      out += kNbsp;
      out += text[i + 1];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

ReportContent FamilyReportContent(const family::Family& family, const family::Model& model,
                                  const family::FamilyCalculation& calculation, int mode,
                                  const std::vector<std::size_t>& asked, std::vector<std::string> answer,
                                  const std::string& source, const std::string& date) {
  ReportContent c;
  c.name = TerminalText(family.name);
  c.date = date;
  // A negative `suggested` means no mode fits. The posteriors then stay unset in all rows, and the
  // suggestion says so in words.
  const bool anyPossible = calculation.suggested >= 0;
  const family::FamilyModeResult* chosen = nullptr;
  for (std::size_t k = 0; k < calculation.modes.size(); ++k) {
    const family::FamilyModeResult& r = calculation.modes[k];
    ReportModeRow row;
    row.name = ModeNameText(r.mode);
    row.possible = r.possible;
    row.likelihood = r.possible ? r.likelihood : 0.0;
    // Left unset for an impossible mode: its likelihood is 0, which has no finite logarithm.
    if (r.possible) row.log10Likelihood = r.log10Likelihood;
    if (anyPossible && k < calculation.posterior.size()) row.posterior = calculation.posterior[k];
    c.modes.push_back(row);
    // Points into `calculation`, which outlives this call. It stays null when `mode` was not among
    // the modes computed, a case treated below like an impossible mode.
    if (r.mode == mode) chosen = &r;
  }
  c.suggestion = anyPossible ? ModeNameText(calculation.suggested) : "aucun mode compatible";
  c.modeName = ModeNameText(mode);
  c.modePossible = chosen != nullptr && chosen->possible;
  // The parameter is emptied by this move, so the later test for a missing answer has to read
  // c.answer.
  c.answer = std::move(answer);

  c.inputLines.push_back("Famille de " + FrenchWhole(static_cast<long long>(family.size())) + " personnes, lue de " +
                         Quoted(TerminalText(source)) + ".");
  // The answer ends with the same line.
  if (c.answer.empty()) c.inputLines.push_back(Typeset(AnswerModelLine(mode, model, family)) + ".");
  c.inputLines.push_back("La figure d'une famille lue d'un fichier n'est pas dessinée dans ce rapport.");

  c.genotypeHeadings = GenotypeHeadings(mode);
  const bool xLinked = mode == 2 || mode == 3;
  const std::vector<std::size_t> persons = TablePersons(family, asked);
  c.tableNote = Typeset(std::string(xLinked ? "Colonnes par nombre de copies de l'allèle de la maladie (pour un "
                                              "homme, un seul X). "
                                            : "Colonnes par génotype. ") +
                        "Dans chaque case : la probabilité exacte sachant tout ce qui est observé ; « — » : génotype "
                        "impossible pour le sexe de la personne.");
  if (persons.size() < family.size()) {
    c.tableNote += " " + Typeset("Sur les " + FrenchWhole(static_cast<long long>(family.size())) +
                                 " personnes de la famille, le tableau ne montre que celles de la question.");
  }
  // Under an impossible mode the table keeps its headings and note but gets no rows. This test
  // also guarantees that `chosen` is not null where the cells are filled.
  if (c.modePossible) {
    for (const std::size_t i : persons) {
      const family::FamilyPerson& p = family.persons[i];
      ReportPersonRow row{TerminalText(p.id) + (p.hypothetical ? " (à venir)" : ""), SexWord(p.sex),
                          PhenotypeWord(p.phenotype), {}};
      for (int k = 0; k < 3; ++k) {
        // A man has one X, so two copies cannot occur: the dash marks that, where a 0 would read
        // as a computed result. A person of unknown sex keeps the number.
        if (xLinked && k == 2 && p.sex == Sex::Male) {
          row.cells.push_back("—");
        } else {
          // The index is the person's place in the family, not the row: if persons 4 and 310 are
          // listed, the second row reads probabilities[310].
          row.cells.push_back(FrenchProbability(chosen->probabilities[i][static_cast<std::size_t>(k)]));
        }
      }
      c.persons.push_back(std::move(row));
    }
  }
  for (const char* paragraph : kFamilyModel) c.model.push_back(Typeset(paragraph));
  return c;
}

}  // namespace sylvane
