#include "cli/figure_choice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>

#include "cli/mode_choice.h"
#include "storage/atomic_write.h"

namespace sylvane {

std::optional<int> FigureMode(std::string_view text, const ExactComparison& exact) {
  const std::optional<ModeChoice> choice = ParseModeChoice(text, true);
  if (!choice) return std::nullopt;
  if (choice->suggest) return std::clamp(exact.suggested, 0, kInheritanceModes - 1);
  if (choice->modes.size() != 1) return std::nullopt;  // "all": a figure shows one mode
  return choice->modes.front();
}

bool IsFigureModeWord(std::string_view text) {
  const std::optional<ModeChoice> choice = ParseModeChoice(text, true);
  return choice && (choice->suggest || choice->modes.size() == 1);
}

std::optional<FigureOptions> FigureOptionsFor(const CliContext& context, std::string_view source,
                                             const Pedigree& pedigree, const ExactComparison& exact, int mode) {
  FigureOptions options;
  options.mode = mode;
  if (source == "none") {
    options.source = ProbabilitySource::None;
  } else if (source == "exact") {
    const ExactModeResult& result = exact.modes[static_cast<std::size_t>(mode)];
    options.source = ProbabilitySource::Exact;
    options.shares = ExactShares(result);
    if (!result.possible) options.note = "Ce mode est impossible pour cet arbre : aucune probabilité.";
  } else if (source == "saved") {
    options.source = ProbabilitySource::Saved;
    options.shares = SavedShares(pedigree.grid);
    const bool any = std::any_of(options.shares.begin(), options.shares.end(),
                                 [](const PersonShares& s) { return s.known; });
    if (!any) {
      context.Warn("l'entrée n'a pas de compteurs enregistrés : la figure ne montre pas de probabilités");
      options.note = "Pas de simulation enregistrée avec cet arbre.";
    }
  } else {
    return std::nullopt;
  }
  return options;
}

bool WriteWholeFile(const CliContext& context, const std::string& path, const std::string& bytes, int& exitCode) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (!ReplaceFile(std::filesystem::path(path), std::span<const std::uint8_t>(data, bytes.size()), OldTail::Drop)) {
    exitCode = context.Fail(path + " : impossible d'écrire le fichier");
    return false;
  }
  return true;
}

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace sylvane
