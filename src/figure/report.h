#pragma once
// The printable counselling report: one or two A4 pages in French with the
// pedigree's name and the date, its figure, the verdict of the exact
// calculation on every mode (likelihood, posterior probability with equal
// priors, possible or not), the table of every person's genotype
// probabilities in the chosen mode beside the shares of the saved
// simulation when the pedigree has counters, and a paragraph on the model
// and its assumptions.

#include <optional>
#include <string>
#include <vector>

#include "exact/exact.h"
#include "figure/drawing.h"
#include "pedigree/pedigree.h"

namespace sylvane {

struct ReportInput {
  Pedigree pedigree;
  std::string date;        // as printed, UTF-8 ("18 décembre 2026")
  ExactComparison exact;   // the exact calculation on the pedigree's grid
  std::optional<int> mode; // 0..3; by default the mode "suggère" names
};

struct ReportResult {
  bool ok = false;
  std::vector<Drawing> pages;  // A4, in points
  std::string message;         // why there is no report, when not ok
};

// The report's pages; refused for a grid the figure refuses.
ReportResult BuildReport(const ReportInput& input);

// The report as PDF bytes, or nothing with a message.
std::optional<std::string> RenderReport(const ReportInput& input, std::string& message);

// The mode the report details: the one asked for, else the suggested one.
int ReportMode(const ReportInput& input);

// A French date: "18 décembre 2026".
std::string FrenchDate(int day, int month, int year);

}  // namespace sylvane
