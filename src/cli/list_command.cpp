// list: the entries of the archive, number and name as listed.

#include <memory>

#include "cli/archive_access.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

struct ListOptions {
  std::string format = "text";
};

int RunList(const CliContext& context, const CLI::App& command, const ListOptions& options) {
  // `false` turns csv away, and the test comes before the archive is read, so a wrong format is a
  // usage error whatever state the archive is in.
  const std::optional<OutputFormat> format = ParseFormat(options.format, false);
  if (!format) return context.UsageError(command, "format inconnu : « " + options.format + " » (text ou json)");
  int exitCode = kExitDone;
  const std::optional<ArchiveListing> listing = ReadArchive(context, exitCode);
  if (!listing) return exitCode;

  if (*format == OutputFormat::Json) {
    nlohmann::ordered_json json;
    json["archive"] = context.ArchiveName();
    // Set explicitly as an array: without it an archive with no entries would give null instead of
    // [].
    json["entries"] = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < listing->names.size(); ++i) {
      // Each inner pair starts with a string, so the library builds an object from it. Numbers
      // start at 1, as in the text table.
      json["entries"].push_back({{"entry", i + 1}, {"name", Utf8FromCp437(listing->names[i])}});
    }
    context.out << JsonText(json);
    return kExitDone;
  }
  // Says so in words, since the table would otherwise be a header alone.
  if (listing->names.empty()) {
    context.out << context.ArchiveName() << " : aucune entrée\n";
    return kExitDone;
  }
  TextTable table({"N°", "Nom"});
  for (std::size_t i = 0; i < listing->names.size(); ++i) {
    table.Add({std::to_string(i + 1), ShownName(listing->names[i])});
  }
  context.out << table.Render();
  return kExitDone;
}

}  // namespace

void AddListCommand(CLI::App& app, CliContext& context) {
  CLI::App* command = app.add_subcommand("list", "Liste les entrées de l'archive : numéro et nom");
  // Shared with the callback, which reads the options after this function has returned.
  auto options = std::make_shared<ListOptions>();
  command->add_option("--format", options->format, "text (par défaut) ou json")->type_name("FORMAT");
  command->callback([&context, command, options] {
    context.Select([&context, command, options] { return RunList(context, *command, *options); });
  });
}

}  // namespace sylvane
