#pragma once
// A counselling question on one family, as `risk` and `report` ask it: the
// family of a file or an archive entry, the model options, the evidence of
// the command line added to it, the calculation under the mode --mode names
// (by default the one "suggère" names), and the answers for the persons
// --person names (by default every future child and every person of
// unknown phenotype).

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/evidence_options.h"
#include "cli/family_source.h"
#include "cli/model_options.h"
#include "cli/risk_answers.h"
#include "family/family.h"
#include "family/model.h"

namespace sylvane {

struct QuestionOptions {
  std::vector<std::string> persons;  // --person, repeatable
  EvidenceOptions evidence;          // --test, --genotype, --child-of
  ModelOptions model;                // --allele-frequency, --penetrance

  // True when anything beyond the defaults is asked.
  bool asked() const { return !persons.empty() || !evidence.empty() || model.Given(); }
};

// Adds --person, the evidence options and the model options to `command`.
void AddQuestionOptions(CLI::App& command, QuestionOptions& options);

// The modes to compute for the --mode word `mode` (ar, ad, xlr, xld, 0..3,
// suggest): the one named, or the four when the suggested one is to be
// found; nothing for another word (a usage error).
std::optional<std::vector<int>> QuestionModes(const std::string& mode);

// The one family a question is about, with its model.
struct QuestionFamily {
  FamilySource source;  // the file or entry (its families moved out)
  SourcedFamily family;
  std::string place;    // "FILE : famille « F » : ", to begin messages
};

// Reads the family of the file or entry `argument` (the one `familyId`
// names, which a file of several families needs) and applies the model
// options: a usage error (exit 2) for a wrong model option or a file of
// several families without --family, a refusal (exit 1) for a file, an
// entry or a family that cannot be read; `exitCode` then holds the code.
std::optional<QuestionFamily> LoadQuestionFamily(const CliContext& context, const CLI::App& command,
                                                 const std::string& argument,
                                                 const std::optional<std::string>& familyId,
                                                 const QuestionOptions& options, int& exitCode);

// Answers the question on `question.family` (which receives the evidence):
// a usage error (exit 2) for evidence or a --person that does not fit the
// family, a refusal (exit 1) for a family that cannot be computed or a mode
// that is not possible; `exitCode` then holds the code and nothing is
// returned.
std::optional<RiskAnswers> AnswerQuestion(const CliContext& context, const CLI::App& command,
                                          const QuestionOptions& options, const std::string& mode,
                                          QuestionFamily& question, int& exitCode);

}  // namespace sylvane
