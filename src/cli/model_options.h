#pragma once
// The model of a family calculation from the command line, for files and
// archive entries alike:
//   --allele-frequency Q          0 < Q < 1 (0.01 unless given or in the file)
//   --carrier-frequency C         the same model given by the frequency of
//                                 carriers 2q(1 - q), 0 < C <= 1/2
//   --mutation-rate MU            new mutations per gamete, 0 <= MU < 1
//   --fitness F                   founders at the balance of mutation and
//                                 selection for affected of fitness F
//   --lifetime-penetrance MODE[:K]=L0,L1,L2  the lifetime penetrance of a
//                                 class, beside its penetrance at the
//                                 persons' age: the risk of becoming affected
//   (a single number may be written "0,0204" or "1/25")
//   --penetrance MODE=F0,F1,F2     ar, ad: P(affected | 0, 1, 2 copies)
//   --penetrance MODE=F0,F1,F2/M0,M1   xlr, xld: women, then men (N/Y, a/Y)
//   --penetrance MODE:K=...       the same for liability class K (1 when not
//                                 given); repeatable
// Class 1 of every mode has the complete penetrance of the mode unless set;
// the same mode and class given twice must be given the same values.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "family/model.h"

namespace sylvane {

struct ModelOptions {
  std::optional<std::string> alleleFrequency;
  std::optional<std::string> carrierFrequency;
  std::optional<std::string> mutationRate;
  std::optional<std::string> fitness;
  std::vector<std::string> penetrance;
  std::vector<std::string> lifetimePenetrance;

  bool Given() const {
    return alleleFrequency.has_value() || carrierFrequency.has_value() || mutationRate.has_value() ||
           fitness.has_value() || !penetrance.empty() || !lifetimePenetrance.empty();
  }
};

// Adds --allele-frequency, --carrier-frequency, --mutation-rate, --fitness
// --penetrance and --lifetime-penetrance to `command`.
void AddModelOptions(CLI::App& command, ModelOptions& options);

// Sets in `model` what the options give, over what it holds (the defaults,
// or a family file's own model). Nothing when every value is sound;
// otherwise the usage error in French, naming the option and its value.
std::optional<std::string> ApplyModelOptions(const ModelOptions& options, family::Model& model);

}  // namespace sylvane
