#include "figure/report.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "figure/cairo_output.h"
#include "figure/pedigree_figure.h"
#include "text/probability_text.h"
#include "simulation/modes.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

constexpr double kPageWidth = 595.28;  // A4 in points
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 50;
constexpr double kBody = 9;
constexpr double kRow = 11;
constexpr double kFigureHeight = 330;

const char* const kModelParagraph =
    "Les probabilités sont calculées exactement, sur les règles de transmission de "
    "la simulation : un gène à deux allèles, transmission mendélienne selon les règles du mode "
    "(autosomique ou lié au sexe, récessif ou dominant), pénétrance complète (le phénotype observé découle du "
    "génotype sans exception ; un phénotype inconnu n'impose rien). Pour le couple fondateur et les "
    "personnes entrées dans la famille par mariage, la probabilité d'être porteur hétérozygote est celle "
    "saisie dans l'arbre (« Proba hétéro »). Les génotypes de chaque personne sont conditionnés par "
    "l'ensemble des phénotypes de l'arbre. La probabilité a posteriori d'un mode est sa vraisemblance "
    "rapportée à la somme des vraisemblances des quatre modes, avec des probabilités a priori égales. "
    "Les parts de la simulation enregistrée, quand l'arbre en a, sont celles du dernier calcul approché "
    "fait sur cet arbre ; elles ne dépendent pas du mode choisi ici.";

std::string Utf8(const std::string& cp437) { return Utf8FromCp437(cp437); }

class ReportBuilder {
 public:
  explicit ReportBuilder(const ReportInput& input) : input_(input), mode_(ReportMode(input)) {}

  ReportResult Build() {
    ReportResult result;
    FigureOptions options;
    options.mode = mode_;
    const ExactModeResult& exact = input_.exact.modes[static_cast<std::size_t>(mode_)];
    options.source = ProbabilitySource::Exact;
    options.shares = ExactShares(exact);
    options.title = false;
    FigureResult figure = BuildFigure(input_.pedigree, options);
    if (!figure.ok) {
      result.message = figure.message;
      return result;
    }
    NewPage();
    Text("Rapport de conseil génétique", kMargin, 16, true);
    y_ += 8;
    Text("Arbre : " + Utf8(input_.pedigree.Name()), kMargin, 12, true);
    Text("Date : " + input_.date, kMargin, 10, false);
    Text("Figure : mode " + Utf8(modeNames[static_cast<std::size_t>(mode_)]) +
             (exact.possible ? ", probabilités exactes" : " (impossible pour cet arbre : aucune probabilité)"),
         kMargin, kBody, false);
    y_ += 6;
    Figure(figure.drawing);
    ModeTable();
    PersonTable(exact);
    Room(12 * kBody * 1.6 + 20);
    Text("Modèle et hypothèses", kMargin, 11, true);
    Paragraph(kModelParagraph);
    result.ok = true;
    result.pages = std::move(pages_);
    return result;
  }

 private:
  Drawing& Page() { return pages_.back(); }

  void NewPage() {
    pages_.push_back(Drawing{});
    Page().width = kPageWidth;
    Page().height = kPageHeight;
    y_ = kMargin;
  }

  bool Fits(double height) const { return y_ + height <= kPageHeight - kMargin; }

  // Starts a new page when `height` more points do not fit on this one.
  void Room(double height) {
    if (!Fits(height)) NewPage();
  }

  void Text(const std::string& text, double x, double size, bool bold, double width = 0) {
    Room(size * 1.4);
    y_ += size * 1.25;
    Page().texts.push_back(TextItem{text, x, y_, size, TextAlign::Left, bold,
                                    width > 0 ? width : kPageWidth - kMargin - x, 0, 0});
    y_ += size * 0.35;
  }

