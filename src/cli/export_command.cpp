// export ENTRY FILE: the entry as a file, the format by the extension: .json
// the versioned pedigree form, .ped the six-column pedigree format, .svg,
// .pdf and .png the figure in standard notation.
// export FAMILYFILE FILE [--family ID]: the figure of a family of a family
// file (.svg, .pdf, .png), with the probabilities of its exact calculation.
// A figure of any size: --page puts it on pages of paper, a PDF is never
// cut into pages larger than readers accept, a PNG too large is refused.

#include <cmath>
#include <memory>

#include "cli/archive_access.h"
#include "cli/family_source.h"
#include "cli/mode_choice.h"
#include "cli/model_options.h"
#include "cli/commands.h"
#include "cli/figure_choice.h"
#include "cli/output.h"
#include "cli/value_parsing.h"
#include "exact/exact.h"
#include "exchange/ped_file.h"
#include "exchange/pedigree_json.h"
#include "figure/cairo_output.h"
#include "figure/family_figure.h"
#include "figure/figure_pages.h"
#include "figure/report.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

// The command line as typed. The optional fields stay unset when the user leaves the option out,
// so RunExport can refuse an option that does not suit the file's format even when its value
// equals the default: `--probabilities exact` with a .json file is an error.
struct ExportOptions {
  std::string entry;
  std::string file;
  std::optional<std::string> mode;
  std::optional<std::string> probabilities;
  std::optional<std::string> dpi;
  std::optional<std::string> family;
  std::optional<std::string> page;
  ModelOptions model;
};

// A PNG larger than this many pixels is refused: one picture would take
// hundreds of megabytes.
constexpr double kLargestPngPixels = 100e6;
// The free margin of a page the figure is put on.
constexpr double kPageMargin = 36;

// The figure's file: on pages of `paper` when given (a PDF over as many
// pages as it takes, an SVG or PNG fitted to one), a PDF wider or taller
// than readers accept cut into pages that they do; a PNG above
// kLargestPngPixels refused, `refusal` saying why.
std::optional<std::string> ExportedFigure(const Drawing& drawing, FigureFormat format, int dpi,
                                          const std::optional<PaperSize>& paper, const std::string& title,
                                          std::string& refusal) {
  // Stays empty when the drawing is written as it is, at its own size; the code below tells the
  // two cases apart by that alone.
  std::vector<Drawing> pages;
  if (paper) {
    // Only a PDF gets a floor on the size of its text. With 0, an SVG or a PNG may shrink as far
    // as one page demands, since the single-drawing path below writes just one.
    pages = FigureOnPages(drawing, *paper, kPageMargin, format == FigureFormat::Pdf ? kReportSmallestText : 0);
  } else if (format == FigureFormat::Pdf && (drawing.width > kLargestPdfPage || drawing.height > kLargestPdfPage)) {
    // Reached only without --page, which takes precedence. One side over the limit is enough to
    // cut the figure up.
    pages = FigureOnPages(drawing, PaperSize{kLargestPdfPage, kLargestPdfPage}, kPageMargin, kReportSmallestText);
  }
  // A reference into `pages` or to the caller's drawing, so `pages` must not change from here on.
  const Drawing& one = pages.empty() ? drawing : pages.front();
  if (format == FigureFormat::Png) {
    // Drawing units are 1/72 inch. A drawing of 595 × 842 at 300 dpi gives 2480 × 3509 pixels,
    // about 8.7 million, and passes; at 1200 dpi it gives 9917 × 14034, about 139.2 million, and
    // is refused. The size is computed in doubles before anything is rendered, so a huge drawing
    // neither overflows an int nor allocates its picture.
    const double width = std::ceil(one.width * dpi / 72.0), height = std::ceil(one.height * dpi / 72.0);
    if (width * height > kLargestPngPixels) {
      // The megapixels are rounded up, so that a picture just over the limit reads as 101 and not
      // as the 100 that is allowed. Filling `refusal` is also what lets the callers tell this case
      // from a failed rendering, which leaves it empty.
      refusal = "une image de " + std::to_string(static_cast<long long>(width)) + " × " +
                std::to_string(static_cast<long long>(height)) + " pixels (" +
                std::to_string(static_cast<long long>(std::ceil(width * height / 1e6))) +
                " mégapixels) dépasse les 100 mégapixels admis : donnez un --dpi plus petit, --page A4 (ou A3, "
                "letter), ou écrivez une figure .pdf ou .svg";
      return std::nullopt;
    }
  }
  // The title goes only into a PDF of several pages; a single page takes the same path as a
  // drawing that was never put on pages.
  if (pages.size() > 1) return RenderPdfPages(pages, title);
  return RenderFigure(one, format, dpi);
}

