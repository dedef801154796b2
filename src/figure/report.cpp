/*
 * Turns the exact calculation on a family's grid into finished report pages, and those pages into
 * PDF bytes. GridReportContent gathers text, table rows and the figure into a ReportContent;
 * ReportBuilder then lays that content out on Drawings, and RenderReportPages passes them to the
 * PDF renderer. The builder's sections share one cursor, the height reached on the last page, so
 * their order in Build is the order on paper. Strings from the pedigree are converted from code
 * page 437 to UTF-8 before they enter the content. A refused figure or a failed rendering comes
 * back as an empty result with a message.
 */
#include "figure/report.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>

#include "figure/cairo_output.h"
#include "figure/figure_pages.h"
#include "figure/figure_shares.h"
#include "figure/french_text.h"
#include "figure/pedigree_figure.h"
#include "figure/symbol_marks.h"
#include "simulation/modes.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

// Landscape pages use the same two numbers swapped.
constexpr double kPortraitWidth = 595.28;  // A4 in points
constexpr double kPortraitHeight = 841.89;
constexpr double kMargin = 50;
constexpr double kFooterRoom = 24;  // kept free above the bottom margin for the page's footer
constexpr double kBody = 9;
// The distance between table baselines: 11 points for 9-point text, tighter than the 14.4 points a
// line of a paragraph takes.
constexpr double kRow = 11;
// A small figure is drawn larger on its page, up to this.
constexpr double kLargestFigureScale = 1.6;

// Held as a std::string so that + joins it with a string literal on either side, which two
// character pointers would not allow.
const std::string kC = kColon;

// An answer's line with its numbers bound to their labels: no line break
// after a colon, nor inside "1 sur 1 445 (0,069 %)" or "moins de 1 sur
// 1 000 000" (the blanks there made non-breaking).
std::string KeptTogether(const std::string& line) {
  // Paragraph breaks only at plain blanks, so a blank replaced here can no longer end a line.
  // Tests look at the input, not at the output, so a blank already replaced does not hide the
  // digit or word before it.
  std::string out;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ' ') {
      out += line[i];
      continue;
    }
    const char before = i > 0 ? line[i - 1] : '\0';
    const char after = i + 1 < line.size() ? line[i + 1] : '\0';
    // True when the whole word `word` ends just before the blank: "de" matches in "moins de 1" but
    // not at the end of "code".
    auto endsWith = [&](const char* word) {
      const std::size_t n = std::char_traits<char>::length(word);
      return i >= n && line.compare(i - n, n, word) == 0 && (i == n || line[i - n - 1] == ' ');
    };
    // In "1 sur 1 445 (0,069 %)" every blank is bound: digit before "sur ", "sur" before a digit,
    // digit before digit, digit before "(", digit before "%". "sur" and "de" bind only before a
    // digit, so ordinary prose can still break after them; "moins" and "plus" bind whatever
    // follows.
    const bool bound = before == ':' || (digit(before) && (line.compare(i + 1, 4, "sur ") == 0 || after == '(' ||
                                                           digit(after) || after == '%')) ||
                       ((endsWith("sur") || endsWith("de")) && digit(after)) || endsWith("moins") || endsWith("plus");
    out += bound ? kNbsp : " ";
  }
  return out;
}

// Lays one ReportContent out on pages. It serves for a single Build, which moves the pages out,
// and it keeps only a reference to the content, which must therefore outlive it.
class ReportBuilder {
 public:
  explicit ReportBuilder(const ReportContent& content) : c_(content) {}

  ReportResult Build() {
    // Must come before any section: Page() takes the last element of `pages_`, which is undefined
    // while there is none.
    NewPage(false);
    Opening();
    Modes();
    Answer();
    Inputs();
    FigurePages();
    // The figure may have left a landscape page with the cursor under the drawing; the tables
    // start afresh on a portrait one.
    NewPage(false);
    PersonTable();
    Model();
    // Last, because each footer names the total number of pages.
    Footers();
    ReportResult result;
    result.ok = true;
    result.pages = std::move(pages_);
    return result;
  }

 private:
  // The reference dies at the next NewPage, whose push_back may move the pages. Callers therefore
  // make room first and fetch the page afterwards.
  Drawing& Page() { return pages_.back(); }
  double PageWidth() const { return pages_.back().width; }
  // The lowest point the body may reach: 841.89 - 50 - 24 = 767.89 on a portrait page, 521.28 on a
  // landscape one.
  double Bottom() const { return pages_.back().height - kMargin - kFooterRoom; }

