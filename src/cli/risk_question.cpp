#include "cli/risk_question.h"

#include "cli/mode_choice.h"
#include "cli/output.h"
#include "family/calculation.h"
#include "family/check.h"

namespace sylvane {

void AddQuestionOptions(CLI::App& command, QuestionOptions& options) {
  command
      .add_option("--person", options.persons,
                  "La personne dont on demande les risques ; répétable (par défaut : chaque enfant à venir et "
                  "chaque personne de phénotype inconnu)")
      ->type_name("ID")
      ->expected(1);
  AddEvidenceOptions(command, options.evidence);
}

std::optional<std::vector<int>> QuestionModes(const std::string& mode) {
  const std::optional<ModeChoice> choice = ParseModeChoice(mode, true);
  if (!choice || (!choice->suggest && choice->modes.size() != 1)) return std::nullopt;
  return choice->modes;
}

std::optional<RiskAnswers> AnswerQuestion(const CliContext& context, const CLI::App& command,
                                          const QuestionOptions& options, const std::string& mode,
                                          const std::string& source, family::Family& family,
                                          const family::Model& model, int& exitCode) {
  const std::optional<std::vector<int>> modes = QuestionModes(mode);
  const std::string where = source + " : famille " + ShownName(family.name) + " : ";
  const auto usage = [&](const std::string& message) {
    exitCode = context.UsageError(command, message);
    return std::nullopt;
  };
  const auto refuse = [&](const std::string& message) {
    exitCode = context.Fail(where + message);
    return std::nullopt;
  };
  if (!modes) return usage("mode inconnu : « " + mode + " » (ar, ad, xlr, xld, 0 à 3, ou suggest)");
  if (const std::optional<std::string> error = ApplyEvidence(options.evidence, *modes, family)) return usage(*error);
  std::string unknownId;
  const std::vector<std::size_t> persons = AskedPersons(family, options.persons, unknownId);
  if (!unknownId.empty()) {
    return usage("--person « " + unknownId + " » : pas de personne « " + unknownId + " » dans la famille " +
                 family.name);
  }
  // Evidence the file itself carries is refused as the file's fault.
  for (const family::FamilyPerson& person : family.persons) {
    if (const std::optional<std::string> problem = EvidenceProblem(person, *modes)) return refuse(*problem);
  }
  if (const std::optional<std::string> problem = family::CheckFamily(family)) return refuse(*problem);
  const family::FamilyCalculation calculation = family::CalculateFamily(family, model, *modes);
  if (!calculation.ok()) return refuse(calculation.error);
  const int chosen = modes->size() == 1 ? modes->front() : calculation.suggested;
  if (chosen < 0) return refuse("aucun mode n'est possible avec ce qui est observé");
  for (const family::FamilyModeResult& result : calculation.modes) {
    if (result.mode != chosen) continue;
    if (!result.possible) {
      return refuse("le mode " + ModeNameText(chosen) + " n'est pas possible avec ce qui est observé");
    }
    return AnswerRisks(family, model, result, persons);
  }
  return refuse("le mode " + ModeNameText(chosen) + " n'a pas été calculé");
}

}  // namespace sylvane
