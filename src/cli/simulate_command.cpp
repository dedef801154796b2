// simulate ENTRY: the program's own calculation by simulation, through the
// same engine and stop rules as the window, with a seed that is printed so
// that the same command with --seed gives the same output; --save writes the
// counters into the entry as saving after a calculation in the window does.

#include <array>
#include <limits>
#include <memory>

#include "cli/archive_access.h"
#include "cli/commands.h"
#include "cli/mode_choice.h"
#include "cli/output.h"
#include "cli/save_counters.h"
#include "cli/value_parsing.h"
#include "simulation/engine.h"
#include "simulation/random.h"
#include "storage/settings_file.h"
#include "text/cp437.h"
#include "text/probability_text.h"

namespace sylvane {

namespace {

using Json = nlohmann::ordered_json;

// Every value is kept as the text typed, so that RunSimulate can refuse it with a message quoting
// it. An empty trees, maxError or seed means the option was not given: the first two then come
// from the settings file and the seed from the clock.
struct SimulateOptions {
  std::string entry;
  std::string mode = "all";
  std::string trees;
  std::string maxError;
  std::string seed;
  bool save = false;
  std::string format = "text";
};

// Nothing is shown while the engine runs; each run's counters are kept as
// the run ends, before "suggère" puts the best mode's grid back.
class KeepingObserver final : public SimulationObserver {
 public:
  // The observer holds a reference, not a copy: it must be given the very grid that the engine
  // counts in, and that grid must outlive it. Run meets both needs by passing c.finalGrid here and
  // to RunCalculation.
  explicit KeepingObserver(const PedigreeGrid& grid) : grid_(grid) {}
  void RunStarting(int) override {}
  void TreeAccepted(std::int32_t, double) override {}
  bool StopRequested() override { return false; }
  void RunFinished(int mode) override {
    // The whole grid is copied at this moment because the next run reuses it for its own counters.
    // The range check keeps an unexpected mode number from writing outside the array.
    if (mode >= 0 && mode < kInheritanceModes) byMode[static_cast<std::size_t>(mode)] = grid_;
  }

  // Indexed by mode number, not by the order of the runs; the grid of a mode that was not run
  // stays as constructed.
  std::array<PedigreeGrid, kInheritanceModes> byMode{};