  // Adds an empty page, makes it the current one and puts the cursor back at the top margin.
  void NewPage(bool landscape) {
    pages_.push_back(Drawing{});
    Page().width = landscape ? kPortraitHeight : kPortraitWidth;
    Page().height = landscape ? kPortraitWidth : kPortraitHeight;
    y_ = kMargin;
  }

  bool Fits(double height) const { return y_ + height <= Bottom(); }

  // Starts a new page when `height` more points do not fit on this one.
  void Room(double height) {
    // The page added is portrait even when the current one is landscape.
    if (!Fits(height)) NewPage(false);
  }

  // Draws one line and moves the cursor by 1.6 times the size, 14.4 points at size 9: 1.25 down to
  // the baseline and 0.35 below it. Paragraph reserves room by the same 1.6, so the two must
  // change together. A `width` of 0 means up to the right margin.
  void Text(const std::string& text, double x, double size, bool bold, double width = 0) {
    Room(size * 1.4);
    y_ += size * 1.25;
    Page().texts.push_back(TextItem{text, x, y_, size, TextAlign::Left, bold,
                                    width > 0 ? width : PageWidth() - kMargin - x, 0, 0});
    y_ += size * 0.35;
  }

  void Heading(const std::string& text) { Text(text, kMargin, 11, true); }

  // A cell's text in lines no wider than `width`: broken after a blank, or
  // inside a word too long for a line (never inside a character).
  static std::vector<std::string> Wrapped(const std::string& text, double width) {
    // `line` grows by one character at a time; when the next would overflow, the line is cut at
    // its last blank, or where it stands if it has none.
    std::vector<std::string> lines;
    std::string line;
    std::size_t lastBlank = std::string::npos;
    for (std::size_t i = 0; i < text.size();) {
      // UTF-8 continuation bytes stay with their lead byte, so that "é", two bytes, is measured
      // and moved whole.
      std::size_t next = i + 1;
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
      const std::string character = text.substr(i, next - i);
      // Running text's estimate, as for paragraphs: the renderer narrows a
      // line it let run a little long.
      if (!line.empty() && EstimatedTextWidth(line + character, kBody) * 0.56 / 0.62 > width) {
        // The blank itself is dropped and what follows it opens the next line. A blank at position
        // 0 does not count, since cutting there would yield an empty line.
        if (lastBlank != std::string::npos && lastBlank > 0) {
          lines.push_back(line.substr(0, lastBlank));
          line = line.substr(lastBlank + 1);
        } else {
          lines.push_back(line);
          line.clear();
        }
        // The text carried over comes after the last blank, so it holds none; an old position
        // would point into the wrong line.
        lastBlank = std::string::npos;
      }
      // Noted before the character is appended, so the line's size is the index the blank is about
      // to take.
      if (character == " ") lastBlank = line.size();
      line += character;
      i = next;
    }
    // An empty text still gives one empty line, so the row heights counted from this are at least
    // one line.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
  }

