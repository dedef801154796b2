// import FILE: a pedigree from a file (.json, the versioned pedigree form, or
// .ped, the six-column pedigree format) as a new entry of the archive, or
// over an entry with --replace, through the archive's locked whole-file
// write. Nothing is written on a refusal.

#include <filesystem>
#include <memory>
#include <optional>

#include "cli/archive_access.h"
#include "cli/commands.h"
#include "cli/figure_choice.h"
#include "cli/output.h"
#include "cli/value_parsing.h"
#include "exchange/ped_file.h"
#include "exchange/pedigree_json.h"
#include "family/family_json.h"
#include "storage/archive_record.h"
#include "storage/archive_scan.h"
#include "storage/archive_update.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

// A pedigree file is a few kilobytes; anything much larger is not one.
constexpr std::uintmax_t kLargestImport = 1 << 20;

// Each field holds the text exactly as typed; an empty optional means the option was not given,
// which differs from an option given with an empty value. The risk stays text so that RunImport
// can refuse a bad one with its own message quoting it.
struct ImportOptions {
  std::string file;
  std::optional<std::string> name;
  std::optional<std::string> replace;
  std::optional<std::string> carrierRisk;
};

// The name the entry is stored under.
std::optional<std::string> EntryName(const CliContext& context, const CLI::App& command,
                                     const ImportOptions& options, const std::string& fromFile, bool keepAsRead,
                                     int& exitCode) {
  // Without --name, a JSON name passes through untouched, while a PED name takes the same
  // EntryNameFromTyped step as a typed one.
  if (!options.name) return keepAsRead ? fromFile : EntryNameFromTyped(fromFile);
  std::string typed;
  if (!TryCp437(*options.name, typed)) {
    exitCode = context.UsageError(command, "--name : « " + *options.name + " » a un caractère que l'archive ne peut pas garder");
    return std::nullopt;
  }
  // One test covers both "" and a name made only of blanks, since neither has a character other
  // than a space. Only a typed name is tested here, not one taken from the file.
  if (typed.find_first_not_of(' ') == std::string::npos) {
    exitCode = context.UsageError(command, "--name : le nom est vide");
    return std::nullopt;
  }
  return EntryNameFromTyped(typed);
}