// The figure of a family of a family file.
int RunFamilyExport(const CliContext& context, const CLI::App& command, const ExportOptions& options,
                    FigureFormat format, int dpi, const std::string& source) {
  // Expects options that RunExport has already checked: the mode word is parsed again here and its
  // result used without a test, and `source` can only be "exact" or "none".
  int exitCode = kExitDone;
  const std::optional<ModeChoice> choice = ParseModeChoice(options.mode.value_or("suggest"), true);
  const bool suggested = choice->suggest;
  // No value means that the calculation is left to choose the mode.
  const std::optional<int> named = suggested ? std::nullopt : std::optional<int>(choice->modes.front());
  const std::optional<FigureFamily> computed =
      ComputeFigureFamily(context, command, options.entry, options.family, options.model, named, exitCode);
  if (!computed) return exitCode;
  const family::FamilyCalculation& calc = computed->calculation;
  // The mode shown: the one named, or the one "suggère" chose, or with no
  // mode compatible the first computed.
  const int mode = named ? *named : calc.suggested >= 0 ? calc.suggested : calc.modes.front().mode;
  FamilyFigureOptions figureOptions;
  figureOptions.mode = mode;
  // Set only when the choice was left to the calculation. A mode the user names is drawn even if
  // it is impossible, and gets its own note below.
  figureOptions.noModeCompatible = suggested && calc.suggested < 0;
  // Finds the result of the mode shown. The loop stops on the last element at the latest, so the
  // index stays in range for any non-empty list; calc.modes must hold at least one mode.
  std::size_t shown = 0;
  while (shown + 1 < calc.modes.size() && calc.modes[shown].mode != mode) ++shown;
  const family::FamilyModeResult& result = calc.modes[shown];
  // With "none", neither a note nor a result is set, and the figure options carry the mode alone.
  if (source == "exact") {
    if (figureOptions.noModeCompatible) {
      figureOptions.note = "Aucun mode n'est compatible avec les phénotypes : aucune probabilité.";
    } else if (!result.possible) {
      figureOptions.note = "Ce mode est impossible pour cette famille : aucune probabilité.";
    } else {
      // A pointer into `computed`, not a copy: `computed` must stay alive and unchanged until
      // BuildFamilyFigure returns.
      figureOptions.result = &result;
    }
  }
  const FamilyFigure figure = BuildFamilyFigure(computed->family, figureOptions);
  if (!figure.ok) return context.Fail(computed->place + "pas de figure : " + figure.message);
  std::string refusal;
  std::optional<std::string> rendered =
      ExportedFigure(figure.drawing, format, dpi, PaperNamed(options.page.value_or("")), computed->family.name, refusal);
  // A refusal carries its own explanation and advice; without one, the rendering itself failed and
  // only a general message can be given.
  if (!rendered && !refusal.empty()) return context.Fail(options.file + " : " + refusal);
  if (!rendered) return context.Fail(options.file + " : la figure n'a pas pu être dessinée");
  if (!WriteWholeFile(context, options.file, *rendered, exitCode)) return exitCode;
  context.out << computed->place << "figure écrite dans " << options.file << "\n";
  return kExitDone;
}

