// exact FILE|ENTRY: the exact calculation of each mode: its likelihood, its
// posterior probability among the modes computed, the mode "suggère" would
// name, and every person's probability of each genotype. A family file
// (family_source.h) is computed family by family under the model of the
// file and the options; an entry without model options or evidence by the
// grid's own calculation, as always, and with them as a family. Test
// results, known genotypes and future children (evidence_options.h) enter
// one family; a person of unknown phenotype also gets the risk of being or
// becoming affected.

#include <chrono>
#include <memory>

#include "cli/archive_access.h"
#include "cli/commands.h"
#include "cli/evidence_options.h"
#include "cli/family_output.h"
#include "cli/family_source.h"
#include "cli/json_writer.h"
#include "cli/mode_choice.h"
#include "cli/model_options.h"
#include "cli/output.h"
#include "cli/sampling_output.h"
#include "cli/value_parsing.h"
#include "counselling/answers.h"
#include "exact/exact.h"
#include "family/calculation.h"
#include "family/check.h"
#include "family/gibbs_sampler.h"
#include "family/model_check.h"
#include "family/person_text.h"
#include "text/cp437.h"
#include "text/probability_text.h"

namespace sylvane {

namespace {

using Json = nlohmann::ordered_json;

// The values as typed: RunExact converts them and words the refusals. `sampler`, `samples` and
// `seed` count as not given when empty, the two optional ones when unset.
struct ExactOptions {
  std::string entry;
  std::string mode = "all";
  std::string format = "text";
  std::optional<std::string> family;
  std::optional<std::string> mzProbability;
  ModelOptions model;
  EvidenceOptions evidence;
  // --sampler gibbs, --samples N, --seed S: past the exact bound, or when
  // asked, the blocked Gibbs sampler in place of the exact calculation.
  std::string sampler;
  std::string samples;
  std::string seed;
};

// What the exact calculation tells a user whose family is past its bound.
constexpr const char* kSamplerHint = " Pour une estimation : --sampler gibbs [--samples N] [--seed S].";

// A progress bar on standard error, once the sampler has run a second, when
// standard error is a terminal: the part done and the largest standard
// error so far. Erased at the end.
class SamplerProgress {
 public:
  SamplerProgress(const CliContext& context, bool shown)
      : context_(context), shown_(shown), start_(std::chrono::steady_clock::now()) {}
  ~SamplerProgress() {
    // Nothing is written when no bar was drawn, so a run of under a second, or one whose standard
    // error is not a terminal, leaves that stream untouched.
    if (drawn_) context_.err << "\r" << std::string(72, ' ') << "\r" << std::flush;
  }
  void operator()(double done, double largestError) {
    if (!shown_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return;
    constexpr int kWidth = 30;
    // `done` must lie in 0..1: well past 1 the count of dashes would go negative and, turned into
    // an unsigned size, ask for a huge string. The bar rounds to the nearest cell while the
    // percentage is cut: 0.999 fills all 30 cells (29.97 + 0.5, cut to 30) but reads 99 %.
    const int filled = static_cast<int>(done * kWidth + 0.5);
    std::string bar = "\rÉchantillonnage [" + std::string(static_cast<std::size_t>(filled), '#') +
                      std::string(static_cast<std::size_t>(kWidth - filled), '-') + "] " +
                      std::to_string(static_cast<int>(done * 100.0)) + " %";
    if (largestError > 0.0) bar += " ; erreur type max " + FormatProbability(largestError);
    // The three blanks cover the tail of a slightly longer line drawn before, since \r goes back
    // to the start without erasing.
    context_.err << bar << "   " << std::flush;
    drawn_ = true;
  }

 private:
  const CliContext& context_;
  bool shown_;
  std::chrono::steady_clock::time_point start_;
  bool drawn_ = false;
};

// The persons the results speak of: the present ones, generation by
// generation.
template <class Visit>
void ForEachPresent(const PedigreeGrid& grid, Visit visit) {
  // Both coordinates count from 1 up to and including their bound. The JSON, CSV and text writers
  // below share this walk, so they list the same persons in the same order.
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      if (grid.At(g, s).present) visit(g, s, grid.At(g, s));
    }
  }
}

Json ToJson(const CliContext& context, const LoadedEntry& entry, const ExactComparison& exact,
            const std::vector<int>& modes) {
  Json json;
  json["archive"] = context.ArchiveName();
  json["entry"] = entry.number;
  json["name"] = Utf8FromCp437(entry.pedigree.Name());
  json["modes"] = Json::array();
  for (const int m : modes) {
    // `modes` holds mode numbers, and the results are indexed by that number, not by position:
    // when it holds 2 alone, the third result is read. The other two writers index in the same
    // way.
    const ExactModeResult& result = exact.modes[static_cast<std::size_t>(m)];
    Json mode{{"mode", m},
              {"name", ModeNameText(m)},
              {"possible", result.possible},
              {"likelihood", result.possible ? result.likelihood : 0.0},
              {"posterior", exact.posterior[static_cast<std::size_t>(m)]},
              {"persons", Json::array()}};
    ForEachPresent(entry.pedigree.grid, [&](int g, int s, const Person& p) {
      Json person{{"generation", g}, {"slot", s}, {"sex", SexKey(p.sex)}, {"phenotype", PhenotypeKey(p.phenotype)}};
      // For an impossible mode the key is left out, while the likelihood above is written as 0 and
      // the notations are kept.
      if (result.possible) person["probabilities"] = result.At(g, s).probability;
      person["notation"] = {NotationText(m, p.sex, 0), NotationText(m, p.sex, 1), NotationText(m, p.sex, 2)};
      mode["persons"].push_back(std::move(person));
    });
    json["modes"].push_back(std::move(mode));
  }
  json["suggested"] = exact.suggested;
  return json;
}

std::string ToCsv(const ExactComparison& exact, const PedigreeGrid& grid, const std::vector<int>& modes) {
  // One row for each mode and present person, with the mode's own figures repeated: 4 modes and 10
  // persons give 40 rows under the header. A row must keep the header's order: nine fields, then
  // three probabilities, then three notations.
  std::string text = CsvLine({"mode", "mode_name", "generation", "slot", "sex", "phenotype", "possible",
                              "likelihood", "posterior", "p0", "p1", "p2", "notation0", "notation1", "notation2"});
  for (const int m : modes) {
    const ExactModeResult& result = exact.modes[static_cast<std::size_t>(m)];
    ForEachPresent(grid, [&](int g, int s, const Person& p) {
      std::vector<std::string> row{std::to_string(m), CsvField(ModeNameText(m)), std::to_string(g), std::to_string(s),
                                   SexKey(p.sex), PhenotypeKey(p.phenotype), result.possible ? "true" : "false",
                                   FullPrecision(result.possible ? result.likelihood : 0.0),
                                   FullPrecision(exact.posterior[static_cast<std::size_t>(m)])};
      for (int k = 0; k < 3; ++k) {
        // Empty fields for an impossible mode keep the notations in columns 13 to 15.
        row.push_back(result.possible ? FullPrecision(result.At(g, s).probability[static_cast<std::size_t>(k)]) : "");
      }
      for (int k = 0; k < 3; ++k) row.push_back(CsvField(NotationText(m, p.sex, k)));
      text += CsvLine(row);
    });
  }
  return text;
}

std::string ToText(const CliContext& context, const LoadedEntry& entry, const ExactComparison& exact,
                   const std::vector<int>& modes) {
  std::string text = ShownName(entry.pedigree.Name()) + " : entrée " + std::to_string(entry.number) + " de " +
                     context.ArchiveName() + ", calcul exact\n\n";
  TextTable table({"Mode", "Possible", "Vraisemblance", "Probabilité a posteriori"});
  for (const int m : modes) {
    const ExactModeResult& result = exact.modes[static_cast<std::size_t>(m)];
    // Without a defined posterior no mode is compatible, and a dash stands where a number could be
    // taken for a result.
    table.Add({ModeNameText(m), YesNo(result.possible), FormatProbability(result.possible ? result.likelihood : 0.0),
               exact.posteriorDefined ? FormatProbability(exact.posterior[static_cast<std::size_t>(m)]) : "-"});
  }
  text += table.Render();
  text += "« suggère » choisirait : " +
          (exact.posteriorDefined ? ModeNameText(exact.suggested) : std::string("aucun mode compatible")) + "\n";
  for (const int m : modes) {
    const ExactModeResult& result = exact.modes[static_cast<std::size_t>(m)];
    text += "\n" + ModeNameText(m) + " :\n";
    if (!result.possible) {
      text += "non possible : aucun arbre ne concorde avec les phénotypes\n";
      continue;
    }
    TextTable persons({"Gén.", "Place", "Sexe", "Phénotype", "Génotype 0", "Génotype 1", "Génotype 2"});
    ForEachPresent(entry.pedigree.grid, [&](int g, int s, const Person& p) {
      std::vector<std::string> row{std::to_string(g), std::to_string(s), SexText(p.sex), PhenotypeText(p.phenotype)};
      for (int k = 0; k < 3; ++k) {
        row.push_back(NotationText(m, p.sex, k) + " " +
                      FormatProbability(result.At(g, s).probability[static_cast<std::size_t>(k)]));
      }
      persons.Add(std::move(row));
    });
    text += persons.Render();
  }
  return text;
}

// At most this many families refused are told one by one; the rest are
// counted, so that a file of a million bad lines does not flood the terminal.
constexpr int kMostErrorLines = 20;

// Computes every family of the source and writes each one's results before
// the next is read; a family refused is reported on standard error and the
// others are still written. `first`, when given, is family 0 already read
// (and given its evidence).
// Without --mode (`suggest`), each family is computed under the modes its
// model defines, and the text says first which one "suggère" chooses.
// With `sampler`, each family is sampled (sampling_output.h) instead.
int RunExactOnFamilies(const CliContext& context, FamilyStream& source, const ModelOptions& model,
                       std::optional<SourcedFamily> first, const std::vector<int>& asked, bool suggest,
                       OutputFormat format, const family::SamplerOptions* sampler,
                       std::optional<double> mzProbability) {
  // Each family passes the same chain: take it, apply the model options, choose its modes, check
  // its liability classes and evidence, then sample or compute it. `error` carries the first
  // refusal down the chain, since the checks and the calculation run only while it is empty.
  int exitCode = kExitDone;
  int errors = 0;
  std::optional<JsonWriter> json;
  bool anyFamily = false;
  if (format == OutputFormat::Json) {
    json.emplace(context.out);
    json->BeginObject();
    json->Key("file");
    json->String(source.file);
    json->Key("families");
    json->BeginArray();
  } else if (format == OutputFormat::Csv) {
    context.out << (sampler ? SamplingCsvHeader() : FamilyCsvHeader());
  }
  // Output that can no longer be written (a full disk) ends the work; the
  // program then reports it (RunCommands).
  for (std::size_t k = 0; k < source.size() && context.out; ++k) {
    // Family 0 is moved out of `first` because it already bears its evidence and model options;
    // taking it from the source again would lose them. The move leaves `first` itself engaged, so
    // the test of !first below still tells that the options were applied and must not be applied
    // twice.
    SourcedFamily sourced = k == 0 && first ? std::move(*first) : source.Take(k);
    // The options were checked on a default model before the file was read.
    if (k > 0 || !first) ApplyModelOptions(model, sourced);
    std::string error = sourced.error;
    // A family already in error keeps the asked modes, which then go unused, so DefinedModes is
    // not called on a family that was refused. With --mode typed, the modes asked are taken as
    // they are.
    const std::vector<int> modes =
        suggest && error.empty() ? counselling::DefinedModes(sourced.family, sourced.model, asked) : asked;
    if (error.empty()) {
      if (auto fault = family::CheckLiabilityClasses(sourced.family, sourced.model, modes)) error = *fault;
    }
    // Test results and known genotypes a family file carries, such as two
    // copies for a man under an X-linked mode.
    for (std::size_t i = 0; error.empty() && i < sourced.family.size(); ++i) {
      // The loop condition tests `error` too, so the first person with a fault ends it and an
      // earlier refusal is not overwritten.
      if (auto fault = counselling::EvidenceProblem(sourced.family.persons[i], modes)) error = *fault;
    }
    family::FamilyCalculation calculation;
    family::FamilySampling sampling;
    if (error.empty() && sampler) {
      // A copy for each family, because its callback holds a reference to the progress bar, which
      // lives only to the end of this block. The seed is copied as well, so every family is
      // sampled from the same one.
      family::SamplerOptions options = *sampler;
      SamplerProgress progress(context, context.environment.errIsTerminal);
      options.progress = [&progress](double done, double largestError) { progress(done, largestError); };
      sampling = family::SampleFamily(sourced.family, sourced.model, modes, options);
      error = sampling.error;
      // Chains that disagree bring a warning, not a refusal: the figures are still written and the
      // exit code is unchanged.
      if (error.empty() && !sampling.converged()) {
        context.Warn(TerminalText(FamilyPlace(source, sourced)) +
                     "les chaînes de l'échantillonneur ne concordent pas (R-hat au-dessus de 1.05) : augmenter "
                     "--samples");
      }
    } else if (error.empty()) {
      calculation = family::CalculateFamily(sourced.family, sourced.model, modes, {}, mzProbability);
      error = calculation.error;
      if (calculation.beyondBound) error += kSamplerHint;
    }
    // Nothing of a refused family reaches the output. The exit code is set here and never reset,
    // so one refusal marks the whole run even when the other families are written.
    if (!error.empty()) {
      exitCode = kExitBadFile;
      // `errors` counts every refusal, told or not: with 25 of them, 20 get a line of their own
      // and the closing line counts the other 5.
      if (++errors <= kMostErrorLines) context.Fail(TerminalText(FamilyPlace(source, sourced) + error));
      continue;
    }
    if (sampler) {
      switch (format) {
        case OutputFormat::Json:
          WriteSamplingJson(*json, sourced.family, sourced.model, sampling);
          break;
        case OutputFormat::Csv:
          WriteSamplingCsv(context.out, sourced.family, sourced.model, sampling);
          break;
        case OutputFormat::Text: {
          const std::string title =
              source.entry ? ShownName(source.entry->pedigree.Name()) + " : entrée " +
                                 std::to_string(source.entry->number) + " de " + source.file +
                                 ", échantillonneur de Gibbs par blocs"
                           : "Famille " + TerminalText(sourced.family.name) + " de " + TerminalText(source.file) +
                                 ", échantillonneur de Gibbs par blocs";
          // The blank line goes before each text but the first one written. A refused family does
          // not count, so the output does not begin with an empty line.
          context.out << (anyFamily ? "\n" : "") << SamplingText(title, sourced.family, sourced.model, sampling);
          break;
        }
      }
      anyFamily = true;
      continue;
    }
    switch (format) {
      case OutputFormat::Json:
        WriteFamilyResultJson(*json, sourced.family, sourced.model, calculation);
        break;
      case OutputFormat::Csv:
        WriteFamilyResultCsv(context.out, sourced.family, sourced.model, calculation);
        break;
      case OutputFormat::Text: {
        const std::string title =
            source.entry ? ShownName(source.entry->pedigree.Name()) + " : entrée " +
                               std::to_string(source.entry->number) + " de " + source.file + ", calcul exact"
                         : "Famille " + TerminalText(sourced.family.name) + " de " + TerminalText(source.file) +
                               ", calcul exact";
        context.out << (anyFamily ? "\n" : "")
                    << (suggest ? counselling::SuggestionLine(calculation) + "\n" : std::string())
                    << FamilyResultText(title, sourced.family, sourced.model, calculation);
        break;
      }
    }
    anyFamily = true;
  }
  if (json) {
    json->EndArray();
    json->EndObject();
    json->Finish();
  }
  if (errors > kMostErrorLines) {
    const int rest = errors - kMostErrorLines;
    context.Fail(TerminalText(source.file) + " : … et " + std::to_string(rest) +
                 (rest == 1 ? " autre erreur" : " autres erreurs"));
  }
  return exitCode;
}

// The options that can be judged by themselves are read before the source is opened; the evidence
// has to wait, since it names persons of the family. Then two paths part: a source computed family
// by family, or, for an archive entry with no model option, evidence or sampler, the grid's own
// calculation.
int RunExact(const CliContext& context, const CLI::App& command, const ExactOptions& options) {
  const std::optional<OutputFormat> format = ParseFormat(options.format, true);
  if (!format) {
    return context.UsageError(command, "format inconnu : « " + options.format + " » (text, json ou csv)");
  }
  const std::optional<ModeChoice> choice = ParseModeChoice(options.mode, false);
  if (!choice) return context.UsageError(command, "mode inconnu : « " + options.mode + " » (" + kModeWords + ")");
  // A throwaway model: the options are applied to it just to learn whether they read. This is why
  // RunExactOnFamilies can apply them again to each family without looking at the result.
  family::Model scratch;
  if (auto error = ApplyModelOptions(options.model, scratch)) return context.UsageError(command, *error);
  const bool file = IsFamilyFile(options.entry);
  if (options.family && !file) {
    return context.UsageError(command, "--family ne vaut que pour un fichier de familles (.ped, .json, .tsv, .txt)");
  }
  std::optional<double> mzProbability;
  if (options.mzProbability) {
    mzProbability = ParseFrenchReal(*options.mzProbability, 0.0, 1.0);
    if (!mzProbability) {
      return context.UsageError(command, "--mz-probability « " + *options.mzProbability +
                                             " » : une probabilité de 0 à 1 attendue");
    }
    if (!file) return context.UsageError(command, "--mz-probability ne vaut que pour un fichier de familles");
  }
  std::optional<family::SamplerOptions> sampler;
  if (!options.sampler.empty()) {
    if (options.sampler != "gibbs") {
      return context.UsageError(command, "--sampler : « " + options.sampler + " » inconnu (gibbs)");
    }
    sampler.emplace();
    if (!options.samples.empty()) {
      const std::optional<std::int64_t> samples = ParseWhole(options.samples, 100, 1'000'000'000);
      if (!samples) {
        return context.UsageError(command, "--samples : « " + options.samples +
                                               " » n'est pas un nombre de balayages de 100 à 1000000000");
      }
      sampler->samples = static_cast<std::size_t>(*samples);
    }
    if (!options.seed.empty()) {
      const std::optional<std::uint64_t> seed = ParseSeed(options.seed);
      if (!seed) {
        return context.UsageError(command, "--seed : « " + options.seed +
                                               " » n'est pas une graine valide (entier de 0 à 18446744073709551615)");
      }
      sampler->seed = *seed;
    } else {
      // A clock supplied by the environment goes before the program's own, so a caller can fix the
      // seed of a run; a seed typed with --seed goes before both.
      sampler->seed = context.environment.clockSeed ? context.environment.clockSeed() : SeedFromClock();
    }
  } else if (!options.samples.empty() || !options.seed.empty()) {
    // Refused rather than ignored, since the exact calculation has neither sweeps nor a seed.
    return context.UsageError(command, "--samples et --seed ne valent qu'avec --sampler gibbs");
  }
  int exitCode = kExitDone;
  // An archive entry takes this path too as soon as a model option, evidence or the sampler is
  // given: CompareModesExactly below receives the grid alone and has no place for them.
  if (file || options.model.Given() || !options.evidence.empty() || sampler) {
    std::optional<FamilyStream> source = OpenFamilyStream(context, options.entry, options.family, exitCode);
    if (!source) return exitCode;
    std::optional<SourcedFamily> first;
    if (!options.evidence.empty()) {
      // The evidence names persons of one family.
      if (source->size() > 1) {
        return context.UsageError(command, source->file + " contient " + std::to_string(source->size()) +
                                               " familles : --family ID pour choisir celle de --test, --genotype "
                                               "et --child-of");
      }
      first = source->Take(0);
      if (auto error = ApplyModelOptions(options.model, *first)) return context.UsageError(command, *error);
      // The future children may join what the file holds apart (a
      // childless couple): the family is checked again once they are added.
      DeferChecksToChildren(options.evidence, first->family, first->error);
      // A family still in error is handed on without its evidence: RunExactOnFamilies reports it
      // like the others, with its place in the source.
      if (first->ok()) {
        if (auto error = ApplyEvidence(options.evidence, choice->modes, first->family)) {
          return context.UsageError(command, *error);
        }
        // Made whether or not the first checks were put off, since the evidence may have changed
        // the family. A fault goes into `error`, to be reported as a bad file rather than as a
        // usage error.
        if (auto fault = family::CheckFamily(first->family)) first->error = *fault;
      }
    }
    // The count tells a typed "--mode all" from the default, which holds the same text: typed, the
    // four modes are computed as asked; untyped, each family is narrowed to the modes its model
    // defines and the exact text opens with the suggestion. The sampler goes as a pointer to a
    // local of this function, valid for the whole call; null means the exact calculation.
    return RunExactOnFamilies(context, *source, options.model, std::move(first), choice->modes,
                              command.count("--mode") == 0, *format, sampler ? &*sampler : nullptr, mzProbability);
  }
  const std::optional<LoadedEntry> entry = LoadEntry(context, options.entry, exitCode);
  if (!entry) return exitCode;
  // The comparison is not given the modes, so --mode chooses what is shown and leaves the
  // posterior probabilities and the suggestion as they are: with one mode asked, its posterior is
  // still the one found by the full comparison.
  const ExactComparison exact = CompareModesExactly(entry->pedigree.grid);
  switch (*format) {
    case OutputFormat::Json:
      context.out << JsonText(ToJson(context, *entry, exact, choice->modes));
      break;
    case OutputFormat::Csv:
      context.out << ToCsv(exact, entry->pedigree.grid, choice->modes);
      break;
    case OutputFormat::Text:
      context.out << ToText(context, *entry, exact, choice->modes);
      break;
  }
  return kExitDone;
}

}  // namespace

void AddExactCommand(CLI::App& app, CliContext& context) {
  CLI::App* command = app.add_subcommand(
      "exact", "Le calcul exact : vraisemblance et probabilité a posteriori de chaque mode, probabilités des génotypes");
  // The parser keeps references to these fields and writes them after this function has returned.
  // Shared ownership, copied into the callback and then into the selected function, keeps them
  // alive until the command has run.
  auto options = std::make_shared<ExactOptions>();
  command->add_option("FICHIER|ENTRÉE", options->entry,
                      "Un fichier de familles existant (.ped, .json, .tsv ou .txt), calculé famille par famille ; "
                      "sinon le numéro de l'entrée de l'archive (1 = la première) ou son nom, calculée comme une "
                      "famille quand --allele-frequency, --penetrance, --test, --genotype ou --child-of est donné (ses "
                      "fondateurs et conjoints gardent leur « Proba hétéro »)")
      ->required();
  command->add_option("--mode", options->mode, "ar, ad, xlr, xld, 0 à 3, ou all (par défaut) pour les quatre")
      ->type_name("MODE");
  command->add_option("--format", options->format, "text (par défaut), json ou csv")->type_name("FORMAT");
  command->add_option("--family", options->family, "La seule famille du fichier à calculer")->type_name("ID");
  command
      ->add_option("--mz-probability", options->mzProbability,
                   "La probabilité que des jumeaux de zygotie inconnue et de même sexe soient de vrais jumeaux "
                   "(par défaut la règle de Weinberg : 1/2, ou 1/3 quand un sexe est inconnu)")
      ->type_name("P");
  AddModelOptions(*command, options->model);
  AddEvidenceOptions(*command, options->evidence);
  command->add_option("--sampler", options->sampler,
                      "gibbs : l'échantillonneur de Gibbs par blocs au lieu du calcul exact, pour une famille au-delà "
                      "de sa limite ; chaque probabilité avec son erreur type, sans vraisemblance")
      ->type_name("gibbs");
  command->add_option("--samples", options->samples,
                      "Avec --sampler : les balayages gardés, toutes chaînes ensemble (20000 par défaut)")
      ->type_name("N");
  command->add_option("--seed", options->seed, "Avec --sampler : la graine (par défaut tirée de l'horloge)")
      ->type_name("S");
  // The callback selects the command without running it, so the calculation waits until the whole
  // line is parsed. `context` is held by reference and `command` by a plain pointer into the
  // parser: both must outlive the run.
  command->callback([&context, command, options] {
    context.Select([&context, command, options] { return RunExact(context, *command, *options); });
  });
}

}  // namespace sylvane