// Refusals run from cheapest to latest: the arguments first, then the file, then the name, and
// last what depends on the archive's contents, which is decided inside the locked update.
// Everything before UpdateArchiveLocked leaves the archive untouched.
int RunImport(const CliContext& context, const CLI::App& command, const ImportOptions& options) {
  const std::string ext = LowerExtension(options.file);
  if (ext != "json" && ext != "ped") {
    return context.UsageError(command, "extension inconnue : « " + options.file + " » (.json ou .ped)");
  }
  PedReadOptions pedOptions;
  if (options.carrierRisk) {
    // Refused rather than ignored, so that nobody believes the risk was applied to a JSON
    // pedigree.
    if (ext != "ped") return context.UsageError(command, "--carrier-risk ne vaut que pour un fichier .ped");
    const auto risk = ParseWhole(*options.carrierRisk, 0, 100);
    if (!risk) {
      return context.UsageError(command, "--carrier-risk : un pourcentage entier de 0 à 100 attendu, pas « " +
                                             *options.carrierRisk + " »");
    }
    // The cast cannot lose anything: ParseWhole has already bounded the value to 0..100.
    pedOptions.carrierRisk = static_cast<int>(*risk);
  }
  std::string text;
  if (const std::optional<std::string> why =
          ReadWholeFile(options.file, kLargestImport, "fichier trop grand pour un pédigrée (plus de 1 Mo)", text)) {
    return context.Fail(options.file + " : " + *why);
  }

  Pedigree pedigree;
  std::string nameFromFile;
  // Tested before ReadPedigreeJson so that a family file gets a message naming the commands that
  // do read it, instead of a general parse error.
  if (ext == "json" && family::JsonFormatOf(text) == "sylvane-family") {
    return context.Fail(options.file + " : c'est un fichier de familles (forme \"sylvane-family\"), que exact, risk, "
                                       "export et report lisent, pas un pédigrée de l'archive");
  }
  if (ext == "json") {
    PedigreeJsonRead read = ReadPedigreeJson(text);
    if (!read.pedigree) return context.Fail(options.file + " : " + read.error);
    pedigree = *read.pedigree;
    nameFromFile = pedigree.Name();
  } else {
    PedReadResult read = ReadPedText(text, pedOptions);
    // "FILE, ligne 3 : ..." for a line at fault, "FILE : ..." for the whole file.
    if (!read.ok) return context.Fail(options.file + (read.line > 0 ? ", " : " : ") + read.message);
    pedigree = read.pedigree;
    nameFromFile = CutText(Cp437(read.familyId));
  }
  // Shared by two steps that fill it by reference: EntryName here, and FindEntry inside the change
  // below. Starting from kExitDone lets the NoSuchEntry case tell whether FindEntry set a code of
  // its own.
  int exitCode = kExitDone;
  // A JSON pedigree keeps its name as it was exported; a PED family is named
  // as the window names an entry.
  const std::optional<std::string> name = EntryName(context, command, options, nameFromFile, ext == "json", exitCode);
  if (!name) return exitCode;
  // Must come before the update, because the change builds the stored record from this pedigree.
  pedigree.SetName(*name);
  // Cut to the same length as the names gathered from the archive below, so that the duplicate
  // test compares like with like.
  const std::string listedName = name->substr(0, kEntryNameLength);

  // Worked out under the archive's lock, on the archive as it is then.
  int written = 0;
  // The change can only return a WriteOutcome, so the wording of a duplicate name travels out
  // through this string.
  std::string refusal;
  const ArchiveChange change = [&](ArchiveImage& image) {
    ArchiveListing listing;
    listing.scan.state = image.state;
    // FindEntry takes a listing, so one is rebuilt from the locked image. Only the first
    // entryCount records are entries, so the loop stops there and not at the end of image.records.
    for (std::size_t i = 0; i < image.entryCount; ++i) {
      listing.scan.entries.push_back(image.records[i]);
      listing.names.push_back(RecordName(image.records[i]).substr(0, kEntryNameLength));
    }
    // Entry numbers start at 1, so 0 means that a new entry is added.
    int target = 0;
    if (options.replace) {
      const std::optional<int> found = FindEntry(context, listing, *options.replace, exitCode);
      if (!found) return WriteOutcome::NoSuchEntry;
      target = *found;
    }
    for (std::size_t i = 0; i < listing.names.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      // A name that differs only in its padding dashes could not be told
      // apart when an entry is named by its name.
      if (k != target && SameListedName(listing.names[i], listedName)) {
        refusal = "le nom « " + ShownName(listedName) + " » est déjà celui de l'entrée " + std::to_string(k) +
                  " : donnez-en un autre avec --name, ou remplacez-la avec --replace " + std::to_string(k);
        // This outcome only serves to abandon the write; the caller looks at refusal first and
        // prints that instead of the write failure message.
        return WriteOutcome::WriteFailed;
      }
    }
    const PedigreeBytes bytes = ToBytes(pedigree);
    ArchiveRecord record;
    std::copy(bytes.begin(), bytes.end(), record.begin());
    if (target > 0) {
      image.records[static_cast<std::size_t>(target - 1)] = record;
      written = target;
    } else {
      // Checked only when adding, so an entry of a full archive can still be replaced.
      if (image.entryCount >= kMaxArchiveEntries) return WriteOutcome::Full;
      // Inserted just after the last counted entry rather than at the end of the vector, which may
      // be longer than entryCount. With 7 entries the record goes to index 7, the count becomes 8
      // and the entry is reported as number 8.
      image.records.insert(image.records.begin() + static_cast<std::ptrdiff_t>(image.entryCount), record);
      ++image.entryCount;
      written = static_cast<int>(image.entryCount);
    }
    return WriteOutcome::Written;
  };
  const WriteResult result = UpdateArchiveLocked(context.archive, pedigree, change);
  const std::string archive = context.ArchiveName();
  // Must precede the switch, where the WriteFailed outcome would give the wrong reason.
  if (!refusal.empty()) return context.Fail(archive + " : " + refusal);
  switch (result.outcome) {
    case WriteOutcome::Written:
      break;
    case WriteOutcome::Full:
      return context.Fail(archive + " : Fichier plein (49 entrées) ; rien n'est écrit");
    case WriteOutcome::NoSuchEntry:
      // A code already set by FindEntry is passed on as it is; the general message serves only
      // when none was set.
      return exitCode != kExitDone ? exitCode : context.Fail(archive + " : pas d'entrée " + options.replace.value_or(""));
    case WriteOutcome::Unreadable:
      // The archive is scanned again only to choose between the two messages.
      return context.Fail(archive + (ScanArchive(context.archive).notRegular
                                         ? " : fichier illisible : ce n'est pas un fichier ordinaire ; rien n'est écrit"
                                         : " : fichier illisible ; rien n'est écrit"));
    case WriteOutcome::WriteFailed:
    case WriteOutcome::ArchiveChanged:  // never decided here: the change reads the archive under the lock
      return context.Fail(archive + " : impossible d'écrire l'archive ; elle est restée telle quelle");
  }
  // Reached only after a successful write, so this is a warning and the command still ends with
  // kExitDone.
  if (!result.backup.empty()) {
    context.Warn(archive + " : l'archive était endommagée ; elle est gardée dans " + result.backup.string());
  }
  context.out << ShownName(*name) << " : " << options.file << " importé comme entrée " << written << " de "
              << archive << "\n";
  return kExitDone;
}

}  // namespace

void AddImportCommand(CLI::App& app, CliContext& context) {
  CLI::App* command = app.add_subcommand(
      "import", "Importe un pédigrée (.json ou .ped) comme nouvelle entrée de l'archive, ou à la place d'une entrée");
  // CLI11 keeps references to these fields and fills them when it parses, after this function has
  // returned. The callback's copy of the pointer keeps them alive until then.
  auto options = std::make_shared<ImportOptions>();
  command->add_option("FILE", options->file, "Le fichier à lire : .json (forme versionnée) ou .ped (six colonnes)")
      ->required();
  command->add_option("--name", options->name,
                      "Le nom de l'entrée (10 caractères gardés, comme dans la fenêtre) ; par défaut celui du fichier")
      ->type_name("NAME");
  command->add_option("--replace", options->replace, "Remplace cette entrée (numéro ou nom) au lieu d'en ajouter une")
      ->type_name("ENTRY");
  command->add_option("--carrier-risk", options->carrierRisk,
                      "Fichier .ped : la « Proba hétéro » des fondateurs et des conjoints (par défaut 50 et 0)")
      ->type_name("PERCENT");
  command->callback([&context, command, options] {
    // The context is captured by reference and the command by plain pointer, so both must still
    // exist when the selected action runs.
    context.Select([&context, command, options] { return RunImport(context, *command, *options); });
  });
}

}  // namespace sylvane
