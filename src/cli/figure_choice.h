#pragma once
// What the figure and report commands share: which mode a figure shows
// (--mode, by default the one "suggère" names), which probabilities
// (--probabilities exact, saved or none), and the safe writing of a file.

#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_context.h"
#include "exact/exact.h"
#include "figure/pedigree_figure.h"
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

// The figure's options for `mode` with the probabilities `source` names
// ("exact", "saved", "none"); nothing for another word. Warns when saved
// shares are asked of an entry that has none.
std::optional<FigureOptions> FigureOptionsFor(const CliContext& context, std::string_view source,
                                             const Pedigree& pedigree, const ExactComparison& exact, int mode);

// Writes `bytes` as `path`, whole or not at all; reports a failure.
bool WriteWholeFile(const CliContext& context, const std::string& path, const std::string& bytes, int& exitCode);

// The extension of a path, in lower case, without the dot ("" for none).
std::string LowerExtension(const std::string& path);

}  // namespace sylvane
