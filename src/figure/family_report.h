#pragma once
// The counselling report of any family: the report's content (report.h)
// from the family, its model and the family calculation of the four modes.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "family/calculation.h"
#include "family/family.h"
#include "family/model.h"
#include "figure/report.h"

namespace sylvane {

// A larger family is neither drawn in the report nor listed whole: its table
// shows the persons the question is about and the future children, since a
// report of thousands of pages helps nobody (export draws the figure).
inline constexpr std::size_t kReportedPersons = 300;

struct FamilyReportInput {
  family::Family family;
  family::Model model;
  // The calculation of modes 0, 1, 2, 3 in that order.
  family::FamilyCalculation calculation;
  std::string date;
  std::optional<int> mode;  // 0..3; by default the mode "suggère" names
  std::string source;               // the file it was read from, as named; empty when none
  std::vector<std::string> answer;  // the lines of the section "Réponse", when a question was asked
  std::vector<std::size_t> asked;   // the persons the question is about
};

// The mode the report details: the one asked for, else the suggested one
// (0 when none is possible).
int FamilyReportMode(const FamilyReportInput& input);

// The report's content; nothing, with a message, for a family the figure
// refuses or a calculation that is not the four modes'.
std::optional<ReportContent> FamilyReportContent(const FamilyReportInput& input, std::string& message);

// The report's pages.
ReportResult BuildFamilyReport(const FamilyReportInput& input);

}  // namespace sylvane