  // One row of a table: cells at the columns' left edges, each kept inside
  // its column.
  void Row(const std::vector<std::string>& cells, const std::vector<double>& columns, bool bold) {
    Room(kRow + 2);
    y_ += kRow;
    for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
      const double left = kMargin + columns[i];
      const double right = i + 1 < columns.size() ? kMargin + columns[i + 1] : kPageWidth - kMargin;
      Page().texts.push_back(TextItem{cells[i], left, y_ - 2, kBody, TextAlign::Left, bold, right - left - 4, 0, 0});
    }
    if (bold) Page().lines.push_back(LineItem{LineRole::Other, kMargin, y_ + 1, kPageWidth - kMargin, y_ + 1, 0, 0});
  }

  // The figure, scaled to the page's width and to at most kFigureHeight.
  void Figure(const Drawing& figure) {
    const double width = kPageWidth - 2 * kMargin;
    const double scale = std::min({1.0, width / figure.width, kFigureHeight / figure.height});
    Room(figure.height * scale);
    const double dx = kMargin + (width - figure.width * scale) / 2;
    const double dy = y_;
    auto X = [&](double x) { return dx + x * scale; };
    auto Y = [&](double y) { return dy + y * scale; };
    Drawing& page = Page();
    for (SymbolItem s : figure.symbols) {
      s.x = X(s.x);
      s.y = Y(s.y);
      s.size *= scale;
      page.symbols.push_back(s);
    }
    for (LineItem l : figure.lines) {
      l.x1 = X(l.x1);
      l.x2 = X(l.x2);
      l.y1 = Y(l.y1);
      l.y2 = Y(l.y2);
      page.lines.push_back(l);
    }
    for (TextItem t : figure.texts) {
      t.x = X(t.x);
      t.y = Y(t.y);
      t.size *= scale;
      t.maxWidth *= scale;
      page.texts.push_back(t);
    }
    page.lines.push_back(LineItem{LineRole::Other, dx, dy, X(figure.width), dy, 0, 0});
    page.lines.push_back(LineItem{LineRole::Other, dx, Y(figure.height), X(figure.width), Y(figure.height), 0, 0});
    y_ = Y(figure.height) + 10;
  }

  void ModeTable() {
    Room(6 * kRow + 40);
    Text("Comparaison des modes (calcul exact, probabilités a priori égales)", kMargin, 11, true);
    const std::vector<double> columns{0, 150, 260, 400};
    Row({"Mode", "Vraisemblance", "Probabilité a posteriori", "Possible"}, columns, true);
    const ExactComparison& exact = input_.exact;
    for (int m = 0; m < kInheritanceModes; ++m) {
      const ExactModeResult& r = exact.modes[static_cast<std::size_t>(m)];
      Row({Utf8(modeNames[static_cast<std::size_t>(m)]), FormatProbability(r.likelihood),
           exact.posteriorDefined ? FormatProbability(exact.posterior[static_cast<std::size_t>(m)]) : "—",
           r.possible ? "oui" : "non"},
          columns, false);
    }
    y_ += 4;
    Text("Mode que « suggère » retient : " + Utf8(modeNames[static_cast<std::size_t>(std::clamp(exact.suggested, 0, 3))]) +
             (exact.posteriorDefined ? "" : " (aucun mode n'est possible)"),
         kMargin, kBody, false);
    y_ += 6;
  }

  void PersonTable(const ExactModeResult& exact) {
    const PedigreeGrid& grid = input_.pedigree.grid;
    const FigureShares saved = SavedShares(grid);
    const bool hasCounters = std::any_of(saved.begin(), saved.end(), [](const PersonShares& s) { return s.known; });
    Room(4 * kRow + 30);
    Text("Probabilités des génotypes : " + Utf8(modeNames[static_cast<std::size_t>(mode_)]), kMargin, 11, true);
    if (!exact.possible) {
      Text("Ce mode est impossible pour cet arbre : aucune probabilité n'est donnée.", kMargin, kBody, false);
      return;
    }
    Text(hasCounters ? "Dans chaque case : le génotype, sa probabilité exacte et, entre parenthèses, sa part "
                       "dans la simulation enregistrée."
                     : "Dans chaque case : le génotype et sa probabilité exacte. L'arbre n'a pas de simulation "
                       "enregistrée.",
         kMargin, 8, false);
    const std::vector<double> columns{0, 52, 100, 160, 272, 384};
    const std::vector<std::string> heading{"Personne", "Sexe", "Phénotype", "Génotype 0", "Génotype 1", "Génotype 2"};
    Row(heading, columns, true);
    for (int g = 1; g <= kGenerations; ++g) {
      for (int s = 1; s <= kSlots && grid.At(g, s).present; ++s) {
        const Person& person = grid.At(g, s);
        const ExactPerson& e = exact.At(g, s);
        const PersonShares& share = saved[ShareIndex(g, s)];
        std::vector<std::string> cells{PersonLabel(g, s), Utf8(LabelFor(SexLabels, person.sex)),
                                       Utf8(LabelFor(PhenotypeLabels, person.phenotype))};
        for (int k = 0; k < 3; ++k) {
          std::string cell = Utf8(GenotypeLabel(mode_, person.sex, k)) + " ";
          cell += e.reached ? FormatProbability(e.probability[static_cast<std::size_t>(k)]) : "—";
          if (share.known) cell += " (" + FormatProbability(share.share[static_cast<std::size_t>(k)]) + ")";
          cells.push_back(cell);
        }
        // A table carried over to the next page starts there with its heading.
        if (!Fits(kRow + 2)) {
          NewPage();
          Row(heading, columns, true);
        }
        Row(cells, columns, false);
      }
    }
    y_ += 8;
  }

  // A paragraph wrapped to the page's width and kept on one page. Lines are
  // broken on an estimate of running text's width (narrower on average than
  // the figure's estimate, which must hold for digits); the renderer narrows
  // any line the estimate let run long.
  void Paragraph(const std::string& text) {
    const double width = kPageWidth - 2 * kMargin;
    auto estimate = [](const std::string& line) { return EstimatedTextWidth(line, kBody) * 0.56 / 0.62; };
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t end = text.find(' ', i);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(i, end - i);
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && estimate(longer) > width * 0.96) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
      i = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    Room(static_cast<double>(lines.size()) * kBody * 1.6);
    for (const std::string& l : lines) Text(l, kMargin, kBody, false, width);
  }

  const ReportInput& input_;
  int mode_;
  std::vector<Drawing> pages_;
  double y_ = 0;
};

}  // namespace

int ReportMode(const ReportInput& input) {
  if (input.mode && *input.mode >= 0 && *input.mode < kInheritanceModes) return *input.mode;
  return std::clamp(input.exact.suggested, 0, kInheritanceModes - 1);
}

ReportResult BuildReport(const ReportInput& input) { return ReportBuilder(input).Build(); }

std::optional<std::string> RenderReport(const ReportInput& input, std::string& message) {
  ReportResult report = BuildReport(input);
  if (!report.ok) {
    message = report.message;
    return std::nullopt;
  }
  auto pdf = RenderPdfPages(report.pages, "Rapport : " + Utf8FromCp437(input.pedigree.Name()));
  if (!pdf) message = "le rapport n'a pas pu être dessiné";
  return pdf;
}

std::string FrenchDate(int day, int month, int year) {
  static const std::array<const char*, 12> months{"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                  "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  const char* name = month >= 1 && month <= 12 ? months[static_cast<std::size_t>(month - 1)] : "?";
  return std::to_string(day) + (day == 1 ? "er " : " ") + name + " " + std::to_string(year);
}

}  // namespace sylvane