  // One row of a table: cells at the columns' left edges, each kept inside
  // its column; with `wrapFirst` the first cell wrapped over as many lines
  // as it takes rather than narrowed.
  void Row(const std::vector<std::string>& cells, const std::vector<double>& columns, bool bold, bool wrapFirst = false) {
    std::vector<std::string> first;
    // Wrapping needs a second column to bound the first; the 4 points are the gap kept between
    // columns.
    if (wrapFirst && !cells.empty() && columns.size() > 1) first = Wrapped(cells[0], columns[1] - columns[0] - 4);
    // The height beyond a single-line row: three lines add 2 x 11 = 22 points.
    const double extra = first.size() > 1 ? static_cast<double>(first.size() - 1) * kRow : 0;
    Room(kRow + 2 + extra);
    y_ += kRow;
    // Stops at the shorter of the two lists: a cell without a column is not drawn.
    for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
      const double left = kMargin + columns[i];
      const double right = i + 1 < columns.size() ? kMargin + columns[i + 1] : PageWidth() - kMargin;
      // The first line sits on the same baseline as the other cells and the rest hang below it. A
      // first cell that needs one line only is drawn by the ordinary path.
      if (i == 0 && first.size() > 1) {
        for (std::size_t k = 0; k < first.size(); ++k) {
          Page().texts.push_back(TextItem{first[k], left, y_ - 2 + static_cast<double>(k) * kRow, kBody, TextAlign::Left,
                                          bold, right - left - 4, 0, 0});
        }
        continue;
      }
      Page().texts.push_back(TextItem{cells[i], left, y_ - 2, kBody, TextAlign::Left, bold, right - left - 4, 0, 0});
    }
    // Moved only after all cells are placed, since they share the baseline computed from the
    // cursor.
    y_ += extra;
    // Bold marks a heading row, which gets a rule across the page under it.
    if (bold) {
      Page().lines.push_back(LineItem{LineRole::Other, kMargin, y_ + 1, PageWidth() - kMargin, y_ + 1, 0, 0});
      y_ += 2;  // clear of the first row's capitals
    }
  }

  // A table whose rows carry over to the next page under their heading.
  void Table(const std::vector<std::string>& headings, const std::vector<double>& columns,
             const std::vector<std::vector<std::string>>& rows, bool wrapFirst = false) {
    // 26 points: 13 for the heading with its rule and 13 for a one-line row, so that such a row is
    // not parted from its heading at the foot of a page.
    Room(2 * kRow + 4);
    Row(headings, columns, true);
    for (const auto& row : rows) {
      // Counts lines with the same width as Row does. The break must be found here, where the
      // headings can be repeated: Row would make the same room by itself, but start the new page
      // without them.
      const std::size_t lines =
          wrapFirst && !row.empty() && columns.size() > 1 ? Wrapped(row[0], columns[1] - columns[0] - 4).size() : 1;
      if (!Fits(static_cast<double>(lines) * kRow + 2)) {
        NewPage(false);
        Row(headings, columns, true);
      }
      Row(row, columns, false, wrapFirst);
    }
    y_ += 6;
  }

  // A paragraph wrapped to the page's width and kept on one page. Lines are
  // broken on an estimate of running text's width (narrower on average than
  // the figure's estimate, which must hold for digits); the renderer narrows
  // any line the estimate let run long.
  void Paragraph(const std::string& text, double size = kBody) {
    const double width = PageWidth() - 2 * kMargin;
    // The factor is about 0.90: a line estimated at 100 points counts as 90.
    auto estimate = [size](const std::string& line) { return EstimatedTextWidth(line, size) * 0.56 / 0.62; };
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    // Greedy filling, word by word. Only plain blanks separate words, so a non-breaking space
    // stays inside its word. A word too long for the width gets a line of its own and is not cut.
    while (i < text.size()) {
      std::size_t end = text.find(' ', i);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(i, end - i);
      const std::string longer = line.empty() ? word : line + " " + word;
      // The 4% held back allows for the estimate's error: on a portrait page lines are filled to
      // about 475 of the 495 points.
      if (!line.empty() && estimate(longer) > width * 0.96) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
      i = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    // Room for the whole paragraph is asked at once; otherwise the Text calls below could each
    // start a page in its middle.
    Room(static_cast<double>(lines.size()) * size * 1.6);
    for (const std::string& l : lines) Text(l, kMargin, size, false, width);
  }

  // --- The sections, in their order.

  void Opening() {
    Text("Rapport de conseil génétique", kMargin, 16, true);
    y_ += 8;
    Text("Famille" + kC + " " + c_.name, kMargin, 12, true);
    Text("Date" + kC + " " + c_.date, kMargin, 10, false);
    y_ += 8;
  }

  // The comparison table, with "—" for a mode that has no posterior, and under it the suggested
  // mode.
  void Modes() {
    Heading("Comparaison des modes (calcul exact, probabilités a priori égales)");
    std::vector<std::vector<std::string>> rows;
    for (const ReportModeRow& m : c_.modes) {
      rows.push_back({m.name, LikelihoodText(m), m.posterior ? FrenchProbability(*m.posterior) : "—",
                      m.possible ? "oui" : "non"});
    }
    Table({"Mode", "Vraisemblance", "Probabilité a posteriori", "Possible"}, {0, 150, 260, 400}, rows);
    Text("Mode que " + Quoted("suggère") + " retient" + kC + " " + c_.suggestion, kMargin, kBody, false);
    y_ += 8;
  }

  void Answer() {
    if (c_.answer.empty()) return;
    Heading("Réponse");
    // Answers hold figures such as "1 sur 1 445", which must not be split over two lines.
    for (const std::string& line : c_.answer) Paragraph(KeptTogether(line));
    y_ += 6;
  }

  void Inputs() {
    Heading("Données du calcul");
    for (const std::string& line : c_.inputLines) Paragraph(line);
    for (const ReportTable& table : c_.inputTables) Table(table.headings, table.columns, table.rows);
    for (const std::string& note : c_.inputNotes) Paragraph(note, 8);
    y_ += 6;
  }

  // The figure on a page of its own, at its size or smaller to fit, never
  // with a text below kReportSmallestText: landscape when that fits it
  // better, and cut over several pages when even then it cannot be read on
  // one.
  void FigurePages() {
    // Decides between one page and several. A scale is page points per unit of the figure; the
    // choice compares the largest scale that fits with the smallest at which the text can still be
    // read.
    const Drawing& f = c_.figure;
    if (f.width <= 0 || f.height <= 0) return;
    const double smallest = SmallestTextSize(f);
    // With a smallest text of 8 the figure may shrink to 6 / 8 = 0.75. Without a positive text
    // size the bound is 0, the one-page branch is always taken, and the divisions by `least`
    // further down are not reached.
    const double least = smallest > 0 ? kReportSmallestText / smallest : 0.0;
    // The caption line takes 14.4 points and the gap under it 8, which fits in these 30.
    const double captionRoom = 30;
    auto area = [&](bool landscape) {
      const double w = (landscape ? kPortraitHeight : kPortraitWidth) - 2 * kMargin;
      const double h = (landscape ? kPortraitWidth : kPortraitHeight) - 2 * kMargin - kFooterRoom - captionRoom;
      return std::pair<double, double>{w, h};
    };
    // For a figure of 1000 x 400, portrait gives 495.28 / 1000 = 0.495 and landscape 741.89 / 1000
    // = 0.742, so it is turned.
    auto fit = [&](bool landscape) {
      const auto [w, h] = area(landscape);
      return std::min({kLargestFigureScale, w / f.width, h / f.height});
    };
    // Portrait wins a tie, for instance when both ways reach the largest scale; the small margin
    // keeps rounding from deciding.
    const bool landscape = fit(true) > fit(false) + 1e-9;
    const double scale = fit(landscape);
    if (scale >= least - 1e-12) {
      NewPage(landscape);
      Text(c_.figureCaption, kMargin, kBody, true);
      const auto [w, h] = area(landscape);
      (void)h;
      // Centred across the page, and placed from the cursor the caption has just moved.
      Place(f, scale, 0, 0, f.width, f.height, kMargin + (w - f.width * scale) / 2, y_ + 8);
      return;
    }
    // Too large to read on one page: cut into parts at the smallest
    // readable scale, between branches and of balanced sizes, each part a
    // page turned as the figure is, with its rows' numerals and an arrow
    // where a line goes on in another part.
    const bool wide = f.width >= f.height;
    // The parts' pages are turned by the figure's shape, not by the fit above, which concerned the
    // whole figure on one page.
    const auto [w, h] = area(wide);
    // The cuts are in the figure's own units: `w / least` is the widest part that fills the page
    // at the smallest readable scale.
    const std::vector<double> xs = FigureCuts(f, w / least, false), ys = FigureCuts(f, h / least, true);
    // The cuts include both outer edges, so there is one more of them than there are parts.
    const std::size_t columns = xs.size() - 1, rows = ys.size() - 1;
    // Counts through all rows: with 3 columns and 2 rows, the first part of the second row is part
    // 4 of 6.
    int part = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t col = 0; col < columns; ++col) {
        NewPage(wide);
        Text(c_.figureCaption + " — partie " + std::to_string(++part) + " sur " + std::to_string(rows * columns) +
                 " (rangée " + std::to_string(r + 1) + ", colonne " + std::to_string(col + 1) + ")",
             kMargin, kBody, true);
        // Kept before Place moves the cursor, so that the marks are set against the same corner as
        // the part they belong to.
        const double top = y_ + 8;
        Place(f, least, xs[col], ys[r], xs[col + 1] - xs[col], ys[r + 1] - ys[r], kMargin, top);
        AddPartMarks(f, least, xs[col], ys[r], xs[col + 1] - xs[col], ys[r + 1] - ys[r], kMargin, top, Page());
      }
    }
  }

  // The part [left, left + width] x [top, top + height] of the figure, at
  // `scale`, its top-left corner at (x0, y0) of the page: each symbol and
  // text on the part that holds its anchor, lines cut at the part's edges.
  void Place(const Drawing& f, double scale, double left, double top, double width, double height, double x0,
             double y0) {
    // The cursor continues 10 points below the value the drawing returns.
    y_ = PlaceFigurePart(f, scale, left, top, width, height, x0, y0, Page()) + 10;
  }

  void PersonTable() {
    Heading("Probabilités des génotypes" + kC + " " + c_.modeName);
    // An impossible mode has no probabilities to show: a sentence replaces the table and its note.
    if (!c_.modePossible) {
      Text("Ce mode est impossible pour cette famille" + kC + " aucune probabilité n'est donnée.", kMargin, kBody,
           false);
      y_ += 8;
      return;
    }
    Paragraph(c_.tableNote, 8);
    std::vector<std::string> headings{"Personne", "Sexe", "Phénotype"};
    const double pc = c_.personColumn;
    std::vector<double> columns{0, pc, pc + 55};
    const double genotypeLeft = pc + 115;
    // The three genotype columns share what is left of the width. With a first column of 62 they
    // begin at 177 and are (495.28 - 177) / 3, about 106 points, wide.
    const double genotypeWidth = (PageWidth() - 2 * kMargin - genotypeLeft) / 3;
    for (std::size_t k = 0; k < c_.genotypeHeadings.size(); ++k) {
      headings.push_back(c_.genotypeHeadings[k]);
      columns.push_back(genotypeLeft + static_cast<double>(k) * genotypeWidth);
    }
    std::vector<std::vector<std::string>> rows;
    for (const ReportPersonRow& p : c_.persons) {
      std::vector<std::string> row{p.person, p.sex, p.phenotype};
      row.insert(row.end(), p.cells.begin(), p.cells.end());
      rows.push_back(std::move(row));
    }
    // Persons' names may be long, so the first column wraps instead of being narrowed.
    Table(headings, columns, rows, true);
    y_ += 4;
  }

  void Model() {
    // 192.8 points: the heading and twelve lines of body text, so that a first paragraph of up to
    // twelve lines stays on its heading's page.
    Room(12 * kBody * 1.6 + 20);
    Heading("Modèle et hypothèses");
    for (const std::string& paragraph : c_.model) {
      Paragraph(paragraph);
      y_ += 4;
    }
  }

  // The family's name, the date and the page's number at the foot of
  // every page.
  void Footers() {
    const std::size_t count = pages_.size();
    for (std::size_t k = 0; k < count; ++k) {
      Drawing& page = pages_[k];
      const std::string text = c_.name + " — rapport du " + c_.date + " — page " + std::to_string(k + 1) + " sur " +
                               std::to_string(count);
      // The rule, 11 points above this baseline, still lies below Bottom(), in the strip the body
      // leaves free. Height and width are each page's own, so landscape pages are served as well.
      const double y = page.height - kMargin + 4;
      page.lines.push_back(LineItem{LineRole::Other, kMargin, y - 11, page.width - kMargin, y - 11, 0, 0});
      page.texts.push_back(
          TextItem{text, page.width / 2, y, 7, TextAlign::Centre, false, page.width - 2 * kMargin, 0, 0});
    }
  }

  const ReportContent& c_;
  std::vector<Drawing> pages_;
  // The height reached on the last page, measured from its top; the next item is drawn below it.
  double y_ = 0;
};

