#pragma once
// The evidence a counselling question adds to a family, from the command
// line, for files and archive entries alike:
//   --test ID=positive[:SENSITIVITY[:SPECIFICITY]], --test ID=negative[:...]
//       a test that detects the disease allele (both default to 1); the
//       French words positif and négatif are taken too, and the figures
//       may be written "0,9" or "9/10";
//   --genotype ID=G   the person's genotype is known (0, 1 or 2 copies; 0 or
//                     1 for a man under the X-linked modes);
//   --child-of A,B[,SEX]  a future child of the man and the woman A and B
//                     (in either order), of unknown sex unless given
//                     (male, female, unknown), phenotype unknown, named "A+B".
// All repeatable. The children are added first, in the order given, so that
// a test or a genotype may name one (a prenatal test) and a child may be a
// parent of the next.

#include <CLI/CLI.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "counselling/evidence.h"
#include "family/family.h"

namespace sylvane {

struct EvidenceOptions {
  std::vector<std::string> tests;
  std::vector<std::string> genotypes;
  std::vector<std::string> children;

  bool empty() const { return tests.empty() && genotypes.empty() && children.empty(); }
};

// Adds --test, --genotype and --child-of to `command`.
void AddEvidenceOptions(CLI::App& command, EvidenceOptions& options);

// The options as the evidence of a question on `family` (which they name
// persons of): nothing when they read; otherwise the usage error, in
// French, naming the option's value and what is wrong with it (the form, a
// value out of range, an identifier with commas that reads two ways, a
// person not in the family).
std::optional<std::string> EvidenceFromOptions(const EvidenceOptions& options, const family::Family& family,
                                               counselling::Evidence& evidence);

// A family refused by the family checks alone (`error` is exactly what
// they say of `family`) when the options add future children: a childless
// couple of a file is in two parts until their child joins them. The error
// is then cleared, and the checks must be made again once the children are
// added. A file's other refusals (a line that cannot be read) stay.
void DeferChecksToChildren(const EvidenceOptions& options, const family::Family& family, std::string& error);

// Reads the options and adds the evidence to `family`, which is to be
// computed under `modes` (0..3): nothing when it all applies; otherwise the
// usage error (see EvidenceFromOptions and counselling::ApplyEvidence). The
// family is then left partly changed and must not be computed.
std::optional<std::string> ApplyEvidence(const EvidenceOptions& options, std::span<const int> modes,
                                         family::Family& family);

}  // namespace sylvane
