#pragma once
// What the family screen says of a computed family: the results panel (for
// each mode shown, whether it is possible, its exact likelihood and its
// posterior among the four) and a person's card (sex, phenotype, class,
// tests, known genotype, the exact probability of each genotype, and the
// risks of being affected and of carrying the allele in words). Texts are
// code page 437, at most 50 characters.

#include <string>
#include <vector>

#include "counselling/question.h"
#include "family/calculation.h"
#include "family_screen/family_document.h"

namespace sylvane {

// The document's question, as the companion asks it: the four modes
// computed on its family and model, the answers in the document's mode or,
// under "suggère", in the one with the largest likelihood.
counselling::QuestionResult AskFamily(const FamilyDocument& document);

// The mode the answers are given in; -1 when there is none (the question
// refused, or the mode not possible).
int AnswerMode(const counselling::QuestionResult& question);

// The calculation's result for the answer mode, or nullptr.
const family::FamilyModeResult* AnswerResult(const counselling::QuestionResult& question);

struct FamilyResultsLine {
  std::string mode;       // the mode's name
  std::string possible;   // " Oui" or " Non"
  std::string exact;      // " Non", or a blank and the likelihood (10^-n written out when it underflows)
  std::string posterior;  // a blank and the posterior among the four modes
  bool operator==(const FamilyResultsLine&) const = default;
};

// Mode `mode` of the four under "suggère", the current one otherwise.
std::vector<FamilyResultsLine> FamilyResultsLines(const FamilyDocument& document,
                                                  const counselling::QuestionResult& question);

// The likelihood as the results write it: 4 decimals, scientific below
// 0.0001, and from its logarithm when it underflows a double.
std::string LikelihoodText(const family::FamilyModeResult& result);

// A French message (UTF-8) for the screen's stroked font, which has no
// guillemets: code page 437, « and » written as '"'.
std::string ScreenMessage(const std::string& utf8);

// A text cut into lines of at most `width` characters at blanks (a word
// longer than a line is cut).
std::vector<std::string> WrapText(const std::string& cp437, std::size_t width);

struct FamilyCardLine {
  std::string label;
  std::string value;
  bool operator==(const FamilyCardLine&) const = default;
};

// The card of person p, top to bottom; its risks in the words of the
// companion's answers.
std::vector<FamilyCardLine> FamilyCardLines(const FamilyDocument& document,
                                            const counselling::QuestionResult& question, int p);

}  // namespace sylvane