std::string Utf8(const std::string& cp437) { return Utf8FromCp437(cp437); }

}  // namespace

// Outside the unnamed namespace because the header declares it for other users, and ahead of the
// model's paragraphs, which include it.
const char* const kMarksParagraph =
    "Marques de la figure : symbole plein, atteint ; point, porteur certain (probabilité 1) d'un allèle récessif, "
    "non atteint ; hachures, phénotype inconnu mais atteint avec certitude selon le calcul ; « ? », phénotype "
    "inconnu.";

namespace {

// Written with plain blanks; GridReportContent passes each paragraph through Typeset, which makes
// those before ":" and ";" and inside « » non-breaking.
const char* const kGridModel[] = {
    "Les probabilités sont calculées exactement, sur les règles de transmission de la simulation : un gène à deux "
    "allèles, transmission mendélienne selon les règles du mode (autosomique ou lié au sexe, récessif ou "
    "dominant), pénétrance complète (le phénotype observé découle du génotype sans exception ; un phénotype "
    "inconnu n'impose rien). Pour le couple fondateur et les personnes entrées dans la famille par mariage, la "
    "probabilité d'être porteur hétérozygote est celle saisie dans l'arbre (« Proba hétéro », ci-dessus). Les "
    "génotypes de chaque personne sont conditionnés par l'ensemble des phénotypes de l'arbre. La probabilité a "
    "posteriori d'un mode est sa vraisemblance rapportée à la somme des vraisemblances des quatre modes, avec des "
    "probabilités a priori égales.",
    "Les parts de la simulation enregistrée, quand l'arbre en a, sont celles du dernier calcul approché fait sur "
    "cet arbre ; l'archive ne garde pas le mode de ce calcul : elles ne sont montrées que sous le mode demandé, et "
    "seulement si elles peuvent en venir.",
    kMarksParagraph,
};

}  // namespace

