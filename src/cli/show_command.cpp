// show ENTRY: the pedigree of an entry, person by person, and the shares of
// the genotype counters saved with it.

#include <memory>

#include "cli/archive_access.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "exchange/pedigree_json.h"
#include "simulation/modes.h"
#include "text/cp437.h"
#include "text/probability_text.h"

namespace sylvane {

namespace {

// `entry` stays text because it may be a number or a name; LoadEntry settles which.
struct ShowOptions {
  std::string entry;
  std::string format = "text";
};

using Json = nlohmann::ordered_json;

// Expects an object with both keys, so callers must test for null first, as PersonsTable does for
// parents and spouse.
std::string PlaceOf(const Json& place) {
  return PlaceText(place["generation"].get<int>(), place["slot"].get<int>());
}

// The persons' table. The relatives come from the JSON form, which derives
// them from the grid once for every output.
std::string PersonsTable(const Pedigree& pedigree) {
  // Each row below must give its ten cells in the order of these headings.
  TextTable table({"Gén.", "Place", "Sexe", "Phénotype", "Marié", "Par alliance", "Proba hétéro",
                   "Enfants", "Parents", "Conjoint"});
  const Json json = PedigreeToJson(pedigree);
  for (const Json& person : json["persons"]) {
    // The JSON gives each person's place, which leads back to the grid for the fields stored
    // there; only the children, parents and spouse are taken from the derived form.
    const Person& p = pedigree.grid.At(person["generation"].get<int>(), person["slot"].get<int>());
    const Json& parents = person["parents"];
    const Json& spouse = person["spouse"];
    table.Add({std::to_string(person["generation"].get<int>()), std::to_string(person["slot"].get<int>()),
               SexText(p.sex), PhenotypeText(p.phenotype), YesNo(p.married), YesNo(p.external),
               p.external ? std::to_string(p.carrierRisk) + " %" : "-",
               std::to_string(person["children"].get<int>()),
               parents.is_null() ? "-" : PlaceOf(parents[0]) + " et " + PlaceOf(parents[1]),
               spouse.is_null() ? "-" : PlaceOf(spouse)});
  }
  return table.Render();
}

// The probability of each genotype from the counters saved with each person,
// as the person card computes it (count / (trees + 0.01)), when any were
// saved.
std::string CountersTable(const Pedigree& pedigree) {
  // Walks every place of the grid from 1, generation by generation, and leaves out empty places
  // and persons without counters.
  TextTable table({"Gén.", "Place", "Arbres", "Génotype 0", "Génotype 1", "Génotype 2"});
  bool any = false;
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      const Person& p = pedigree.grid.At(g, s);
      if (!p.present) continue;
      // The cast on the first term makes the whole sum a double, so the counters are not added up
      // in their own type.
      const double n = static_cast<double>(p.genotypeCount[0]) + p.genotypeCount[1] + p.genotypeCount[2];
      if (n <= 0) continue;
      any = true;
      std::vector<std::string> row{std::to_string(g), std::to_string(s), FullPrecision(n)};
      // The division turns a percentage into a fraction. Counters of 25, 50 and 25 give 50 /
      // 100.01, about 0.49995, for genotype 1, so the three shares add up to slightly less than 1.
      for (int k = 0; k < 3; ++k) row.push_back(FormatProbability(GenotypeProbability(p, k) / 100.0));
      table.Add(std::move(row));
    }
  }
  // An empty text, rather than a table of headings alone, tells RunShow to leave out the whole
  // section.
  return any ? table.Render() : std::string();
}

// The format is checked before the entry is loaded, so a wrong one is reported without reading the
// archive. LoadEntry puts the code to leave with in `exitCode` when it returns nothing.
int RunShow(const CliContext& context, const CLI::App& command, const ShowOptions& options) {
  const std::optional<OutputFormat> format = ParseFormat(options.format, false);
  if (!format) return context.UsageError(command, "format inconnu : « " + options.format + " » (text ou json)");
  int exitCode = kExitDone;
  const std::optional<LoadedEntry> entry = LoadEntry(context, options.entry, exitCode);
  if (!entry) return exitCode;

  // The JSON form is written alone and returns here, so that no heading or table gets mixed into
  // what a program will parse.
  if (*format == OutputFormat::Json) {
    context.out << PedigreeJsonText(entry->pedigree);
    return kExitDone;
  }
  context.out << ShownName(entry->pedigree.Name()) << " : entrée " << entry->number << " de "
              << context.ArchiveName() << "\n\n"
              << PersonsTable(entry->pedigree);
  const std::string counters = CountersTable(entry->pedigree);
  if (!counters.empty()) {
    context.out << "\nProbabilités des génotypes d'après les compteurs enregistrés :\n" << counters;
  }
  return kExitDone;
}

}  // namespace

void AddShowCommand(CLI::App& app, CliContext& context) {
  CLI::App* command = app.add_subcommand(
      "show", "Montre le pédigrée d'une entrée : chaque personne et les compteurs enregistrés");
  // Shared with the callback below, because parsing fills these options only after this function
  // has returned.
  auto options = std::make_shared<ShowOptions>();
  command->add_option("ENTRY", options->entry, "Le numéro de l'entrée (1 = la première) ou son nom")
      ->required();
  command->add_option("--format", options->format, "text (par défaut) ou json (le pédigrée complet, versionné)")
      ->type_name("FORMAT");
  // The command is not run here: the callback hands a closure to context.Select. That closure
  // copies the shared pointer, which keeps the options alive as long as it exists, but refers to
  // `context`, which must outlive it.
  command->callback([&context, command, options] {
    context.Select([&context, command, options] { return RunShow(context, *command, *options); });
  });
}

}  // namespace sylvane
