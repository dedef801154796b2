/*
 * Takes a counselling question from the command line to its answers in stages: the options are
 * declared, one family is loaded, the question is computed on it, and the answers are drawn from
 * the result. The stages share a QuestionFamily, which loading fills and computing changes by
 * adding the evidence. A stage that fails reports through the context, puts the code in exitCode
 * and returns an empty optional, so callers pass the code on without a second message.
 */
#include "cli/risk_question.h"

#include "cli/mode_choice.h"
#include "cli/family_output.h"
#include "cli/output.h"

namespace sylvane {

void AddQuestionOptions(CLI::App& command, QuestionOptions& options) {
  // expected(1) makes one --person take a single value, so a positional argument after it is not
  // swallowed; TakeAll gathers the repeats, and "--person A --person B" gives {A, B}.
  command
      .add_option("--person", options.persons,
                  "La personne dont on demande les risques ; répétable (par défaut : chaque enfant à venir et "
                  "chaque personne de phénotype inconnu)")
      ->type_name("ID")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  AddEvidenceOptions(command, options.evidence);
  AddModelOptions(command, options.model);
}

// A word that stands for several modes without being the suggestion is turned down, since a
// question is answered in one mode.
std::optional<std::vector<int>> QuestionModes(const std::string& mode) {
  const std::optional<ModeChoice> choice = ParseModeChoice(mode, true);
  if (!choice || (!choice->suggest && choice->modes.size() != 1)) return std::nullopt;
  return choice->modes;
}

std::optional<QuestionFamily> LoadQuestionFamily(const CliContext& context, const CLI::App& command,
                                                 const std::string& argument,
                                                 const std::optional<std::string>& familyId,
                                                 const QuestionOptions& options, int& exitCode) {
  // A wrong model option is a usage error before any file is read.
  family::Model defaults;
  // The scratch model is dropped; this call serves for its error alone. The options are applied
  // again to the family's own model once it is loaded.
  if (const std::optional<std::string> error = ApplyModelOptions(options.model, defaults)) {
    exitCode = context.UsageError(command, *error);
    return std::nullopt;
  }
  // The families are counted before any is made into persons, so that a
  // file of many families is refused without reading them all.
  std::optional<FamilyStream> stream = OpenFamilyStream(context, argument, familyId, exitCode);
  if (!stream) return std::nullopt;
  if (stream->size() == 0) {
    exitCode = context.Fail(TerminalText(stream->file + " : aucune famille"));
    return std::nullopt;
  }
  if (stream->size() > 1) {
    exitCode = context.UsageError(command, stream->file + " contient " + std::to_string(stream->size()) +
                                               " familles : --family ID pour choisir celle de la question");
    return std::nullopt;
  }
  QuestionFamily question;
  question.family = stream->Take(0);
  if (const std::optional<std::string> error = ApplyModelOptions(options.model, question.family)) {
    exitCode = context.UsageError(command, *error);
    return std::nullopt;
  }
  // The source is filled before FamilyPlace reads it to build the opening of later messages.
  question.source.file = stream->file;
  question.source.entry = std::move(stream->entry);
  question.place = FamilyPlace(question.source, question.family);
  // The future children may join what the file holds apart; the question
  // checks the family again once they are added.
  DeferChecksToChildren(options.evidence, question.family.family, question.family.error);
  // Tested after the deferral, which is given the error by reference, so that a fault the future
  // children may settle is not refused too early.
  if (!question.family.ok()) {
    exitCode = context.Fail(TerminalText(question.place + question.family.error));
    return std::nullopt;
  }
  return question;
}

std::optional<QuestionResult> ComputeQuestion(const CliContext& context, const CLI::App& command,
                                              const QuestionOptions& options, std::span<const int> modes,
                                              int chosen, QuestionFamily& question, int& exitCode,
                                              bool everyMode) {
  counselling::Question asked;
  asked.everyMode = everyMode;
  // The family is moved out to spare a copy and moved back below before any return, evidence
  // included. A second call with the same options would therefore apply the evidence to a family
  // that already has it.
  asked.family = std::move(question.family.family);
  asked.model = question.family.model;
  asked.modes.assign(modes.begin(), modes.end());
  asked.mode = chosen;
  asked.persons = options.persons;
  asked.personLabel = "--person";
  std::optional<std::string> error = EvidenceFromOptions(options.evidence, asked.family, asked.evidence);
  QuestionResult result;
  if (!error) result = counselling::AskQuestion(asked);
  question.family.family = std::move(asked.family);
  // Evidence that does not fit skips the calculation, and its own message takes precedence over
  // the result's.
  if (error || result.fault == counselling::Fault::Question) {
    exitCode = context.UsageError(command, error ? *error : result.error);
    return std::nullopt;
  }
  if (result.fault == counselling::Fault::Family) {
    exitCode = context.Fail(TerminalText(question.place + result.error));
    return std::nullopt;
  }
  return result;
}

std::optional<RiskAnswers> AnswerQuestion(const CliContext& context, const CLI::App& command,
                                          const QuestionOptions& options, const std::string& mode,
                                          QuestionFamily& question, int& exitCode) {
  const std::optional<std::vector<int>> modes = QuestionModes(mode);
  if (!modes) {
    exitCode = context.UsageError(command, "mode inconnu : « " + mode + " » (ar, ad, xlr, xld, 0 à 3, ou suggest)");
    return std::nullopt;
  }
  // A single mode in the list is the one chosen; with several, -1 leaves the choice to the
  // suggestion.
  std::optional<QuestionResult> result =
      ComputeQuestion(context, command, options, *modes, modes->size() == 1 ? modes->front() : -1, question, exitCode);
  if (!result) return std::nullopt;
  // ComputeQuestion lets a result without answers through, which the report prints as a reason;
  // here it becomes a failure.
  if (!result->answers) {
    exitCode = context.Fail(TerminalText(question.place + counselling::NoAnswerText(*result)));
    return std::nullopt;
  }
  return std::move(result->answers);
}

}  // namespace sylvane
