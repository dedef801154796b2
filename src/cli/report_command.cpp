// report FILE|ENTRY FILE.pdf: the counselling report, A4 pages in French:
// the exact calculation of every mode, the answer to the question asked
// ("Réponse": the options of risk), the inputs that decide it, the figure
// on a page of its own (for an entry), the genotype table of the chosen
// mode (beside the saved simulation's shares under a mode named), and the
// model's assumptions. A family file is reported by the family calculation.

#include <chrono>
#include <ctime>
#include <memory>

#include "cli/archive_access.h"
#include "cli/commands.h"
#include "cli/family_output.h"
#include "cli/family_source.h"
#include "cli/figure_choice.h"
#include "cli/mode_choice.h"
#include "cli/output.h"
#include "cli/risk_question.h"
#include "exact/exact.h"
#include "figure/family_report.h"
#include "figure/french_text.h"
#include "figure/report.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

constexpr std::array<int, 4> kAllModes{0, 1, 2, 3};

struct ReportOptions {
  std::string source;
  std::string file;
  std::optional<std::string> mode;
  std::optional<std::string> family;
  QuestionOptions question;
};

std::string Today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return FrenchDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

// The mode --mode names, or -1 for the one "suggère" names.
int NamedMode(const ReportOptions& options) {
  if (!options.mode || !NamesOneMode(*options.mode)) return -1;
  return ParseModeChoice(*options.mode, true)->modes.front();
}

// The lines of the section "Réponse": the answers in the mode detailed, or
// why there are none. Empty when no question was asked and nobody's
// phenotype is unknown.
std::vector<std::string> AnswerSection(const ReportOptions& options, const QuestionResult& result) {
  if (!options.question.asked() && result.persons.empty()) return {};
  if (!result.answers) {
    std::string why = counselling::NoAnswerText(result);
    why[0] = 'L';
    return {why + kColon + " pas de réponse."};
  }
  std::vector<std::string> lines = counselling::AnswerLines(*result.answers, true);
  if (const std::optional<std::string> line = counselling::SuggestionLine(*result.answers)) {
    // In print as the answers are: no break before ":" nor inside the
    // guillemets.
    std::string text = "M" + line->substr(1) + ".";
    for (const std::string_view blank : {" : ", "« ", " »", " ("}) {
      std::string kept(blank);
      for (char& c : kept) c = c == ' ' ? '\x01' : c;
      for (std::size_t at = text.find(blank); at != std::string::npos; at = text.find(blank, at + 1)) {
        text.replace(at, blank.size(), kept);
      }
    }
    std::string typeset;
    for (const char c : text) typeset += c == '\x01' ? std::string("\u00a0") : std::string(1, c);
    lines.insert(lines.begin(), typeset);
  }
  return lines;
}

int WriteReport(const CliContext& context, const ReportOptions& options, const ReportContent& content,
                const std::string& done) {
  std::string message;
  const std::optional<std::string> pdf = RenderReportPages(BuildReportPages(content), content.name, message);
  if (!pdf) return context.Fail(content.name + " : pas de rapport : " + message);
  int exitCode = kExitDone;
  if (!WriteWholeFile(context, options.file, *pdf, exitCode)) return exitCode;
  context.out << done << " écrit dans " << options.file << "\n";
  return kExitDone;
}

int RunFamilyReport(const CliContext& context, const CLI::App& command, const ReportOptions& options) {
  int exitCode = kExitDone;
  std::optional<QuestionFamily> question =
      LoadQuestionFamily(context, command, options.source, options.family, options.question, exitCode);
  if (!question) return exitCode;
  std::optional<QuestionResult> result =
      ComputeQuestion(context, command, options.question, kAllModes, NamedMode(options), *question, exitCode, true);
  if (!result) return exitCode;
  FamilyReportInput input;
  input.family = std::move(question->family.family);
  input.model = question->family.model;
  input.calculation = std::move(result->calculation);
  input.date = Today();
  // No mode possible: the report details the one "suggère" falls back on.
  if (result->mode >= 0) input.mode = result->mode;
  input.source = TerminalText(question->source.file);
  input.answer = AnswerSection(options, *result);
  input.asked = result->persons;
  std::string message;
  std::optional<ReportContent> content = FamilyReportContent(input, message);
  const std::string name = TerminalText(input.family.name);
  if (!content) return context.Fail(question->place + "pas de rapport : " + message);
  return WriteReport(context, options, *content, name + " : rapport de la famille");
}

