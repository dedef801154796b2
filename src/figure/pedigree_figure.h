#pragma once
// The pedigree in standard notation, as a drawing list: squares for men,
// circles for women, diamonds for embryos, affected filled, a dot for an
// unaffected certain carrier of a recessive allele, hatching for a person
// of unknown phenotype certainly affected, "?" for an unknown phenotype;
// partner lines, lines of descent and sibship lines; generations as rows I
// to V, every person labelled with its generation and slot (II-3) and, when
// probabilities are given, the probability of each genotype in the mode's
// notation under the symbol; a title with the pedigree's name and the mode,
// and a legend of the marks drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "figure/drawing.h"
#include "figure/figure_shares.h"
#include "pedigree/pedigree.h"

namespace sylvane {

struct FigureOptions {
  int mode = 0;  // the mode whose notation and name are shown, 0..4
  ProbabilitySource source = ProbabilitySource::None;
  FigureShares shares{};  // used unless the source is None
  std::string note;       // an extra line under the title (UTF-8), or empty
  bool title = true;      // the name and the mode at the top; a report prints its own
  // No mode fits the phenotypes: the title says "aucun mode compatible"
  // instead of naming the mode "suggère" would fall back on.
  bool noModeCompatible = false;
  std::int64_t savedTrees = 0;  // the trees the saved shares come from, for the title
  // The probabilities written under the symbols; when false they only decide
  // the marks (a report prints them in its table instead).
  bool printProbabilities = true;
  // The room of one person and the least gap between neighbours, in
  // points; 0 for the figure's own (wider with probabilities).
  double cell = 0, gap = 0;
};

// The subtitle of a figure: "Mode : autosomal récessif — probabilités
// exactes", or "Mode : aucun mode compatible".
std::string FigureSubtitle(int mode, ProbabilitySource source, bool noModeCompatible, std::int64_t savedTrees);

// A figure's title block, `margin` from its top left corner: the name, the
// subtitle and the note when there is one, added to `drawing`. Gives the
// width the block needs, margins on both sides included, and where the
// tree may start below it.
struct FigureTitleBlock {
  double width = 0;
  double treeTop = 0;
};
FigureTitleBlock AddFigureTitle(Drawing& drawing, const std::string& name, const std::string& subtitle,
                                const std::string& note, double margin);

struct FigureResult {
  bool ok = false;
  Drawing drawing;
  std::string message;  // why there is no figure, when not ok
};

// The figure of a well-formed pedigree; a grid that breaks the layout rules
// or has no one in it is refused.
FigureResult BuildFigure(const Pedigree& pedigree, const FigureOptions& options);

// "I", "II", ... for generations 1, 2, ... (any number of them).
std::string GenerationNumeral(int generation);

// A person's label: "II-3" for generation 2, slot 3.
std::string PersonLabel(int generation, int slot);

// The lines under a person's symbol: one per distinct notation of the mode,
// with the probability of the genotypes that read alike added together (in
// the X-linked modes a man's genotypes 1 and 2 both read "a/Y").
std::vector<std::string> ProbabilityLines(int mode, int sex, const PersonShares& shares);

// The figure's size estimate of a text (UTF-8) in DejaVu Sans at `size`:
// the renderer keeps every text inside its room whatever the real width.
double EstimatedTextWidth(const std::string& text, double size);

}  // namespace sylvane