// Checks the options against each other and against the file's extension first, and only then
// loads the entry or computes the family, so that a mistyped command costs no calculation and
// writes nothing. Later steps lean on these checks: moving one below the dispatch to
// RunFamilyExport would leave family files without it.
int RunExport(const CliContext& context, const CLI::App& command, const ExportOptions& options) {
  const std::string ext = LowerExtension(options.file);
  const std::optional<FigureFormat> figure = FigureFormatForPath(options.file);
  if (ext != "json" && ext != "ped" && !figure) {
    return context.UsageError(command, "extension inconnue : « " + options.file + " » (.json, .ped, .svg, .pdf ou .png)");
  }
  // From here on, a set figure option implies that `figure` has a value, which the --dpi test
  // relies on to give the right message.
  if (!figure && (options.mode || options.probabilities || options.dpi || options.page)) {
    return context.UsageError(command,
                              "--mode, --probabilities, --dpi et --page ne valent que pour une figure (.svg, .pdf, .png)");
  }
  if (options.page && !PaperNamed(*options.page)) {
    return context.UsageError(command, "--page : « " + *options.page + " » (" + kPaperNames + ")");
  }
  if (options.dpi && figure != FigureFormat::Png) {
    return context.UsageError(command, "--dpi ne vaut que pour une image .png");
  }
  // The resolution handed on for the other formats too, where the user cannot set it.
  int dpi = 300;
  if (options.dpi) {
    // The bounds are checked while parsing, so the narrowing to int below cannot lose anything.
    const auto value = ParseWhole(*options.dpi, 10, 1200);
    if (!value) return context.UsageError(command, "--dpi : un nombre entier de 10 à 1200 attendu, pas « " + *options.dpi + " »");
    dpi = static_cast<int>(*value);
  }
  const std::string source = options.probabilities.value_or("exact");
  if (source != "exact" && source != "saved" && source != "none") {
    return context.UsageError(command, "--probabilities : « " + source + " » (exact, saved ou none)");
  }
  if (options.mode && !IsFigureModeWord(*options.mode)) {
    return context.UsageError(command, "mode inconnu : « " + *options.mode + " » (" + kFigureModeWords + ")");
  }
  // The archive does not keep the mode a saved simulation ran under: its
  // shares are shown only under a mode the user names.
  if (source == "saved" && !IsFamilyFile(options.entry) && !(options.mode && NamesOneMode(*options.mode))) {
    return context.UsageError(command,
                              "--probabilities saved demande --mode ar, ad, xlr ou xld : l'archive ne garde pas le "
                              "mode de la simulation enregistrée");
  }

  {
    // The model options are tried on a model that is then thrown away, just to report a bad value
    // as a usage error before any file is read. The options are passed on unapplied. This also
    // runs for an archive entry, so a malformed value is reported ahead of the refusal of model
    // options below.
    family::Model scratch;
    if (auto error = ApplyModelOptions(options.model, scratch)) return context.UsageError(command, *error);
  }
  if (IsFamilyFile(options.entry)) {
    if (!figure) {
      return context.UsageError(command, "un fichier de familles s'exporte en figure : .svg, .pdf ou .png");
    }
    if (source == "saved") {
      return context.UsageError(command, "--probabilities saved ne vaut que pour une entrée de l'archive");
    }
    // The family path ends here; everything below deals with an entry of the archive.
    return RunFamilyExport(context, command, options, *figure, dpi, source);
  }
  // These options would have no effect on an archive entry, so they are refused and not silently
  // ignored.
  if (options.family || options.model.Given()) {
    return context.UsageError(command, "--family, --allele-frequency et --penetrance ne valent que pour un fichier "
                                       "de familles (.ped, .json, .tsv, .txt)");
  }
  int exitCode = kExitDone;
  const std::optional<LoadedEntry> entry = LoadEntry(context, options.entry, exitCode);
  if (!entry) return exitCode;
  const std::string name = ShownName(entry->pedigree.Name());

  std::string bytes;
  if (ext == "json") {
    bytes = PedigreeJsonText(entry->pedigree);
  } else if (ext == "ped") {
    // Unlike the JSON form, the PED form can fail for a pedigree, and the reason is shown to the
    // user.
    PedWriteResult ped = WritePedText(entry->pedigree);
    if (!ped.ok) return context.Fail(name + " : pas de fichier PED : " + ped.message);
    bytes = std::move(ped.text);
  } else {
    // Computed whatever the source of the probabilities, because the choice of a mode for
    // "suggest" and the figure's options both take it as input.
    const ExactComparison exact = CompareModesExactly(entry->pedigree.grid);
    const std::optional<int> mode = FigureMode(options.mode.value_or("suggest"), exact);
    if (!mode) return context.UsageError(command, "mode inconnu : « " + *options.mode + " » (" + kFigureModeWords + ")");
    // True for any word that does not name a single mode, as well as for no --mode at all.
    const bool suggested = !options.mode || !NamesOneMode(*options.mode);
    const FigureChoice choice = FigureOptionsFor(source, entry->pedigree, exact, *mode, suggested);
    if (!choice.options) return context.Fail(name + " : pas de figure : " + choice.refusal);
    FigureResult drawing = BuildFigure(entry->pedigree, *choice.options);
    if (!drawing.ok) return context.Fail(name + " : pas de figure : " + drawing.message);
    std::string refusal;
    std::optional<std::string> rendered =
        ExportedFigure(drawing.drawing, *figure, dpi, PaperNamed(options.page.value_or("")), name, refusal);
    if (!rendered && !refusal.empty()) return context.Fail(options.file + " : " + refusal);
    if (!rendered) return context.Fail(options.file + " : la figure n'a pas pu être dessinée");
    bytes = std::move(*rendered);
  }
  // The one place where an archive entry's file is written, whatever the format. All the content
  // is ready by then, so a refusal or a failed drawing above leaves an existing file as it was.
  if (!WriteWholeFile(context, options.file, bytes, exitCode)) return exitCode;
  context.out << name << " : entrée " << entry->number << " exportée dans " << options.file << "\n";
  return kExitDone;
}

}  // namespace

