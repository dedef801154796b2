#pragma once
// A counselling question on one family, as `risk` and `report` ask it: the
// family of a file or an archive entry, the model options, the evidence of
// the command line added to it, the calculation under the mode --mode names
// (by default the one "suggère" names), and the answers for the persons
// --person names (by default every future child and every person of
// unknown phenotype).

#include <CLI/CLI.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/evidence_options.h"
#include "cli/family_source.h"
#include "cli/model_options.h"
#include "counselling/question.h"
#include "family/calculation.h"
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

// The question computed (counselling/question.h): every mode asked, the
// mode chosen, the persons asked about, and their answers when the chosen
// mode is possible.
using counselling::QuestionResult;
using counselling::RiskAnswers;

// Computes the question on `question.family` (which receives the evidence)
// under `modes` (0..3), the answers in `chosen` (one of them) or, when
// `chosen` is -1, in the mode "suggère" names among them: a usage error
// (exit 2) for evidence or a --person that does not fit the family, a
// refusal (exit 1) for a family that cannot be computed; `exitCode` then
// holds the code and nothing is returned. Under "suggère" only the modes
// the model defines for the family are computed, unless `everyMode`. A
// chosen mode that is not
// possible is no refusal here: the result then has no answers.
std::optional<QuestionResult> ComputeQuestion(const CliContext& context, const CLI::App& command,
                                              const QuestionOptions& options, std::span<const int> modes,
                                              int chosen, QuestionFamily& question, int& exitCode,
                                              bool everyMode = false);

// The question in the mode the --mode word `mode` names (by default the
// one "suggère" names), computing that mode alone or the four: as
// ComputeQuestion, and a mode that is not possible is refused (exit 1).
std::optional<RiskAnswers> AnswerQuestion(const CliContext& context, const CLI::App& command,
                                          const QuestionOptions& options, const std::string& mode,
                                          QuestionFamily& question, int& exitCode);

}  // namespace sylvane
