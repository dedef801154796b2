/*
 * Settles what a figure shows and moves whole files to and from disk for the commands. For a
 * pedigree, the mode word is resolved against the exact comparison, then the probabilities are
 * gathered with a note or a refusal. For a family of a file, one function goes from reading to
 * calculation and reports the first failure itself. Writing resolves symbolic links, looks for a
 * plain reason to refuse, and only then replaces the target.
 */
#include "cli/figure_choice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "cli/family_output.h"
#include "cli/family_source.h"
#include "cli/mode_choice.h"
#include "counselling/answers.h"
#include "family/model_check.h"
#include "family/person_text.h"
#include "files/whole_file.h"

namespace sylvane {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& text) { return "« " + text + " »"; }

}  // namespace

// The suggested mode is clamped into 0..3 so that the result can index the mode tables even when
// the comparison suggests none: a value of -1 would give 0. FigureOptionsFor then marks such a
// figure through noModeCompatible.
std::optional<int> FigureMode(std::string_view text, const ExactComparison& exact) {
  const std::optional<ModeChoice> choice = ParseModeChoice(text, true);
  if (!choice) return std::nullopt;
  if (choice->suggest) return std::clamp(exact.suggested, 0, kInheritanceModes - 1);
  if (choice->modes.size() != 1) return std::nullopt;  // "all": a figure shows one mode
  return choice->modes.front();
}

// Accepts what FigureMode accepts, but without needing a comparison. The two conditions must
// change together, or a word could pass here and yield no mode later.
bool IsFigureModeWord(std::string_view text) {
  const std::optional<ModeChoice> choice = ParseModeChoice(text, true);
  return choice && (choice->suggest || choice->modes.size() == 1);
}

bool NamesOneMode(std::string_view text) {
  const std::optional<ModeChoice> choice = ParseModeChoice(text, true);
  return choice && !choice->suggest && choice->modes.size() == 1;
}

// Exactly one of `options` and `refusal` is filled: the options are moved into the result only at
// the end, so each early return leaves them empty. `mode` must already be within 0..3, as it
// indexes the tables unchecked.
FigureChoice FigureOptionsFor(std::string_view source, const Pedigree& pedigree, const ExactComparison& exact,
                              int mode, bool suggested) {
  FigureChoice choice;
  FigureOptions options;
  options.mode = mode;
  // Set only for a suggested mode. When the user named the mode, an impossible one gets the
  // narrower note about that mode instead.
  options.noModeCompatible = suggested && !exact.posteriorDefined;
  if (source == "none") {
    options.source = ProbabilitySource::None;
  } else if (source == "exact") {
    const ExactModeResult& result = exact.modes[static_cast<std::size_t>(mode)];
    options.source = ProbabilitySource::Exact;
    options.shares = ExactShares(result);
    // The wider statement is tested first: when no mode fits, the one shown is impossible too, and
    // the second note would wrongly hint that another mode might do.
    if (options.noModeCompatible) {
      options.note = "Aucun mode n'est compatible avec les phénotypes : aucune probabilité.";
    } else if (!result.possible) {
      options.note = "Ce mode est impossible pour cet arbre : aucune probabilité.";
    }
  } else if (source == "saved") {
    options.source = ProbabilitySource::Saved;
    options.shares = SavedShares(pedigree.grid);
    options.savedTrees = SavedTreeCount(pedigree.grid);
    const bool any = std::any_of(options.shares.begin(), options.shares.end(),
                                 [](const PersonShares& s) { return s.known; });
    // One person with known shares is enough to go on; the others simply stay unknown. The
    // contradiction test comes after, since it has something to compare only when shares exist.
    if (!any) {
      choice.refusal = "l'entrée n'a pas de compteurs enregistrés (aucune simulation sauvée avec elle)";
      return choice;
    }
    if (auto contradiction = SavedSharesContradiction(pedigree.grid, mode, options.shares)) {
      choice.refusal = "les parts enregistrées ne peuvent pas venir d'une simulation en mode " +
                       Quoted(Utf8FromCp437(modeNames[static_cast<std::size_t>(mode)])) + " : " + *contradiction;
      return choice;
    }
  } else {
    choice.refusal = "source de probabilités inconnue";
    return choice;
  }
  choice.options = std::move(options);
  return choice;
}