 private:
  const PedigreeGrid& grid_;
};

struct Calculation {
  std::uint64_t seed = 0;
  RunSettings settings;
  std::vector<int> modes;
  bool suggest = false;
  SimulationState state;
  PedigreeGrid finalGrid;  // the counters the window would keep
  std::array<PedigreeGrid, kInheritanceModes> byMode{};
};

// Runs the engine on a copy of the entry's grid. The loaded entry itself stays untouched, which
// Save depends on: it passes entry.pedigree on as the pedigree that was calculated, to be compared
// with what the archive then holds.
Calculation Run(const LoadedEntry& entry, const ModeChoice& choice, std::uint64_t seed,
                const RunSettings& settings) {
  Calculation c;
  c.seed = seed;
  c.settings = settings;
  c.modes = choice.modes;
  // More than one mode means a comparison; a single one is run alone. The list must not be empty,
  // since front() is taken below.
  c.suggest = choice.modes.size() > 1;
  // As in a window just started: the reference grid is that of the new
  // pedigree, all counters 0.
  Pedigree fresh;
  NewPedigree(fresh);
  StartSimulation(c.state, fresh.grid);
  // In a comparison this is only the request: after the run, currentMode holds the mode that was
  // chosen, and the outputs read it from there.
  c.state.currentMode = c.suggest ? Suggest : static_cast<TransmissionMode>(choice.modes.front());
  c.finalGrid = entry.pedigree.grid;
  KeepingObserver observer(c.finalGrid);
  // The generator depends on the seed alone, so repeating a run also takes the same pedigree,
  // modes, tree limit and maximal error.
  Random random(seed);
  RunCalculation(c.finalGrid, c.state, settings, random, observer);
  // Taken only after RunCalculation has returned, when the observer holds a grid for each run that
  // finished.
  c.byMode = observer.byMode;
  return c;
}

// The probability of genotype g as the person card computes it, as a share.
double Share(const Person& p, int g) { return GenotypeProbability(p, g) / 100.0; }

// Reads the number of accepted trees off a single person: counters of 30, 50 and 20 at generation
// 1, slot 1 give 100. This relies on that place being filled and on each accepted tree raising
// exactly one of its counters by one.
std::int32_t AcceptedTrees(const PedigreeGrid& grid) {
  const Person& founder = grid.At(1, 1);
  return founder.genotypeCount[0] + founder.genotypeCount[1] + founder.genotypeCount[2];
}

// The ordered JSON type writes keys in the order they are assigned, so moving a line here changes
// the output. `saved` is the outcome of the save, not the --save flag: it is false when a
// requested save failed.
Json ToJson(const CliContext& context, const LoadedEntry& entry, const Calculation& c, bool saved) {
  Json json;
  json["archive"] = context.ArchiveName();
  json["entry"] = entry.number;
  // Names are held in code page 437 while JSON text must be UTF-8; unconverted accented letters
  // would make invalid strings.
  json["name"] = Utf8FromCp437(entry.pedigree.Name());
  json["seed"] = c.seed;
  json["trees"] = c.settings.treeCount;
  json["maxError"] = c.settings.maxError;
  json["modes"] = Json::array();
  for (const int m : c.modes) {
    const ModeResult& result = c.state.modeResults[static_cast<std::size_t>(m)];
    const PedigreeGrid& grid = c.byMode[static_cast<std::size_t>(m)];
    Json mode{{"mode", m},
              {"name", ModeNameText(m)},
              {"possible", result.possible},
              {"index", result.probabilityIndex},
              {"acceptedTrees", AcceptedTrees(grid)},
              {"persons", Json::array()}};
    // Generations and slots count from 1, in the grid as in the output.
    for (int g = 1; g <= kGenerations; ++g) {
      for (int s = 1; s <= kSlots; ++s) {
        const Person& p = grid.At(g, s);
        if (!p.present) continue;
        Json person{{"generation", g}, {"slot", s}, {"sex", SexKey(p.sex)}, {"phenotype", PhenotypeKey(p.phenotype)},
                    {"counters", p.genotypeCount}};
        // Under a mode that is not possible the key is left out rather than set to null, so a
        // reader must look at "possible" first. The counters are written in both cases.
        if (result.possible) person["probabilities"] = {Share(p, 0), Share(p, 1), Share(p, 2)};
        // The notation depends on the mode and the person's sex, so it is worked out for each
        // person again under each mode.
        person["notation"] = {NotationText(m, p.sex, 0), NotationText(m, p.sex, 1), NotationText(m, p.sex, 2)};
        mode["persons"].push_back(std::move(person));
      }
    }
    json["modes"].push_back(std::move(mode));
  }
  // Present only when modes were compared; with a single mode there was nothing to choose.
  if (c.suggest) json["suggested"] = static_cast<int>(c.state.currentMode);
  json["saved"] = saved;
  return json;
}

// Writes one row per mode and present person. Seed, mode and index are repeated on each row, so
// that a row can be read without its neighbours.
std::string ToCsv(const Calculation& c) {
  std::string text = CsvLine({"seed", "mode", "mode_name", "generation", "slot", "sex", "phenotype", "possible",
                              "index", "count0", "count1", "count2", "p0", "p1", "p2", "notation0", "notation1",
                              "notation2"});
  for (const int m : c.modes) {
    const ModeResult& result = c.state.modeResults[static_cast<std::size_t>(m)];
    const PedigreeGrid& grid = c.byMode[static_cast<std::size_t>(m)];
    for (int g = 1; g <= kGenerations; ++g) {
      for (int s = 1; s <= kSlots; ++s) {
        const Person& p = grid.At(g, s);
        if (!p.present) continue;
        // These nine values, then three counters, three probabilities and three notations, must
        // match the 18 header names in number and order. Only the mode name and the notations go
        // through CsvField; the rest are numbers and fixed keys.
        std::vector<std::string> row{std::to_string(c.seed), std::to_string(m), CsvField(ModeNameText(m)),
                                     std::to_string(g), std::to_string(s), SexKey(p.sex), PhenotypeKey(p.phenotype),
                                     result.possible ? "true" : "false", FullPrecision(result.probabilityIndex)};
        for (const std::int32_t count : p.genotypeCount) row.push_back(std::to_string(count));
        // Blank fields, not missing ones, under a mode that is not possible: dropping them would
        // shift the notations into the probability columns.
        for (int k = 0; k < 3; ++k) row.push_back(result.possible ? FullPrecision(Share(p, k)) : "");
        for (int k = 0; k < 3; ++k) row.push_back(CsvField(NotationText(m, p.sex, k)));
        text += CsvLine(row);
      }
    }
  }
  return text;
}

// Gives a summary table of the modes first, then one table of persons per mode, both in the order
// of c.modes.
std::string ToText(const CliContext& context, const LoadedEntry& entry, const Calculation& c) {
  std::string text = ShownName(entry.pedigree.Name()) + " : entrée " + std::to_string(entry.number) + " de " +
                     context.ArchiveName() + ", calcul par simulation\n";
  text += "Graine : " + std::to_string(c.seed) + " ; au plus " + std::to_string(c.settings.treeCount) +
          " arbres ; erreur maximale " + FullPrecision(c.settings.maxError) + "\n\n";
  TextTable modes({"Mode", "Possible", "Indice de proba", "Arbres retenus"});
  for (const int m : c.modes) {
    const ModeResult& result = c.state.modeResults[static_cast<std::size_t>(m)];
    modes.Add({ModeNameText(m), YesNo(result.possible), FormatProbability(result.probabilityIndex),
               std::to_string(AcceptedTrees(c.byMode[static_cast<std::size_t>(m)]))});
  }
  text += modes.Render();
  if (c.suggest) text += "« suggère » retient : " + ModeNameText(c.state.currentMode) + "\n";
  for (const int m : c.modes) {
    text += "\n" + ModeNameText(m) + " :\n";
    // With no accepted tree there are no counts to form shares from, so a sentence takes the place
    // of the table.
    if (!c.state.modeResults[static_cast<std::size_t>(m)].possible) {
      text += "non possible : aucun arbre ne concorde avec les phénotypes\n";
      continue;
    }
    TextTable persons({"Gén.", "Place", "Sexe", "Phénotype", "Génotype 0", "Génotype 1", "Génotype 2"});
    const PedigreeGrid& grid = c.byMode[static_cast<std::size_t>(m)];
    for (int g = 1; g <= kGenerations; ++g) {
      for (int s = 1; s <= kSlots; ++s) {
        const Person& p = grid.At(g, s);
        if (!p.present) continue;
        std::vector<std::string> row{std::to_string(g), std::to_string(s), SexText(p.sex), PhenotypeText(p.phenotype)};
        // Notation and share go into one cell because the notation of a given genotype number
        // changes with mode and sex, which a column heading could not show.
        for (int k = 0; k < 3; ++k) row.push_back(NotationText(m, p.sex, k) + " " + FormatProbability(Share(p, k)));
        persons.Add(std::move(row));
      }
    }
    text += persons.Render();
  }
  return text;
}

// Writes the counters into the entry; says why when it cannot.
int Save(const CliContext& context, const LoadedEntry& entry, const PedigreeGrid& counted) {
  // entry.pedigree is the pedigree as loaded before the run; SaveCounters needs it to tell whether
  // the entry changed in the meantime.
  const SaveResult result = SaveCounters(context.archive, entry.number, entry.pedigree, counted);
  const std::string file = context.ArchiveName();
  // Reported before the outcome is looked at, so that the user learns of the copy even when the
  // save then fails.
  if (!result.write.backup.empty()) {
    context.Warn(file + " : copie du fichier endommagé gardée sous " + result.write.backup.string());
  }
  switch (result.outcome) {
    case SaveOutcome::Saved:
      return kExitDone;
    case SaveOutcome::EntryChanged:
      return context.Fail(file + " : l'entrée " + std::to_string(entry.number) +
                          " a changé pendant le calcul ; compteurs non enregistrés");
    case SaveOutcome::Unreadable:
      return context.Fail(file + " : fichier illisible, compteurs non enregistrés");
    // Leaves the switch for the last return, which also gives the function a value on every path.
    case SaveOutcome::WriteFailed:
      break;
  }
  return context.Fail(file + " : écriture impossible, archive inchangée ; compteurs non enregistrés");
}

// Options are checked before the entry is loaded, so a usage error costs no calculation. The save
// comes before the printing because the output tells whether it succeeded.
int RunSimulate(const CliContext& context, const CLI::App& command, const SimulateOptions& options) {
  const std::optional<OutputFormat> format = ParseFormat(options.format, true);
  if (!format) {
    return context.UsageError(command, "format inconnu : « " + options.format + " » (text, json ou csv)");
  }
  const std::optional<ModeChoice> choice = ParseModeChoice(options.mode, true);
  if (!choice) {
    return context.UsageError(command, "mode inconnu : « " + options.mode + " » (" + kSimulationModeWords + ")");
  }
  // The defaults are the settings kept beside the archive, or the built-in
  // ones; the file is only read.
  Settings stored;
  ReadSettingsFile(context.archive.parent_path(), stored);
  RunSettings settings{stored.treeCount, stored.maxError};
  if (!options.trees.empty()) {
    // The upper limit is the largest 32-bit value, which makes the narrowing cast below lossless:
    // "2147483647" passes, while "0" and "2147483648" are refused.
    const auto trees = ParseWhole(options.trees, 1, std::numeric_limits<std::int32_t>::max());
    if (!trees) {
      return context.UsageError(command, "--trees : « " + options.trees +
                                             " » n'est pas un nombre d'arbres valide (entier de 1 à 2147483647)");
    }
    settings.treeCount = static_cast<std::int32_t>(*trees);
  }
  if (!options.maxError.empty()) {
    // Both ends are accepted, so 0 and 100 are valid errors.
    const auto maxError = ParseReal(options.maxError, 0.0, 100.0);
    if (!maxError) {
      return context.UsageError(command, "--max-error : « " + options.maxError +
                                             " » n'est pas une erreur maximale valide (nombre de 0 à 100)");
    }
    settings.maxError = *maxError;
  }
  // The file may hold any number (a hand-made or damaged one); a value the
  // options would refuse gives no calculation, so the built-in one stands in.
  const Settings builtIn;
  const std::string settingsFile = (context.archive.parent_path() / kSettingsFileName).string();
  // The check looks at the stored values, not at those in use, so each correction below also asks
  // that the option was not given. With --trees 500 and a stored count out of range, 500 is used
  // and no warning appears.
  const SettingsOutOfRange outOfRange = FindSettingsOutOfRange(stored);
  if (options.trees.empty() && outOfRange.treeCount) {
    context.Warn(settingsFile + " : nombre d'arbres " + std::to_string(settings.treeCount) + " hors limites ; " +
                 std::to_string(builtIn.treeCount) + " est pris");
    settings.treeCount = builtIn.treeCount;
  }
  if (options.maxError.empty() && outOfRange.maxError) {
    context.Warn(settingsFile + " : erreur maximale " + FullPrecision(settings.maxError) + " hors limites ; " +
                 FullPrecision(builtIn.maxError) + " est prise");
    settings.maxError = builtIn.maxError;
  }
  std::uint64_t seed = 0;
  // Emptiness tells a missing option from "--seed 0", which is a valid seed.
  if (!options.seed.empty()) {
    const auto parsed = ParseSeed(options.seed);
    if (!parsed) {
      return context.UsageError(command, "--seed : « " + options.seed +
                                             " » n'est pas une graine valide (entier de 0 à 18446744073709551615)");
    }
    seed = *parsed;
  } else {
    // The environment may supply its own source of seeds, which then replaces the clock. Either
    // way the seed used is in every output format.
    seed = context.environment.clockSeed ? context.environment.clockSeed() : SeedFromClock();
  }

  int exitCode = kExitDone;
  const std::optional<LoadedEntry> entry = LoadEntry(context, options.entry, exitCode);
  // LoadEntry has set exitCode to the reason for the failure, and it is passed on as it is.
  if (!entry) return exitCode;
  const Calculation c = Run(*entry, *choice, seed, settings);
  // Counters that could not be saved still leave the calculation's
  // results, and the seed that gives them again, worth printing: the run may
  // have taken long. The exit code says the save failed.
  const int saveCode = options.save ? Save(context, *entry, c.finalGrid) : kExitDone;
  // Both conditions are needed: without --save the code is also kExitDone, though nothing was
  // written.
  const bool saved = options.save && saveCode == kExitDone;
  switch (*format) {
    case OutputFormat::Json:
      context.out << JsonText(ToJson(context, *entry, c, saved));
      break;
    case OutputFormat::Csv:
      context.out << ToCsv(c);
      break;
    case OutputFormat::Text:
      context.out << ToText(context, *entry, c);
      if (saved) {
        // Names the mode whose counters finalGrid holds: the chosen one after a comparison,
        // otherwise the only one run.
        const int kept = c.suggest ? static_cast<int>(c.state.currentMode) : c.modes.front();
        context.out << "\nCompteurs de « " << ModeNameText(kept) << " » enregistrés dans l'entrée "
                    << entry->number << " de " << context.ArchiveName() << "\n";
      }
      break;
  }
  return saveCode;
}

}  // namespace

// Declares the options and what to run. Nothing is calculated here: the callback hands a function
// to context.Select, and that function calls RunSimulate. It keeps a reference to the context,
// which must therefore outlive the app's parsing and the run.
void AddSimulateCommand(CLI::App& app, CliContext& context) {
  CLI::App* command = app.add_subcommand(
      "simulate", "Le calcul par simulation du programme, avec le même moteur et les mêmes règles d'arrêt");
  // Shared ownership is needed because CLI11 writes into these fields while parsing, after this
  // function has returned; the copies held by the callbacks keep them alive until the run.
  auto options = std::make_shared<SimulateOptions>();
  command->add_option("ENTRY", options->entry, "Le numéro de l'entrée (1 = la première) ou son nom")->required();
  command
      ->add_option("--mode", options->mode,
                   "ar, ad, xlr, xld ou 0 à 3 : ce mode seul ; all (par défaut) ou suggest : les quatre modes "
                   "comparés comme « suggère » le fait")
      ->type_name("MODE");
  command->add_option("--trees", options->trees, "Le nombre d'arbres au plus (par défaut celui de sylvane.cfg)")
      ->type_name("N");
  command->add_option("--max-error", options->maxError,
                      "L'erreur au-dessous de laquelle le calcul s'arrête (par défaut celle de sylvane.cfg)")
      ->type_name("E");
  command->add_option("--seed", options->seed, "La graine du générateur (par défaut tirée de l'horloge)")
      ->type_name("S");
  command->add_flag("--save", options->save,
                    "Enregistre les compteurs dans l'entrée, comme l'enregistrement après un calcul");
  command->add_option("--format", options->format, "text (par défaut), json ou csv")->type_name("FORMAT");
  command->callback([&context, command, options] {
    context.Select([&context, command, options] { return RunSimulate(context, *command, *options); });
  });
}

}  // namespace sylvane