// Declares the command and its options; the work is done by RunExport.
void AddExportCommand(CLI::App& app, CliContext& context) {
  CLI::App* command = app.add_subcommand(
      "export",
      "Exporte une entrée : .json (forme versionnée), .ped (six colonnes), .svg, .pdf ou .png (figure) ; ou la "
      "figure d'une famille d'un fichier de familles");
  // Shared, because the parser fills these fields after this function has returned. The callback's
  // copy of the pointer keeps them alive for as long as the command holds the callback.
  auto options = std::make_shared<ExportOptions>();
  command->add_option("FICHIER|ENTRÉE", options->entry,
                      "Le numéro de l'entrée (1 = la première) ou son nom ; ou un fichier de familles existant (.ped, "
                      ".json, .tsv ou .txt), dont la figure d'une famille est écrite")
      ->required();
  command->add_option("FILE", options->file, "Le fichier à écrire ; son extension en donne le format")->required();
  command->add_option("--mode", options->mode, std::string("Figure : le mode montré, ") + kFigureModeWords)
      ->type_name("MODE");
  command->add_option("--probabilities", options->probabilities,
                      "Figure : exact (par défaut), saved (les parts des compteurs enregistrés, avec --mode "
                      "ar, ad, xlr ou xld : celui de la simulation) ou none")
      ->type_name("SOURCE");
  command->add_option("--dpi", options->dpi,
                      "Image .png : la résolution en points par pouce, de 10 à 1200 (300 par défaut)")
      ->type_name("N");
  command->add_option("--page", options->page,
                      "Figure : la mettre sur des pages A4, A3 ou letter (une .svg ou .png réduite à une page, une "
                      ".pdf sur autant de pages qu'il faut pour rester lisible)")
      ->type_name("FORMAT");
  command->add_option("--family", options->family, "Fichier de familles : la famille à dessiner (s'il en a plusieurs)")
      ->type_name("ID");
  AddModelOptions(*command, options->model);
  // `context` is captured by reference and must outlive the app. RunExport is not called directly:
  // it is handed to context.Select as a function that yields the exit code.
  command->callback([&context, command, options] {
    context.Select([&context, command, options] { return RunExport(context, *command, *options); });
  });
}

}  // namespace sylvane
