#pragma once
// What the figure and report commands share: which mode a figure shows
// (--mode, by default the one "suggère" names), which probabilities
// (--probabilities exact, saved or none), and the writing of the output
// file whole, through a symbolic link, with the reason of a failure.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_context.h"
#include "cli/model_options.h"
#include "family/calculation.h"
#include "family/family.h"
#include "family/model.h"
#include "exact/exact.h"
#include "figure/pedigree_figure.h"
#include "files/whole_file.h"
#include "pedigree/pedigree.h"

namespace sylvane {

// The accepted words of --mode for one figure.
inline constexpr const char* kFigureModeWords = "ar, ad, xlr, xld, 0 à 3, ou suggest (par défaut)";

// The mode --mode names: one of 0..3, or the suggested one for "suggest"
// (and when the option is not given); nothing for a word that names none.
std::optional<int> FigureMode(std::string_view text, const ExactComparison& exact);

// True when `text` is a word FigureMode accepts, so that a wrong --mode is
// a usage error before the archive is read.
bool IsFigureModeWord(std::string_view text);

// True when `text` names one mode 0..3 itself (not "suggest").
bool NamesOneMode(std::string_view text);

// The figure's options, or why there is none (exit code 1).
struct FigureChoice {
  std::optional<FigureOptions> options;
  std::string refusal;
};

// The figure's options for `mode` with the probabilities `source` names
// ("exact", "saved", "none"). Saved shares are the counters of a run whose
// mode the archive does not keep: they are refused when the entry has none
// and when they contradict `mode` (a genotype its phenotype or sex rules
// out under that mode). `suggested` is true when the mode was not given.
FigureChoice FigureOptionsFor(std::string_view source, const Pedigree& pedigree, const ExactComparison& exact,
                              int mode, bool suggested);

// A family of a file, with the calculation of the four modes, for a figure
// or a report.
struct FigureFamily {
  family::Family family;
  family::Model model;
  family::FamilyCalculation calculation;
  std::string place;  // "FILE : famille F : ", for messages
};

// Reads the file `argument` names and computes its family `familyId` (or
// its one family) under the model options: a file that cannot be read, a
// family refused, one of several not chosen and a calculation refused are
// reported (exit code 1), a wrong model option is a usage error (exit 2),
// the code in `exitCode`. Computed is the mode `named`, or without one
// the modes the model defines for the family.
std::optional<FigureFamily> ComputeFigureFamily(const CliContext& context, const CLI::App& command,
                                                const std::string& argument,
                                                const std::optional<std::string>& familyId,
                                                const ModelOptions& modelOptions, std::optional<int> named,
                                                int& exitCode);

// Writes `bytes` as `path`, whole or not at all: through a new file in the
// same folder renamed over the old one, the file a symbolic link leads to
// rather than the link. Reports a failure with its reason (exit code 1).
bool WriteWholeFile(const CliContext& context, const std::string& path, const std::string& bytes, int& exitCode);

// Reads the regular file `path` whole into `text`; otherwise says why it
// cannot, `tooLarge` for a file of more than `largest` bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::uintmax_t largest, const std::string& tooLarge,
                                         std::string& text);

// The file a write to `path` replaces: `path`, or where its symbolic links
// lead (a link to a file not yet there leads to the file to create).
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// The extension of a path, in lower case, without the dot ("" for none).
std::string LowerExtension(const std::string& path);

}  // namespace sylvane
