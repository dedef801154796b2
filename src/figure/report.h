#pragma once
// The printable counselling report, A4 pages in French typography: the
// family's name and the date, the verdict of the exact calculation on every
// mode (likelihood, posterior probability with equal priors, possible or
// not, the mode "suggère" names or that none fits), the inputs that decide
// the result, the figure on a page of its own (landscape when wide, over
// several pages when too large to be read on one), the table of every
// person's genotype probabilities in the chosen mode, and the model and its
// assumptions. Every page carries the family's name and its number.
//
// The report is built from a ReportContent, which the grid (here) and any
// family (family_report.h) fill; each section is one function of the
// builder, in the order of ReportSections.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exact/exact.h"
#include "figure/drawing.h"
#include "pedigree/pedigree.h"

namespace sylvane {

// One mode's line of the comparison.
struct ReportModeRow {
  std::string name;
  bool possible = false;
  double likelihood = 0;
  // The log10 of the likelihood, for one that underflows a double.
  std::optional<double> log10Likelihood;
  std::optional<double> posterior;  // none when no mode is possible
};

// One person's line of the genotype table: each cell a probability as
// printed, "—" where the genotype is impossible for the person.
struct ReportPersonRow {
  std::string person, sex, phenotype;
  std::vector<std::string> cells;  // one per heading of ReportContent::genotypeHeadings
};

// A small table of the inputs (founders' carrier risks and the like).
struct ReportTable {
  std::vector<std::string> headings;
  std::vector<double> columns;  // left edges from the margin, in points
  std::vector<std::vector<std::string>> rows;
};

struct ReportContent {
  std::string name;  // the family's name as titles give it
  std::string date;
  std::vector<ReportModeRow> modes;
  std::string suggestion;  // the mode "suggère" names, or "aucun mode compatible"
  std::string modeName;    // the mode the table and the figure detail
  bool modePossible = false;
  std::vector<std::string> genotypeHeadings;
  double personColumn = 62;  // the width of the table's first column
  std::vector<ReportPersonRow> persons;
  std::string tableNote;  // how to read the table's cells
  // The inputs that decide the result: lines, then tables.
  std::vector<std::string> inputLines;
  std::vector<ReportTable> inputTables;
  std::vector<std::string> inputNotes;  // after the tables
  // The lines of the answer to the counselling question, when one was asked.
  std::vector<std::string> answer;
  Drawing figure;  // without title, without probabilities
  std::string figureCaption;
  std::vector<std::string> model;  // paragraphs
};

struct ReportInput {
  Pedigree pedigree;
  std::string date;        // as printed, UTF-8 ("18 décembre 2026")
  ExactComparison exact;   // the exact calculation on the pedigree's grid
  // 0..3 when the mode was given; by default the mode "suggère" names. Saved
  // counters are shown only under a mode given, since the archive does not
  // keep the mode their run used.
  std::optional<int> mode;
};

struct ReportResult {
  bool ok = false;
  std::vector<Drawing> pages;  // A4, in points, portrait or landscape
  std::string message;         // why there is no report, when not ok
};

// The smallest size, in points, of any text of the report.
inline constexpr double kReportSmallestText = 6.0;

// The report's pages; refused for a grid the figure refuses.
ReportResult BuildReport(const ReportInput& input);

// The pages of any report's content.
ReportResult BuildReportPages(const ReportContent& content);

// The grid's report content.
std::optional<ReportContent> GridReportContent(const ReportInput& input, std::string& message);

// The report as PDF bytes, or nothing with a message.
std::optional<std::string> RenderReport(const ReportInput& input, std::string& message);
std::optional<std::string> RenderReportPages(const ReportResult& report, const std::string& name,
                                             std::string& message);

// The mode the report details: the one asked for, else the suggested one.
int ReportMode(const ReportInput& input);

// A French date: "18 décembre 2026".
std::string FrenchDate(int day, int month, int year);

// French typography for running text: non-breaking spaces before ":" and
// ";" and inside « ».
std::string Typeset(const std::string& text);

// The headings of the table's genotype columns under `mode`, by number of
// copies: "N/N", "a/N", "a/a", or for the X-linked modes "N/N ou N/Y",
// "a/N ou a/Y", "a/a" (upper case "A" against "n" for the dominant modes).
std::vector<std::string> GenotypeHeadings(int mode);

// The paragraph of the model that explains the figure's marks.
extern const char* const kMarksParagraph;

// The likelihood as the report prints it: a probability, or for one that
// underflows a double its power of ten ("≈ 10⁻³⁴⁵").
std::string LikelihoodText(const ReportModeRow& row);

}  // namespace sylvane