// Once a single family is settled, `error` carries the first fault through the remaining steps,
// each of which runs only while it is empty. The failure is thus reported in one place, with the
// family's place in front. Faults of the command line return earlier as usage errors.
std::optional<FigureFamily> ComputeFigureFamily(const CliContext& context, const CLI::App& command,
                                                const std::string& argument,
                                                const std::optional<std::string>& familyId,
                                                const ModelOptions& modelOptions, std::optional<int> named,
                                                int& exitCode) {
  std::optional<FamilySource> source = ReadFamilySource(context, argument, familyId, exitCode);
  if (!source) return std::nullopt;
  // The options are applied before the families are counted, so a wrong value is reported as such
  // even when the file holds several families and none was chosen.
  if (auto error = ApplyModelOptions(modelOptions, *source)) {
    exitCode = context.UsageError(command, *error);
    return std::nullopt;
  }
  if (source->families.size() != 1) {
    std::string names;
    for (const SourcedFamily& f : source->families) names += (names.empty() ? "" : ", ") + family::QuotedId(f.family.name);
    // The file is sound; what is missing is the option that picks one of
    // its families, as for risk and report.
    exitCode = context.UsageError(command, TerminalText(source->file + " : " + std::to_string(source->families.size()) +
                                                        " familles (" + names + ") : choisissez-en une avec --family"));
    return std::nullopt;
  }
  SourcedFamily& sourced = source->families.front();
  std::string error = sourced.error;
  // The modes used: the one named, or under "suggère" those the model
  // defines for the family.
  const int all[] = {0, 1, 2, 3};
  // For a family already refused and no mode named, this stays empty, which does no harm because
  // the class check and the calculation are then skipped.
  std::vector<int> modes;
  if (named) {
    modes = {*named};
  } else if (error.empty()) {
    modes = counselling::DefinedModes(sourced.family, sourced.model, all);
  }
  if (error.empty()) {
    if (auto fault = family::CheckLiabilityClasses(sourced.family, sourced.model, modes)) error = *fault;
  }
  FigureFamily result;
  if (error.empty()) {
    result.calculation = family::CalculateFamily(sourced.family, sourced.model, modes);
    error = result.calculation.error;
  }
  // The place must be built before the family is moved into the result below, because it reads the
  // family's name.
  result.place = FamilyPlace(*source, sourced);
  if (!error.empty()) {
    exitCode = context.Fail(TerminalText(result.place + error));
    return std::nullopt;
  }
  result.family = std::move(sourced.family);
  result.model = std::move(sourced.model);
  return result;
}

fs::path WriteTarget(const fs::path& path) {
  fs::path target = path;
  std::error_code ec;
  for (int depth = 0; depth < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++depth) {
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

namespace {

// The reason a write to `target` cannot even start, or nothing.
std::optional<std::string> ReasonBeforeWriting(const fs::path& target) {
  std::error_code ec;
  const fs::file_status status = fs::status(target, ec);
  if (fs::is_directory(status)) return std::string("c'est un dossier");
  // A bare name such as arbre.svg has an empty parent path, which stands for the current folder.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const fs::file_status folderStatus = fs::status(folder, ec);
  if (!fs::exists(folderStatus)) return "le dossier " + Quoted(folder.string()) + " n'existe pas";
  if (!fs::is_directory(folderStatus)) return Quoted(folder.string()) + " n'est pas un dossier";
  // A protected file is not replaced, as a write in place would find it.
  if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return std::string("le fichier est protégé en écriture");
  }
  return std::nullopt;
}

}  // namespace

// The early checks give the clearer reasons; what they cannot foresee, such as a full disk, comes
// back as an error number from the replacement. The message names the path as the user typed it,
// not the target of a link.
bool WriteWholeFile(const CliContext& context, const std::string& path, const std::string& bytes, int& exitCode) {
  const fs::path target = WriteTarget(path);
  std::optional<std::string> reason = ReasonBeforeWriting(target);
  if (!reason) {
    const int error = ReplaceWholeFile(target, bytes);
    if (error != 0) reason = WriteFailureReason(error);
  }
  if (reason) {
    exitCode = context.Fail(path + " : impossible d'écrire le fichier : " + *reason);
    return false;
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::uintmax_t largest, const std::string& tooLarge,
                                         std::string& text) {
  const ReadFault fault = ReadRegularFile(path, largest, text).fault;
  if (fault == ReadFault::None) return std::nullopt;
  return ReadFaultText(fault, tooLarge);
}

// Only the last extension counts: F.PED gives "ped" and a.tar.gz gives "gz", while a name like
// .ped has none and gives "". The cast to unsigned char is required, as tolower is undefined for
// the negative values a plain char may hold.
std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace sylvane
