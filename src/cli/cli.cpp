#include "cli/cli.h"

#include <chrono>
#include <optional>

#include "cli/cli_context.h"

namespace sylvane {

namespace {

constexpr const char* kExitCodesText =
    "Codes de sortie :\n"
    "  0  fait\n"
    "  1  l'archive, une entrée ou un fichier ne peut être lu ou écrit, ou contient une valeur invalide\n"
    "  2  erreur d'utilisation (commande ou option inconnue, valeur hors limites)";

// The part of a parser message after its last ": ", where it names what was
// wrong ("The following argument was not expected: x" gives "x").
std::string Named(const std::string& message) {
  const std::size_t colon = message.rfind(": ");
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

// "list, show, exact ou simulate": the commands, as AddCommands added them.
std::string CommandNames(const CLI::App& app) {
  const std::vector<const CLI::App*> commands = app.get_subcommands({});
  std::string names;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) names += i + 1 == commands.size() ? " ou " : ", ";
    names += commands[i]->get_name();
  }
  return names;
}

// The parser's message in the program's French.
std::string UsageMessage(const CLI::App& app, const CLI::ParseError& e, bool commandChosen) {
  const std::string what = e.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    return (commandChosen ? "argument inattendu : " : "commande inconnue : ") + Named(what);
  }
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
    if (what.find("subcommand") != std::string::npos) {
      return "une commande est attendue : " + CommandNames(app);
    }
    const std::size_t is = what.find(" is required");
    return "argument obligatoire manquant : " + (is == std::string::npos ? what : what.substr(0, is));
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
    const std::size_t colon = what.find(':');
    return "valeur manquante ou en trop pour " + (colon == std::string::npos ? what : what.substr(0, colon));
  }
  return "erreur d'utilisation : " + what;
}

// The first word that is neither an option nor --archive's value, when it is
// no command: the parser would only say that a command is missing.
std::optional<std::string> UnknownCommand(const CLI::App& app, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--archive") {
      ++i;
      continue;
    }
    if (!arg.empty() && arg.front() == '-') continue;
    for (const CLI::App* command : app.get_subcommands({})) {
      if (command->check_name(arg)) return std::nullopt;
    }
    return arg;
  }
  return std::nullopt;
}

void UseFrench(CLI::App& app) {
  auto formatter = std::make_shared<CLI::Formatter>();
  formatter->label("Usage", "Utilisation");
  formatter->label("OPTIONS", "OPTIONS");
  formatter->label("SUBCOMMAND", "COMMANDE");
  formatter->label("SUBCOMMANDS", "COMMANDES");
  formatter->label("Positionals", "Arguments");
  formatter->label("Options", "Options");
  formatter->label("Subcommands", "Commandes");
  formatter->label("REQUIRED", "OBLIGATOIRE");
  formatter->label("TEXT", "TEXTE");
  formatter->column_width(24);
  app.formatter(formatter);
}

}  // namespace

std::uint64_t SeedFromClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

int CliContext::Fail(std::string_view message) const {
  Warn(message);
  return kExitBadFile;
}

void CliContext::Warn(std::string_view message) const {
  err << kCliName << " : " << message << "\n";
}

int CliContext::UsageError(const CLI::App& command, std::string_view message) const {
  err << kCliName << " : " << message << "\n" << UsageLine(command)
      << "Pour en savoir plus : " << kCliName
      << (command.get_parent() != nullptr ? " " + command.get_name() : std::string()) << " --help\n";
  return kExitUsage;
}

std::string UsageLine(const CLI::App& command) {
  const std::string name = command.get_parent() != nullptr
                               ? std::string(kCliName) + " " + command.get_name()
                               : std::string(kCliName);
  // Every command uses the program's own formatter (see UseFrench).
  const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(command.get_formatter());
  if (!formatter) return "Utilisation : " + name + "\n";
  return formatter->make_usage(&command, name);
}

namespace {

int ParseAndRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const CliEnvironment& environment, CommandAdder addCommands) {
  CliContext context(out, err, environment);
  CLI::App app("Sylvane en ligne de commande : les archives de pédigrées, le calcul exact et "
               "le calcul par simulation du programme Sylvane.",
               kCliName);
  UseFrench(app);
  app.set_help_flag("-h,--help", "Affiche cette aide et s'arrête");
  app.set_version_flag("--version", std::string(kCliName) + " " + kCliVersion,
                       "Affiche la version et s'arrête");
  app.footer(kExitCodesText);
  app.require_subcommand(1);
  // Options of the program, such as --archive, may also follow the command.
  app.fallthrough();
  app.add_option("--archive", context.archive,
                 "Le fichier d'archives (par défaut Fcourbes.doc du dossier courant)")
      ->type_name("FICHIER");
  addCommands(app, context);
  for (CLI::App* command : app.get_subcommands({})) {
    command->set_help_flag("-h,--help", "Affiche l'aide de la commande et s'arrête");
    command->footer(kExitCodesText);
    command->group("Commandes");
  }
  if (const std::optional<std::string> unknown = UnknownCommand(app, args)) {
    return context.UsageError(app, "commande inconnue : " + *unknown);
  }

  // CLI11 takes its arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kExitDone;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return kExitDone;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return kExitDone;
  } catch (const CLI::ParseError& e) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    const CLI::App& command = chosen.empty() ? app : *chosen.front();
    return context.UsageError(command, UsageMessage(app, e, !chosen.empty()));
  }
  if (!context.Selected()) return context.UsageError(app, "une commande est attendue : " + CommandNames(app));
  return context.Selected()();
}

}  // namespace

int RunCommands(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const CliEnvironment& environment, CommandAdder addCommands) {
  const int code = ParseAndRun(args, out, err, environment, addCommands);
  // Output that did not reach its file (a full disk, a quota) is a
  // failure, not a result: a script must not take a cut-short list for the
  // whole one.
  out.flush();
  if (!out) {
    err << kCliName << " : écriture impossible sur la sortie standard\n";
    return code == kExitDone ? kExitBadFile : code;
  }
  return code;
}

}  // namespace sylvane
