/*
 * Builds the counselling question for a family document and turns its result into the strings of
 * the results panel and of a person's card. AskFamily comes first: the QuestionResult it returns
 * is what the panel and the card read, so neither computes the modes again. Shared indices tie the
 * pieces together: posterior[k] goes with modes[k], and probabilities[i] with person i of the
 * family, so a result has to be shown with the document it was asked for. Accented text is
 * converted to code page 437, one byte a character, which lets widths be counted in bytes.
 */
#include "family_screen/family_answers.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "simulation/modes.h"
#include "text/cp437.h"
#include "text/probability_text.h"
#include "toolkit/number_text.h"

namespace sylvane {

namespace {

using family::Phenotype;
using family::Sex;

constexpr std::array<int, 4> kAllModes{0, 1, 2, 3};

// The grid's sex codes, which the genotype notation is indexed by: 0 a
// man, 1 a woman, 2 unknown.
int GridSex(Sex sex) { return sex == Sex::Male ? 0 : sex == Sex::Female ? 1 : 2; }

// Searches by mode number instead of indexing, so the order of the results does not matter and an
// absent mode gives nullptr. The pointer leads into `calculation` and is valid only as long as
// that object.
const family::FamilyModeResult* ResultOf(const family::FamilyCalculation& calculation, int mode) {
  for (const family::FamilyModeResult& result : calculation.modes) {
    if (result.mode == mode) return &result;
  }
  return nullptr;
}

// Three tests of which one is positive give "1 positif, 2 négatifs"; a count of zero is left out,
// and its comma with it. The text is built in UTF-8 and converted once at the end.
std::string TestsText(const family::FamilyPerson& person) {
  if (person.tests.empty()) return "aucun";
  int positive = 0;
  for (const family::TestResult& test : person.tests) positive += test.positive ? 1 : 0;
  const int negative = static_cast<int>(person.tests.size()) - positive;
  std::string text;
  if (positive > 0) text += std::to_string(positive) + (positive > 1 ? " positifs" : " positif");
  if (negative > 0) text += (text.empty() ? "" : ", ") + std::to_string(negative) + (negative > 1 ? " négatifs" : " négatif");
  return Cp437(text);
}

}  // namespace

counselling::QuestionResult AskFamily(const FamilyDocument& document) {
  counselling::Question question;
  question.family = document.family;
  question.model = document.model;
  question.modes.assign(kAllModes.begin(), kAllModes.end());
  // kSuggestedModes (4) is a value of the screen and no mode number, so it is passed on as -1; the
  // mode chosen is then read back from the result's own `mode`.
  question.mode = document.mode == kSuggestedModes ? -1 : document.mode;
  return counselling::AskQuestion(question);
}

int AnswerMode(const counselling::QuestionResult& question) { return question.answers ? question.mode : -1; }

const family::FamilyModeResult* AnswerResult(const counselling::QuestionResult& question) {
  // The pointer leads into `question`, so the caller keeps that object alive while using it.
  return question.answers ? ResultOf(question.calculation, question.mode) : nullptr;
}

std::string LikelihoodText(const family::FamilyModeResult& result) {
  if (!result.possible) return " Non";
  // A possible family with a likelihood of 0 has underflowed; only then is the logarithm used,
  // below.
  if (result.likelihood > 0) return " " + FormatProbability(result.likelihood);
  // Below the smallest double: the mantissa and exponent from the logarithm.
  const double exponent = std::floor(result.log10Likelihood);
  // floor keeps the mantissa from 1 up to 10 for negative logarithms too: -400.3 gives the
  // exponent -401 and the mantissa 10^0.7, written " 5.0119e-401". Truncating towards zero would
  // give 0.5012e-400.
  char text[40];
  std::snprintf(text, sizeof text, " %.4fe%.0f", std::pow(10.0, result.log10Likelihood - exponent), exponent);
  return text;
}

std::vector<FamilyResultsLine> FamilyResultsLines(const FamilyDocument& document,
                                                  const counselling::QuestionResult& question) {
  std::vector<FamilyResultsLine> lines;
  if (!question.ok()) return lines;
  const family::FamilyCalculation& calculation = question.calculation;
  for (std::size_t k = 0; k < calculation.modes.size(); ++k) {
    const family::FamilyModeResult& result = calculation.modes[k];
    // Skipped modes still advance k, so posterior[k] below stays paired with modes[k] when a
    // single mode is shown.
    if (document.mode != kSuggestedModes && result.mode != document.mode) continue;
    FamilyResultsLine line;
    line.mode = modeNames[static_cast<std::size_t>(result.mode)];
    line.possible = result.possible ? " Oui" : " Non";
    line.exact = LikelihoodText(result);
    line.posterior = " " + FormatProbability(k < calculation.posterior.size() ? calculation.posterior[k] : 0.0);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string ScreenMessage(const std::string& utf8) {
  std::string text = Cp437(utf8);
  for (char& c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // These are the guillemets' codes in code page 437, so the test has to follow the conversion:
    // in UTF-8 the same byte values occur inside other characters. The unsigned cast matters
    // because a signed char would hold them as negative numbers.
    if (byte == 0xAE || byte == 0xAF) c = '"';
    if (c == '\n' || c == '\t') c = ' ';
  }
  return text;
}

// Fills each line greedily, and a run of blanks counts as one. With width 5, "abc defghijklmnop"
// gives "abc", "defgh", "ijklm", "nop": the pending line is pushed before a long word is cut, and
// the word's remainder starts the next line. The width must be at least 1 for a cut to shorten the
// word.
std::vector<std::string> WrapText(const std::string& cp437, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < cp437.size()) {
    while (i < cp437.size() && cp437[i] == ' ') ++i;
    std::size_t end = cp437.find(' ', i);
    if (end == std::string::npos) end = cp437.size();
    std::string word = cp437.substr(i, end - i);
    i = end;
    // The word is empty only when nothing but blanks was left, so the text is finished.
    if (word.empty()) break;
    while (word.size() > width) {
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      }
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() <= width) {
      line += " " + word;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<FamilyCardLine> FamilyCardLines(const FamilyDocument& document,
                                            const counselling::QuestionResult& question, int p) {
  std::vector<FamilyCardLine> lines;
  if (p < 0 || static_cast<std::size_t>(p) >= document.family.size()) return lines;
  const std::size_t i = static_cast<std::size_t>(p);
  const family::FamilyPerson& person = document.family.persons[i];
  // Converting before cutting makes 24 a number of characters and keeps an accented letter from
  // being split.
  lines.push_back({"Personne"_cp, CutText(Cp437(person.id)).substr(0, 24)});
  lines.push_back({"Sexe"_cp, person.sex == Sex::Male ? "homme"_cp : person.sex == Sex::Female ? "femme"_cp : "inconnu"_cp});
  lines.push_back({"Phénotype"_cp, person.phenotype == Phenotype::Affected  ? "atteint"_cp
                                   : person.phenotype == Phenotype::Normal ? "normal"_cp
                                                                           : "inconnu"_cp});
  lines.push_back({"Classe"_cp, std::to_string(person.liabilityClass)});
  lines.push_back({"Tests"_cp, TestsText(person)});
  const int mode = AnswerMode(question);
  // The genotype labels need a mode even when there is no answer: the document's own serves, with
  // the suggested value capped to the last real mode.
  const int labelMode = mode >= 0 ? mode : std::min(document.mode, kInheritanceModes - 1);
  const int sex = GridSex(person.sex);
  // A genotype outside 0 to 2 is shown like an absent one, which keeps it from reaching
  // GenotypeLabel.
  lines.push_back({"Génotype connu"_cp, person.knownGenotype && *person.knownGenotype >= 0 && *person.knownGenotype <= 2
                                             ? GenotypeLabel(labelMode, sex, *person.knownGenotype)
                                             : "non"_cp});
  lines.push_back({"Mode"_cp, mode >= 0 ? modeNames[static_cast<std::size_t>(mode)] : "aucun possible"_cp});
  const family::FamilyModeResult* result = AnswerResult(question);
  const bool xlinkedMan = (labelMode == 2 || labelMode == 3) && person.sex == Sex::Male;
  // From two copies down to none, as the grid's card; a man under an
  // X-linked mode has no two-copy genotype.
  for (int k = xlinkedMan ? 1 : 2; k >= 0; --k) {
    std::string value = "non sens"_cp;
    // "non sens" stays when no mode answers or when the result holds no row for this person.
    if (result != nullptr && i < result->probabilities.size()) {
      value = FormatReal(result->probabilities[i][static_cast<std::size_t>(k)] * 100.0, 5, 2) + " %";
    }
    lines.push_back({CutText("Proba "_cp + GenotypeLabel(labelMode, sex, k)), value});
  }
  std::string affected = "non sens"_cp;
  std::string carrier = "non sens"_cp;
  if (result != nullptr && i < result->probabilities.size()) {
    // One person is asked about, so the front answer below is that person's.
    const std::size_t asked[] = {i};
    const counselling::RiskAnswers answers = counselling::AnswerRisks(document.family, document.model, *result, asked);
    affected = Cp437(counselling::AffectedText(answers.answers.front()));
    carrier = Cp437(counselling::CarrierText(answers.answers.front()));
  }
  lines.push_back({"Risque atteint"_cp, affected});
  lines.push_back({"Risque porteur"_cp, carrier});
  return lines;
}

}  // namespace sylvane
