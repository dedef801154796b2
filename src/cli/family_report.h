#pragma once
// The counselling report of a family read from a file: the comparison of
// the modes by the family calculation, the answer to the question asked,
// the data of the calculation (the model and the evidence), the table of
// every person's genotype probabilities in the mode detailed, and the
// model's assumptions. A family of a file is not drawn: the report says so.

#include <string>
#include <vector>

#include "family/calculation.h"
#include "family/family.h"
#include "family/model.h"
#include "figure/report.h"

namespace sylvane {

// A large family's table lists no more persons than this, besides those the
// question is about: a report of thousands of pages helps nobody.
inline constexpr std::size_t kReportedPersons = 300;

// `calculation` holds the four modes; `mode` is the one detailed (0..3).
// `asked` are the persons the question is about (indices), `answer` its
// lines (none when no question), `source` the file as named.
ReportContent FamilyReportContent(const family::Family& family, const family::Model& model,
                                  const family::FamilyCalculation& calculation, int mode,
                                  const std::vector<std::size_t>& asked, std::vector<std::string> answer,
                                  const std::string& source, const std::string& date);

}  // namespace sylvane
