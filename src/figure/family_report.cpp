/*
 * Turns a family, its model and the calculation of its four modes into the French text, tables and
 * figure of a counselling report. BuildFamilyReport is the entry: it has FamilyReportContent fill
 * a ReportContent, then hands that to the page builder, or returns only a message when there is no
 * content. The content is gathered in order: the four modes, the inputs, the table of persons, the
 * figure and the paragraphs on the model. FamilyReportMode picks the one mode whose genotypes and
 * marks are detailed. A family above kReportedPersons leaves by an earlier return, with a short
 * table and no figure.
 */
#include "figure/family_report.h"

#include <algorithm>
#include <cstdio>

#include "family/model_check.h"
#include "figure/family_figure.h"
#include "figure/french_text.h"

namespace sylvane {
namespace {

using family::Sex;

// Held as a std::string so that a literal can be joined to it with +, as the figure's caption
// does.
const std::string kC = kColon;

std::string SexWord(Sex sex) { return sex == Sex::Male ? "Masculin" : sex == Sex::Female ? "Féminin" : "Inconnu"; }
std::string PhenotypeWord(family::Phenotype p) {
  return p == family::Phenotype::Normal ? "Normal" : p == family::Phenotype::Affected ? "Atteint" : "Inconnu";
}

// A model's number: as few decimals as it needs, with a comma, a power of
// ten for a very small one.
std::string Number(double value) { return FrenchNumber(value); }

// Modes 2 and 3 give men two values, since a man's single X carries 0 or 1 copy; the other modes
// print the female triple alone, without naming a sex. Values of 0, 0, 1 for women and 0, 1 for
// men read "femmes 0 ; 0 ; 1, hommes 0 ; 1".
std::string PenetranceText(int mode, const family::Penetrance& p) {
  const std::string sep = std::string(kNbsp) + "; ";
  std::string text = Number(p.female[0]) + sep + Number(p.female[1]) + sep + Number(p.female[2]);
  if (mode == 2 || mode == 3) {
    text = "femmes " + text + ", hommes " + Number(p.male[0]) + sep + Number(p.male[1]);
  }
  return text;
}

// Fixed text, the same for every family: it states the calculation's assumptions, so a change to
// the calculation has to be carried over here by hand.
const char* const kFamilyModelParagraph =
      "Les probabilités sont calculées exactement sur la famille entière, boucles comprises : un gène à deux "
      "allèles ; les fondateurs portent l'allèle de la maladie selon Hardy-Weinberg à la fréquence q (un homme, "
      "dans les modes liés au sexe, le porte avec q) ; transmission mendélienne selon le mode ; la probabilité "
      "d'être atteint est la pénétrance de la classe de la personne selon son génotype ; un phénotype inconnu "
      "n'impose rien. La probabilité a posteriori d'un mode est sa vraisemblance rapportée à la somme de celles "
      "des quatre modes, avec des probabilités a priori égales.";

// What new mutations change in the model, when the model has them.
std::optional<std::string> MutationParagraph(const family::Model& model) {
  // A fitness alone is enough for the paragraph, which then states a rate of 0; only a model with
  // neither gets none.
  if (model.mutationRate == 0.0 && !model.fitness) return std::nullopt;
  std::string text = "Nouvelles mutations : à chaque transmission, l'allèle normal d'un gamète devient celui de la "
                     "maladie avec la probabilité μ = " + Number(model.mutationRate) +
                     " (dans les modes liés au sexe : les gamètes de la mère et l'X du père).";
  // The lethal case in the text is f = 0 put into the general formula: 2μ(2+0)/(1−0) = 4μ for
  // carrier women, and 3μ for affected men. With μ = 0.00001 and f = 0.5, the autosomal recessive
  // q is √0.00002, about 0.0045.
  if (model.fitness) {
    text += " Les fondateurs sans génotype propre sont pris à l'équilibre entre mutation et sélection pour des "
            "atteints de valeur sélective f = " + Number(*model.fitness) +
            ", au premier ordre en μ, à la place de Hardy-Weinberg : autosomal récessif q = √(μ/(1−f)) ; "
            "autosomal dominant et lié au sexe dominant q = μ/(1−f) ; lié au sexe récessif, hommes atteints "
            "3μ/(1−f) et femmes conductrices 2μ(2+f)/(1−f) (3μ et 4μ pour une maladie létale).";
  }
  return text;
}

// What the lifetime penetrance adds, when a class has one.
std::optional<std::string> LifetimeParagraph(const family::Model& model) {
  // Looks through all the modes, not just the detailed one, so a lifetime value given for another
  // mode also brings the paragraph.
  const bool any = std::any_of(model.lifetime.begin(), model.lifetime.end(), [](const auto& m) { return !m.empty(); });
  if (!any) return std::nullopt;
  // With F = 0.4 and L = 0.7, a genotype's weight is (0.7 − 0.4)/(1 − 0.4) = 0.5: half of those
  // still unaffected at their age would become affected later.
  return std::string("Pénétrance à vie : une classe peut avoir, à côté de sa pénétrance à l'âge des personnes F, ") +
         "sa pénétrance sur toute la vie L ; une personne non atteinte de cette classe reçoit le risque de le devenir, "
         "la somme sur ses génotypes de leur probabilité a posteriori fois (L − F)/(1 − F). Le calcul lui-même ne "
         "tient compte que de F.";
}

const char* const kEvidenceParagraph =
    "Les résultats de tests et les génotypes connus entrent comme des preuves : un test détecte l'allèle de la "
    "maladie avec sa sensibilité (probabilité d'un résultat positif chez un porteur) et sa spécificité "
    "(probabilité d'un résultat négatif chez un non-porteur). Un enfant à venir est un enfant du couple, de "
    "phénotype inconnu, de sexe inconnu sauf mention. Le risque d'être atteint d'une personne de phénotype "
    "inconnu est la somme, sur ses génotypes, de leur probabilité par la pénétrance de sa classe.";

// One person is enough. A future child counts even without a test or a known genotype, because the
// evidence paragraph is also the one that explains such children.
bool HasEvidence(const family::Family& f) {
  for (const family::FamilyPerson& p : f.persons) {
    if (!p.tests.empty() || p.knownGenotype || p.hypothetical) return true;
  }
  return false;
}

}  // namespace

int FamilyReportMode(const FamilyReportInput& input) {
  // A requested mode outside 0..3 is ignored rather than refused. The clamp below turns the
  // negative suggestion of a family with no possible mode into 0, so the result can index the four
  // modes.
  if (input.mode && *input.mode >= 0 && *input.mode < 4) return *input.mode;
  return std::clamp(input.calculation.suggested, 0, 3);
}

std::optional<ReportContent> FamilyReportContent(const FamilyReportInput& input, std::string& message) {
  const family::FamilyCalculation& calc = input.calculation;
  // Checked before anything is read: the code below indexes modes 0 to 3 directly. A failed
  // calculation passes on its own error, while one that succeeded with another number of modes
  // gets the message written here.
  if (!calc.ok() || calc.modes.size() != 4) {
    message = calc.ok() ? "le calcul ne porte pas sur les quatre modes" : calc.error;
    return std::nullopt;
  }
  const int mode = FamilyReportMode(input);
  const family::FamilyModeResult& chosen = calc.modes[static_cast<std::size_t>(mode)];
  const family::Family& f = input.family;
  ReportContent c;
  c.name = f.name.empty() ? "Famille" : f.name;
  c.date = input.date;
  // A negative suggestion means that no mode explains the family. The likelihoods then have no
  // positive sum to be divided by, so the rows keep their posterior unset.
  const bool anyPossible = calc.suggested >= 0;
  for (int m = 0; m < 4; ++m) {
    const family::FamilyModeResult& r = calc.modes[static_cast<std::size_t>(m)];
    ReportModeRow row;
    row.name = family::ModeName(m);
    row.possible = r.possible;
    row.likelihood = r.likelihood;
    // An impossible mode has likelihood 0, whose logarithm is not finite, so the field is left as
    // it was.
    if (r.possible) row.log10Likelihood = r.log10Likelihood;
    if (anyPossible) row.posterior = calc.posterior[static_cast<std::size_t>(m)];
    c.modes.push_back(row);
  }
  c.suggestion = anyPossible ? family::ModeName(calc.suggested) : "aucun mode compatible";
  c.modeName = family::ModeName(mode);
  c.modePossible = chosen.possible;

  // The inputs: the model and what the family holds.
  // The persons of the family, a future child of the question not among
  // them: it is said apart.
  std::size_t founders = 0, future = 0;
  // Future children are stored among the persons, so they are counted here to be taken off the
  // total: 12 stored persons with one future child read "11 personnes, ... et 1 enfant à venir".
  for (std::size_t i = 0; i < f.size(); ++i) {
    founders += f.IsFounder(i) ? 1 : 0;
    future += f.persons[i].hypothetical ? 1 : 0;
  }
  const std::string futureText = future == 0   ? ""
                                 : future == 1 ? ", et 1 enfant à venir"
                                               : ", et " + std::to_string(future) + " enfants à venir";
  c.inputLines.push_back(Typeset("Famille : " + std::to_string(f.size() - future) + " personnes, dont " +
                                 std::to_string(founders) + " fondateurs" + futureText +
                                 (input.source.empty() ? "" : ", lue de " + Quoted(input.source)) + "."));
  c.inputLines.push_back(Typeset("Fréquence de l'allèle de la maladie : q = " + Number(input.model.alleleFrequency) +
                                 " ; les fondateurs sans génotype propre sont tirés selon Hardy-Weinberg."));
  ReportTable penetrance;
  penetrance.headings = {"Mode", "Classe", "Pénétrance (0, 1, 2 copies)"};
  penetrance.columns = {0, 130, 185};
  for (int m = 0; m < 4; ++m) {
    // Lists the classes of all four modes, since the comparison of modes above rests on each of
    // them and not only on the detailed one.
    for (const auto& [k, p] : input.model.penetrance[static_cast<std::size_t>(m)]) {
      penetrance.rows.push_back({family::ModeName(m), std::to_string(k), PenetranceText(m, p)});
    }
  }
  c.inputTables.push_back(std::move(penetrance));
  c.inputNotes.push_back(Typeset("Pénétrance : la probabilité d'être atteint selon le nombre de copies de l'allèle "
                                 "de la maladie ; dans les modes liés au sexe, pour les hommes N/Y puis a/Y."));

  const bool xLinked = mode == 2 || mode == 3;
  // The disease allele is the capital A in the dominant modes 1 and 3, beside a normal n, and the
  // small a in modes 0 and 2, beside N. For mode 2 the note therefore reads "fils a/Y et fille
  // a/N", for mode 3 "fils A/Y et fille A/n".
  const std::string d = mode == 1 || mode == 3 ? "A" : "a", n = mode == 1 || mode == 3 ? "n" : "N";
  c.genotypeHeadings = GenotypeHeadings(mode);
  c.tableNote = Typeset(std::string(xLinked ? "Colonnes par nombre de copies de l'allèle de la maladie (pour un homme "
                                              "un seul X ; pour une personne de sexe inconnu, la colonne du milieu "
                                              "réunit fils " + d + "/Y et fille " + d + "/" + n + "). "
                                            : "Colonnes par génotype. ") +
                        "Dans chaque case : la probabilité exacte ; « — » : génotype impossible pour le sexe.");
  c.personColumn = 110;

  c.answer = input.answer;
  // Shared by the short table and the full one; it appends to c.persons, so the order of the calls
  // is the order of the table. An empty label leaves the identifier alone.
  const auto row = [&](std::size_t p, const std::string& label) {
    const family::FamilyPerson& person = f.persons[p];
    // The whole identifier, wrapped in its column, so that two persons
    // never read alike (one of thousands of characters cut at 200).
    ReportPersonRow line{(label.empty() ? "" : label + " ") + ShortIdentifier(person.id, 200) +
                             (person.hypothetical ? " (à venir)" : ""),
                         SexWord(person.sex), PhenotypeWord(person.phenotype), {}};
    for (int k = 0; k < 3; ++k) {
      // A man has no second X, so his two-copy cell is a dash and not a probability of 0. The size
      // test after it also gives dashes to a person for whom the chosen mode holds no
      // probabilities.
      if (xLinked && person.sex == Sex::Male && k == 2) {
        line.cells.push_back("—");
      } else if (p < chosen.probabilities.size()) {
        line.cells.push_back(FrenchProbability(chosen.probabilities[p][static_cast<std::size_t>(k)]));
      } else {
        line.cells.push_back("—");
      }
    }
    c.persons.push_back(std::move(line));
  };
  // This branch has to return before BuildFamilyFigure is called. It repeats the model paragraphs
  // but leaves out the one on marks, since no figure shows any.
  if (f.size() > kReportedPersons) {
    // Flags by index rather than a walk over the asked persons: someone asked about twice gets one
    // row, the rows follow the family's order, and an index past the end is dropped.
    std::vector<bool> shown(f.size(), false);
    for (const std::size_t p : input.asked) {
      if (p < f.size()) shown[p] = true;
    }
    for (std::size_t p = 0; p < f.size(); ++p) {
      if (shown[p] || f.persons[p].hypothetical) row(p, "");
    }
    c.inputLines.push_back(Typeset("Au-delà de " + std::to_string(kReportedPersons) +
                                   " personnes, la figure n'est pas dessinée dans ce rapport (export la dessine) "
                                   "et le tableau ne montre que les personnes de la question."));
    c.model.push_back(Typeset(kFamilyModelParagraph));
    if (auto mutation = MutationParagraph(input.model)) c.model.push_back(Typeset(*mutation));
    if (auto lifetime = LifetimeParagraph(input.model)) c.model.push_back(Typeset(*lifetime));
    if (HasEvidence(f)) c.model.push_back(Typeset(kEvidenceParagraph));
    return c;
  }
  FamilyFigureOptions options;
  options.mode = mode;
  // An impossible mode has no result to mark, so the figure is drawn without one and the caption
  // says so. The probabilities and the title are switched off because the table and the caption
  // carry them.
  options.result = chosen.possible ? &chosen : nullptr;
  options.printProbabilities = false;
  options.title = false;
  FamilyFigure figure = BuildFamilyFigure(f, options);
  if (!figure.ok) {
    message = figure.message;
    return std::nullopt;
  }
  // The table in the figure's order: row by row, left to right, each person
  // by its label and identifier.
  for (const std::vector<int>& placed : figure.placement.rows) {
    // Labels come from the placement the figure was drawn with, so that II-3 in the table is II-3
    // in the drawing.
    for (int p : placed) row(static_cast<std::size_t>(p), FamilyLabel(figure.placement, p));
  }
  // Only the drawing is moved out, after the rows have read the placement.
  c.figure = std::move(figure.drawing);
  c.figureCaption = "Figure" + kC + " " + c.name + ", marques selon le mode " + Quoted(c.modeName) +
                    (chosen.possible ? "" : " (impossible" + kC + " aucune marque de calcul)");
  c.model.push_back(Typeset(kFamilyModelParagraph));
  if (auto mutation = MutationParagraph(input.model)) c.model.push_back(Typeset(*mutation));
  if (auto lifetime = LifetimeParagraph(input.model)) c.model.push_back(Typeset(*lifetime));
  if (HasEvidence(f)) c.model.push_back(Typeset(kEvidenceParagraph));
  c.model.push_back(Typeset(kMarksParagraph));
  return c;
}

ReportResult BuildFamilyReport(const FamilyReportInput& input) {
  ReportResult result;
  // The message is written straight into the result, so on failure the return below already
  // carries the reason; on success the result is replaced by that of the page builder.
  std::optional<ReportContent> content = FamilyReportContent(input, result.message);
  if (!content) return result;
  return BuildReportPages(*content);
}

}  // namespace sylvane
