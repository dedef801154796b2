// report ENTRY FILE.pdf: the counselling report, A4 pages in French: the
// exact calculation of every mode, the inputs that decide it, the figure on
// a page of its own, the genotype table of the chosen mode (beside the
// saved simulation's shares under a mode named), and the model's
// assumptions.

#include <chrono>
#include <ctime>
#include <memory>

#include "cli/archive_access.h"
#include "cli/family_source.h"
#include "cli/mode_choice.h"
#include "cli/model_options.h"
#include "cli/commands.h"
#include "cli/figure_choice.h"
#include "cli/output.h"
#include "exact/exact.h"
#include "figure/family_report.h"
#include "figure/french_text.h"
#include "figure/report.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

struct ReportOptions {
  std::string entry;
  std::string file;
  std::optional<std::string> mode;
  std::optional<std::string> family;
  ModelOptions model;
};

std::string Today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return FrenchDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

int RunReport(const CliContext& context, const CLI::App& command, const ReportOptions& options) {
  if (LowerExtension(options.file) != "pdf") {
    return context.UsageError(command, "le rapport est un fichier .pdf, pas « " + options.file + " »");
  }
  if (options.mode && !IsFigureModeWord(*options.mode)) {
    return context.UsageError(command, "mode inconnu : « " + *options.mode + " » (" + kFigureModeWords + ")");
  }
  {
    family::Model scratch;
    if (auto error = ApplyModelOptions(options.model, scratch)) return context.UsageError(command, *error);
  }
  int exitCode = kExitDone;
  if (IsFamilyFile(options.entry)) {
    std::optional<FigureFamily> computed =
        ComputeFigureFamily(context, command, options.entry, options.family, options.model, exitCode);
    if (!computed) return exitCode;
    FamilyReportInput input;
    input.family = std::move(computed->family);
    input.model = std::move(computed->model);
    input.calculation = std::move(computed->calculation);
    input.date = Today();
    if (options.mode && NamesOneMode(*options.mode)) input.mode = ParseModeChoice(*options.mode, true)->modes.front();
    std::string message;
    const std::optional<std::string> pdf =
        RenderReportPages(BuildFamilyReport(input), input.family.name, message);
    if (!pdf) return context.Fail(computed->place + "pas de rapport : " + message);
    if (!WriteWholeFile(context, options.file, *pdf, exitCode)) return exitCode;
    context.out << computed->place << "rapport écrit dans " << options.file << "\n";
    return kExitDone;
  }
  if (options.family || options.model.Given()) {
    return context.UsageError(command, "--family, --allele-frequency et --penetrance ne valent que pour un fichier "
                                       "de familles (.ped, .json, .tsv, .txt)");
  }
  const std::optional<LoadedEntry> entry = LoadEntry(context, options.entry, exitCode);
  if (!entry) return exitCode;
  ReportInput input;
  input.pedigree = entry->pedigree;
  input.date = Today();
  input.exact = CompareModesExactly(entry->pedigree.grid);
  // A mode named (not "suggest") is a mode given: the saved simulation's
  // shares may then be shown under it.
  if (options.mode && NamesOneMode(*options.mode)) input.mode = FigureMode(*options.mode, input.exact);
  std::string message;
  const std::optional<std::string> pdf = RenderReport(input, message);
  const std::string name = ShownName(entry->pedigree.Name());
  if (!pdf) return context.Fail(name + " : pas de rapport : " + message);
  if (!WriteWholeFile(context, options.file, *pdf, exitCode)) return exitCode;
  context.out << name << " : rapport de l'entrée " << entry->number << " écrit dans " << options.file << "\n";
  return kExitDone;
}

}  // namespace

void AddReportCommand(CLI::App& app, CliContext& context) {
  CLI::App* command = app.add_subcommand(
      "report", "Écrit le rapport de conseil d'une entrée ou d'une famille d'un fichier (PDF, A4, en français)");
  auto options = std::make_shared<ReportOptions>();
  command->add_option("ENTRY", options->entry,
                      "Le numéro de l'entrée (1 = la première) ou son nom ; ou un fichier de familles existant (.ped, "
                      ".json, .tsv ou .txt)")
      ->required();
  command->add_option("FILE", options->file, "Le fichier .pdf à écrire")->required();
  command->add_option("--mode", options->mode,
                      std::string("Le mode détaillé : ") + kFigureModeWords)
      ->type_name("MODE");
  command->add_option("--family", options->family, "Fichier de familles : la famille du rapport (s'il en a plusieurs)")
      ->type_name("ID");
  AddModelOptions(*command, options->model);
  command->callback([&context, command, options] {
    context.Select([&context, command, options] { return RunReport(context, *command, *options); });
  });
}

}  // namespace sylvane
