#pragma once
// A counselling question on one family, as `risk` and `report` ask it: the
// evidence of the command line added to the family, the calculation under
// the mode --mode names (by default the one "suggère" names), and the
// answers for the persons --person names (by default every future child
// and every person of unknown phenotype).

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/evidence_options.h"
#include "cli/risk_answers.h"
#include "family/family.h"
#include "family/model.h"

namespace sylvane {

struct QuestionOptions {
  std::vector<std::string> persons;  // --person, repeatable
  EvidenceOptions evidence;          // --test, --genotype, --child-of

  bool asked() const { return !persons.empty() || !evidence.empty(); }
};

// Adds --person and the evidence options to `command`.
void AddQuestionOptions(CLI::App& command, QuestionOptions& options);

// The modes to compute for the --mode word `mode` (ar, ad, xlr, xld, 0..3,
// suggest): the one named, or the four when the suggested one is to be
// found; nothing for another word (a usage error).
std::optional<std::vector<int>> QuestionModes(const std::string& mode);

// Answers the question on `family` under `model`: a usage error (exit 2)
// for evidence or a --person that does not fit the family, a refusal (exit
// 1) for a family that cannot be computed or a mode that is not possible;
// `exitCode` then holds the code and nothing is returned. `source` names
// the file or the entry in messages. `family` receives the evidence.
std::optional<RiskAnswers> AnswerQuestion(const CliContext& context, const CLI::App& command,
                                          const QuestionOptions& options, const std::string& mode,
                                          const std::string& source, family::Family& family,
                                          const family::Model& model, int& exitCode);

}  // namespace sylvane