std::vector<std::string> GenotypeHeadings(int mode) {
  // Modes 1 and 3 are the dominant ones, modes 2 and 3 the X-linked ones. The position in the
  // result is the number of copies of the disease allele: mode 2 gives "N/N ou N/Y", "a/N ou a/Y",
  // "a/a".
  const std::string d = mode == 1 || mode == 3 ? "A" : "a", n = mode == 1 || mode == 3 ? "n" : "N";
  if (mode == 2 || mode == 3) return {n + "/" + n + " ou " + n + "/Y", d + "/" + n + " ou " + d + "/Y", d + "/" + d};
  return {n + "/" + n, d + "/" + n, d + "/" + d};
}

// Works on bytes. "«" and "»" take two bytes in UTF-8, hence the comparisons over three with the
// blank; all other bytes are copied unchanged. Text already typeset passes through as it is, since
// a non-breaking space matches none of the patterns.
std::string Typeset(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, " :") == 0 || text.compare(i, 2, " ;") == 0) {
      out += kNbsp;
      out += text[i + 1];
      // Steps over the punctuation mark just copied; the loop itself steps over the blank.
      ++i;
    } else if (text.compare(i, 3, "« ") == 0) {
      out += std::string("«") + kNbsp;
      i += 2;
    } else if (text.compare(i, 3, " »") == 0) {
      out += std::string(kNbsp) + "»";
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Three cases: "0" for an impossible mode, the ordinary form when the double is positive or no
// logarithm is given, and otherwise a mantissa and a power of ten.
std::string LikelihoodText(const ReportModeRow& row) {
  if (!row.possible) return "0";
  if (row.likelihood > 0 || !row.log10Likelihood) return FrenchProbability(row.likelihood);
  // Below the smallest double: its power of ten.
  const double exponent = std::floor(*row.log10Likelihood);
  // A logarithm of -344.5 has the floor -345, which leaves a mantissa of 10^0.5, about 3.16, for
  // "× 10⁻³⁴⁵". Rounding down rather than towards zero keeps the mantissa at 1 or more for
  // negative logarithms too.
  const double mantissa = std::pow(10.0, *row.log10Likelihood - exponent);
  return FrenchDecimal(mantissa, 2) + kNbsp + "×" + kNbsp + "10" + [&] {
    static const std::array<const char*, 10> digits{"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    // The sign is written apart, so that the loop meets digits only and can use each as an index.
    const long long e = static_cast<long long>(exponent);
    std::string text = e < 0 ? "⁻" : "";
    for (char ch : std::to_string(e < 0 ? -e : e)) text += digits[static_cast<std::size_t>(ch - '0')];
    return text;
  }();
}

// The result always lies in 0 to kInheritanceModes - 1, since callers index arrays with it: a
// requested mode outside that range is ignored, and the suggestion is clamped.
int ReportMode(const ReportInput& input) {
  if (input.mode && *input.mode >= 0 && *input.mode < kInheritanceModes) return *input.mode;
  return std::clamp(input.exact.suggested, 0, kInheritanceModes - 1);
}

// Fills the content from the grid, in roughly the order of the pages. Nothing is returned, and
// `message` is set, when the figure is refused; that is the one way it fails.
std::optional<ReportContent> GridReportContent(const ReportInput& input, std::string& message) {
  const int mode = ReportMode(input);
  const ExactComparison& exact = input.exact;
  const ExactModeResult& chosen = exact.modes[static_cast<std::size_t>(mode)];
  const PedigreeGrid& grid = input.pedigree.grid;
  ReportContent c;
  c.name = NameWithoutPadding(Utf8(input.pedigree.Name()));
  c.date = input.date;
  for (int m = 0; m < kInheritanceModes; ++m) {
    const ExactModeResult& r = exact.modes[static_cast<std::size_t>(m)];
    ReportModeRow row;
    row.name = Utf8(modeNames[static_cast<std::size_t>(m)]);
    row.possible = r.possible;
    row.likelihood = r.likelihood;
    // Left empty when no posterior is defined, which the comparison table prints as "—".
    if (exact.posteriorDefined) row.posterior = exact.posterior[static_cast<std::size_t>(m)];
    c.modes.push_back(row);
  }
  c.suggestion = exact.posteriorDefined ? Utf8(modeNames[static_cast<std::size_t>(std::clamp(exact.suggested, 0, 3))])
                                        : "aucun mode compatible";
  c.modeName = Utf8(modeNames[static_cast<std::size_t>(mode)]);
  c.modePossible = chosen.possible;

  // The saved simulation: shown only under a mode given, and only when its
  // shares can come from that mode.
  const FigureShares saved = SavedShares(grid);
  const std::int64_t trees = SavedTreeCount(grid);
  const bool hasCounters = std::any_of(saved.begin(), saved.end(), [](const PersonShares& s) { return s.known; });
  // Becomes true in one branch only, and then governs both the table's note and its cells, so the
  // note announces parentheses exactly when shares may be shown.
  bool showSaved = false;
  if (hasCounters) {
    const std::string count = FrenchWhole(trees) + (trees == 1 ? " arbre" : " arbres");
    if (!input.mode) {
      c.inputLines.push_back("Simulation enregistrée" + kC + " " + count +
                             ", non montrée" + kC + " l'archive ne garde pas son mode (demandez-le avec --mode).");
    } else if (auto contradiction = SavedSharesContradiction(grid, mode, saved)) {
      c.inputLines.push_back("Simulation enregistrée" + kC + " " + count + ", non montrée" + kC +
                             " ses parts ne peuvent pas venir du mode " + Quoted(c.modeName) + " (" + *contradiction +
                             ").");
    } else {
      showSaved = true;
      c.inputLines.push_back("Simulation enregistrée" + kC + " " + count + ", montrée entre parenthèses sous le mode " +
                             Quoted(c.modeName) + ".");
    }
  } else {
    c.inputLines.push_back("L'arbre n'a pas de simulation enregistrée.");
  }
  ReportTable founders;
  founders.headings = {"Personne", "Rôle", "Sexe", "Phénotype", "Proba hétéro"};
  founders.columns = {0, 60, 190, 250, 320};
  for (int g = 1; g <= kGenerations; ++g) {
    // Generations and slots count from 1, and a generation ends at its first absent slot.
    for (int s = 1; s <= kSlots && grid.At(g, s).present; ++s) {
      const Person& p = grid.At(g, s);
      // Only persons flagged external carry a risk entered by hand that the calculation starts
      // from; the others are left out of this table.
      if (!p.external) continue;
      founders.rows.push_back({PersonLabel(g, s), g == 1 ? "fondateur" : "entré par mariage",
                               Utf8(LabelFor(SexLabels, p.sex)), Utf8(LabelFor(PhenotypeLabels, p.phenotype)),
                               std::to_string(p.carrierRisk) + kNbsp + "%"});
    }
  }
  c.inputTables.push_back(std::move(founders));
  c.inputNotes.push_back("« Proba hétéro » : la probabilité, saisie dans l'arbre, que la personne soit porteuse "
                         "hétérozygote ; pénétrance complète dans tous les modes.");
  for (std::string& note : c.inputNotes) note = Typeset(note);

  // The table: one column per genotype, "—" where the person's sex or
  // phenotype rules it out; a man under the X-linked modes has one a/Y.
  const bool xLinked = mode == 2 || mode == 3;
  c.genotypeHeadings = GenotypeHeadings(mode);
  // Typeset runs over the joined sentence, so that punctuation at the seams between the pieces is
  // caught too.
  c.tableNote = Typeset(std::string(xLinked ? "Colonnes par nombre de copies de l'allèle de la maladie (pour un homme, "
                                              "N/Y ou a/Y : un seul X). "
                                            : "Colonnes par génotype. ") +
                        "Dans chaque case : la probabilité exacte" +
                        (showSaved ? " et, entre parenthèses, la part dans la simulation enregistrée" : "") +
                        " ; « — » : génotype impossible pour la personne (sexe ou phénotype).");
  if (xLinked) {
    for (std::string& h : c.genotypeHeadings) {
      if (mode == 3) {
        for (char& ch : h) {
          if (ch == 'a') ch = 'A';
        }
      }
    }
  }
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots && grid.At(g, s).present; ++s) {
      const Person& p = grid.At(g, s);
      const ExactPerson& e = chosen.At(g, s);
      const PersonShares& share = saved[ShareIndex(g, s)];
      ReportPersonRow row{PersonLabel(g, s), Utf8(LabelFor(SexLabels, p.sex)),
                          Utf8(LabelFor(PhenotypeLabels, p.phenotype)), {}};
      // `k` is the number of copies of the disease allele, the same order as the headings. Each
      // pass adds exactly one cell, "—" included, which keeps the cells under their columns.
      for (int k = 0; k < 3; ++k) {
        const auto index = static_cast<std::size_t>(k);
        if (!GenotypePossibleForSex(mode, p.sex, k) || !GenotypeAgrees(mode, p, k)) {
          row.cells.push_back("—");
          continue;
        }
        // A person the calculation did not reach also gets "—", but a known saved share may still
        // follow it in parentheses.
        std::string cell = e.reached ? FrenchProbability(e.probability[index]) : "—";
        if (showSaved && share.known) cell += " (" + FrenchProbability(share.share[index]) + ")";
        row.cells.push_back(cell);
      }
      c.persons.push_back(std::move(row));
    }
  }

  // The figure is marked from the same mode and the same exact result as the table. Its title and
  // probabilities are turned off because the page's caption and the table give them.
  FigureOptions options;
  options.mode = mode;
  options.source = ProbabilitySource::Exact;
  options.shares = ExactShares(chosen);
  options.title = false;
  options.printProbabilities = false;
  // Narrow rooms: the labels alone stand under the symbols, and the widest
  // grids then fit a landscape page with every text still readable.
  options.cell = 38;
  options.gap = 8;
  FigureResult figure = BuildFigure(input.pedigree, options);
  if (!figure.ok) {
    message = figure.message;
    return std::nullopt;
  }
  c.figure = std::move(figure.drawing);
  c.figureCaption = "Figure" + kC + " " + c.name + ", marques selon le mode " + Quoted(c.modeName) +
                    (chosen.possible ? "" : " (impossible" + kC + " aucune marque de calcul)");
  for (const char* paragraph : kGridModel) c.model.push_back(Typeset(paragraph));
  return c;
}

