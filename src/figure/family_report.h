#pragma once
// The counselling report of any family: the report's content (report.h)
// from the family, its model and the family calculation of the four modes.

#include <optional>
#include <string>

#include "family/calculation.h"
#include "family/family.h"
#include "family/model.h"
#include "figure/report.h"

namespace sylvane {

struct FamilyReportInput {
  family::Family family;
  family::Model model;
  // The calculation of modes 0, 1, 2, 3 in that order.
  family::FamilyCalculation calculation;
  std::string date;
  std::optional<int> mode;  // 0..3; by default the mode "suggère" names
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
