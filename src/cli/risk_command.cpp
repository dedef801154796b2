// risk FILE|ENTRY: the answer to a counselling question in words. For each
// person asked about, the risk of being or becoming affected and the
// probability of carrying the allele, as "1 sur N (x %)", under one mode;
// then the model the answer rests on.

#include <memory>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/risk_question.h"

namespace sylvane {

namespace {

// Both words start as strings with their defaults already in place, so an option left out passes
// through the same checks as one typed in.
struct RiskOptions {
  std::string source;
  std::optional<std::string> family;
  std::string mode = "suggest";
  std::string format = "text";
  QuestionOptions question;
};

// The suggestion line comes first when there is one. With no person to answer for, the text says
// so and names --person, and AnswerLines still runs for the lines it adds.
std::string ToText(const RiskAnswers& answers) {
  std::string text;
  if (const std::optional<std::string> line = counselling::SuggestionLine(answers)) text += *line + "\n";
  if (answers.answers.empty()) {
    text += "Aucune personne à qui répondre : ni enfant à venir ni phénotype inconnu (--person ID pour en choisir)\n";
  }
  for (const std::string& line : counselling::AnswerLines(answers)) text += line + "\n";
  return text;
}

// The format and the mode are checked before the family is loaded, so a mistyped word ends as a
// usage error without a file being read. CSV is refused here through the false given to
// ParseFormat.
int RunRisk(const CliContext& context, const CLI::App& command, const RiskOptions& options) {
  const std::optional<OutputFormat> format = ParseFormat(options.format, false);
  if (!format) return context.UsageError(command, "format inconnu : « " + options.format + " » (text ou json)");
  if (!QuestionModes(options.mode)) {
    return context.UsageError(command, "mode inconnu : « " + options.mode + " » (ar, ad, xlr, xld, 0 à 3, ou suggest)");
  }
  int exitCode = kExitDone;
  std::optional<QuestionFamily> question =
      LoadQuestionFamily(context, command, options.source, options.family, options.question, exitCode);
  if (!question) return exitCode;
  // On failure the message has already gone out through the context and exitCode holds the code,
  // so the caller just returns it.
  const std::optional<RiskAnswers> answers =
      AnswerQuestion(context, command, options.question, options.mode, *question, exitCode);
  if (!answers) return exitCode;
  if (*format == OutputFormat::Json) {
    context.out << JsonText(counselling::AnswersJson(*answers));
  } else {
    context.out << ToText(*answers);
  }
  return kExitDone;
}

}  // namespace

void AddRiskCommand(CLI::App& app, CliContext& context) {
  CLI::App* command = app.add_subcommand(
      "risk", "Répond en mots : le risque d'être atteint et de porter l'allèle de chaque personne demandée");
  // CLI11 keeps references to the fields bound below and fills them while parsing, after this
  // function has returned. The shared pointer held by the callback keeps them alive at a fixed
  // address.
  auto options = std::make_shared<RiskOptions>();
  command
      ->add_option("FICHIER|ENTRÉE", options->source,
                   "Un fichier de familles existant (.ped, .json, .tsv ou .txt) ; sinon le numéro de l'entrée de "
                   "l'archive (1 = la première) ou son nom, vue comme une famille (ses fondateurs et conjoints "
                   "gardent leur « Proba hétéro »)")
      ->required();
  command->add_option("--family", options->family, "La famille du fichier (nécessaire quand il en contient plusieurs)")
      ->type_name("ID");
  command->add_option("--mode", options->mode, "ar, ad, xlr, xld, 0 à 3, ou suggest (par défaut) : le mode que "
                                                 "« suggère » nomme")
      ->type_name("MODE");
  command->add_option("--format", options->format, "text (par défaut) ou json")->type_name("FORMAT");
  AddQuestionOptions(*command, options->question);
  // Parsing runs this callback, which hands the context the work as a function. The context is
  // captured by reference and must outlive it, whereas the options are shared by copying the
  // pointer.
  command->callback([&context, command, options] {
    context.Select([&context, command, options] { return RunRisk(context, *command, *options); });
  });
}

}  // namespace sylvane