ReportResult BuildReportPages(const ReportContent& content) { return ReportBuilder(content).Build(); }

// On refusal the result keeps `ok` false, with the message the content builder wrote into it.
ReportResult BuildReport(const ReportInput& input) {
  ReportResult result;
  std::optional<ReportContent> content = GridReportContent(input, result.message);
  if (!content) return result;
  return BuildReportPages(*content);
}

std::optional<std::string> RenderReportPages(const ReportResult& report, const std::string& name,
                                             std::string& message) {
  // A report that was refused earlier hands its own message on, so the caller learns the first
  // cause.
  if (!report.ok) {
    message = report.message;
    return std::nullopt;
  }
  auto pdf = RenderPdfPages(report.pages, "Rapport" + kC + " " + name);
  if (!pdf) message = "le rapport n'a pas pu être dessiné";
  return pdf;
}

// The name is converted just as for the content, so the PDF's title matches the family's name on
// the pages.
std::optional<std::string> RenderReport(const ReportInput& input, std::string& message) {
  return RenderReportPages(BuildReport(input), NameWithoutPadding(Utf8FromCp437(input.pedigree.Name())), message);
}

// The first of a month is written "1er": 1, 3, 2026 gives "1er mars 2026". A month outside 1 to 12
// prints as "?"; the day and year are printed as given.
std::string FrenchDate(int day, int month, int year) {
  static const std::array<const char*, 12> months{"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                  "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  const char* name = month >= 1 && month <= 12 ? months[static_cast<std::size_t>(month - 1)] : "?";
  return std::to_string(day) + (day == 1 ? "er " : " ") + name + " " + std::to_string(year);
}

}  // namespace sylvane
