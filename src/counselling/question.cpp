/*
 * Takes a question from its evidence to its answers: the evidence enters the family, the persons
 * asked about are found, family and model are checked, the modes are computed, and the answers are
 * drawn from the mode chosen. The evidence comes first because the persons are positions in the
 * family with its future children added. The question itself is changed on the way, so asking the
 * same object again would apply its evidence a second time.
 */
#include "counselling/question.h"

#include <algorithm>

#include "family/check.h"
#include "family/model_check.h"
#include "family/person_text.h"

namespace sylvane::counselling {

namespace {

// Whether the mode answered is impossible only because of the tests and
// the known genotypes: computed again with the phenotypes alone.
bool RuledOutByEvidence(const family::Family& family, const family::Model& model, const QuestionResult& result) {
  if (result.mode < 0) return false;
  for (const family::FamilyModeResult& mode : result.calculation.modes) {
    if (mode.mode == result.mode && mode.possible) return false;
  }
  bool evidence = false;
  family::Family phenotypes = family;
  for (family::FamilyPerson& person : phenotypes.persons) {
    evidence = evidence || !person.tests.empty() || person.knownGenotype;
    person.tests.clear();
    person.knownGenotype.reset();
  }
  // With no test or genotype to remove, a second calculation would only repeat the first, so it is
  // skipped.
  if (!evidence) return false;
  const int one[] = {result.mode};
  const family::FamilyCalculation alone = family::CalculateFamily(phenotypes, model, one);
  return alone.ok() && !alone.modes.empty() && alone.modes.front().possible;
}

}  // namespace

QuestionResult AskQuestion(Question& question) {
  family::Family& family = question.family;
  QuestionResult result;
  // Moves the result out, so each use must return at once and not touch the result again.
  const auto fail = [&](Fault fault, std::string message) {
    result.fault = fault;
    result.error = std::move(message);
    return std::move(result);
  };
  if (auto error = ApplyEvidence(question.evidence, question.modes, family)) return fail(Fault::Question, *error);
  std::string unknownId;
  result.persons = AskedPersons(family, question.persons, unknownId);
  if (!unknownId.empty()) {
    const std::string quoted = family::QuotedId(unknownId);
    const std::string message = "pas de personne " + quoted + " dans la famille " + family::QuotedId(family.name);
    return fail(Fault::Question,
                question.personLabel.empty() ? message : question.personLabel + " " + quoted + " : " + message);
  }
  // Evidence the family itself carries is the family's fault.
  for (const family::FamilyPerson& person : family.persons) {
    if (auto problem = EvidenceProblem(person, question.modes)) return fail(Fault::Family, *problem);
  }
  if (auto problem = family::CheckFamily(family)) return fail(Fault::Family, *problem);
  if (question.mode < 0 || question.everyMode) {
    // "suggère" considers only the modes the model defines; every mode
    // computed (a report's tables) is every mode defined, with the mode
    // named, which is refused when the model does not define it.
    std::vector<int> defined = DefinedModes(family, question.model, question.modes);
    if (question.mode >= 0 && std::find(defined.begin(), defined.end(), question.mode) == defined.end()) {
      // The upper bound keeps ascending modes ascending: 2 added to 0, 1, 3 gives 0, 1, 2, 3. The
      // search relies on the modes being in that order already.
      defined.insert(std::upper_bound(defined.begin(), defined.end(), question.mode), question.mode);
    }
    question.modes = std::move(defined);
  }
  if (auto problem = family::CheckLiabilityClasses(family, question.model, question.modes)) {
    return fail(Fault::Family, *problem);
  }
  if (auto problem = family::CheckLifetimePenetrance(question.model)) return fail(Fault::Family, *problem);
  result.calculation = family::CalculateFamily(family, question.model, question.modes);
  if (!result.calculation.ok()) return fail(Fault::Family, result.calculation.error);
  // When no mode is possible the suggestion is -1, which matches no computed mode, so the loop
  // below leaves the answers empty.
  result.mode = question.mode >= 0 ? question.mode : result.calculation.suggested;
  result.ruledOutByEvidence = RuledOutByEvidence(family, question.model, result);
  for (const family::FamilyModeResult& mode : result.calculation.modes) {
    if (mode.mode == result.mode && mode.possible) {
      result.answers = AnswerRisks(family, question.model, mode, result.persons);
      if (question.mode < 0) {
        // The posteriors are stored by position in the list of modes, not by mode number: with
        // modes 0, 2 and 3 computed, that of mode 2 is at index 1.
        for (std::size_t k = 0; k < result.calculation.modes.size(); ++k) {
          if (result.calculation.modes[k].mode == result.mode) {
            result.answers->suggestedPosterior = result.calculation.posterior[k];
          }
        }
      }
    }
  }
  return result;
}

// Meant for a result without fault and without answers. A fault found before the mode is chosen
// leaves it at -1, and this text would then blame the observations instead of giving the error.
std::string NoAnswerText(const QuestionResult& result) {
  if (result.mode < 0) return "aucun mode n'est possible avec ce qui est observé";
  if (result.ruledOutByEvidence) {
    return "le mode " + family::ModeName(result.mode) +
           " n'est pas possible avec les tests et les génotypes connus (il l'est avec les phénotypes seuls)";
  }
  return "le mode " + family::ModeName(result.mode) + " n'est pas possible avec ce qui est observé";
}

}  // namespace sylvane::counselling