int RunEntryReport(const CliContext& context, const CLI::App& command, const ReportOptions& options) {
  family::Model scratch;
  if (auto error = ApplyModelOptions(options.question.model, scratch)) return context.UsageError(command, *error);
  int exitCode = kExitDone;
  // The entry, and the grid seen as a family for the answer.
  std::optional<FamilySource> source = ReadFamilySource(context, options.source, std::nullopt, exitCode);
  if (!source) return exitCode;
  if (auto error = ApplyModelOptions(options.question.model, *source)) return context.UsageError(command, *error);
  const LoadedEntry& entry = *source->entry;
  ReportInput input;
  input.pedigree = entry.pedigree;
  input.date = Today();
  input.exact = CompareModesExactly(entry.pedigree.grid);
  // A mode named (not "suggest") is a mode given: the saved simulation's
  // shares may then be shown under it.
  if (options.mode && NamesOneMode(*options.mode)) input.mode = FigureMode(*options.mode, input.exact);
  std::string message;
  std::optional<ReportContent> content = GridReportContent(input, message);
  const std::string name = ShownName(entry.pedigree.Name());
  if (!content) return context.Fail(name + " : pas de rapport : " + message);
  QuestionFamily question;
  question.family = std::move(source->families.front());
  source->families.clear();
  question.source = std::move(*source);
  question.place = FamilyPlace(question.source, question.family);
  // A grid the family calculation cannot take still has its report; a
  // question asked of it is refused.
  if (!question.family.ok() && options.question.asked()) {
    return context.Fail(TerminalText(question.place + question.family.error));
  }
  if (question.family.ok()) {
    // The answer in the mode the tables detail.
    const int mode = ReportMode(input);
    std::optional<QuestionResult> result =
        ComputeQuestion(context, command, options.question, kAllModes, mode, question, exitCode, true);
    if (!result) return exitCode;
    content->answer = AnswerSection(options, *result);
    if (!content->answer.empty() && (!options.question.evidence.empty() || options.question.model.Given())) {
      content->answer.push_back("Les tableaux et la figure qui suivent sont ceux de l'arbre seul" +
                                std::string(kColon) + " la réponse tient compte en plus des données ci-dessus.");
    }
  }
  return WriteReport(context, options, *content, name + " : rapport de l'entrée " + std::to_string(entry.number));
}

int RunReport(const CliContext& context, const CLI::App& command, const ReportOptions& options) {
  if (LowerExtension(options.file) != "pdf") {
    return context.UsageError(command, "le rapport est un fichier .pdf, pas « " + options.file + " »");
  }
  if (options.mode && !IsFigureModeWord(*options.mode)) {
    return context.UsageError(command, "mode inconnu : « " + *options.mode + " » (" + kFigureModeWords + ")");
  }
  if (IsFamilyFile(options.source)) return RunFamilyReport(context, command, options);
  if (options.family) {
    return context.UsageError(command, "--family ne vaut que pour un fichier de familles (.ped, .json, .tsv, .txt)");
  }
  return RunEntryReport(context, command, options);
}

}  // namespace

void AddReportCommand(CLI::App& app, CliContext& context) {
  CLI::App* command = app.add_subcommand(
      "report", "Écrit le rapport de conseil d'une entrée ou d'une famille d'un fichier (PDF, A4, en français)");
  auto options = std::make_shared<ReportOptions>();
  command
      ->add_option("FICHIER|ENTRÉE", options->source,
                   "Un fichier de familles existant (.ped, .json, .tsv ou .txt) ; sinon le numéro de l'entrée de "
                   "l'archive (1 = la première) ou son nom")
      ->required();
  command->add_option("FILE", options->file, "Le fichier .pdf à écrire")->required();
  command->add_option("--mode", options->mode, std::string("Le mode détaillé : ") + kFigureModeWords)
      ->type_name("MODE");
  command->add_option("--family", options->family, "La famille du fichier (nécessaire quand il en contient plusieurs)")
      ->type_name("ID");
  // The question of risk: its answer is the section "Réponse".
  AddQuestionOptions(*command, options->question);
  command->callback([&context, command, options] {
    context.Select([&context, command, options] { return RunReport(context, *command, *options); });
  });
}

}  // namespace sylvane
