#pragma once
// A counselling question on one family and its answers, one path for the
// companion (which turns its options into a Question) and the window (which
// turns its menus into one):
//
//   Question: the family and its model, the modes to compute and the one
//   whose answers are wanted (or the one "suggère" names among them), the
//   evidence (future children, tests, known genotypes) and the persons
//   asked about (by default every future child and every person of unknown
//   phenotype).
//
//   QuestionResult: every mode computed, the mode chosen, the persons asked
//   about and, when the chosen mode is possible, their answers: per person
//   the genotype probabilities (in `calculation`), the risk of being or
//   becoming affected and of carrying the allele, in numbers and in words
//   (answers.h).
//
// Nothing here reads a file or knows a command-line option.

#include <optional>
#include <string>
#include <vector>

#include "counselling/answers.h"
#include "counselling/evidence.h"
#include "family/calculation.h"
#include "family/family.h"
#include "family/model.h"

namespace sylvane::counselling {

struct Question {
  family::Family family;  // receives the evidence when asked
  family::Model model;
  // The modes computed, each 0..3. Under "suggère" only those the model
  // defines for the family (a penetrance for every person's class) are
  // computed; the others are left out, unless none is defined.
  std::vector<int> modes{0, 1, 2, 3};
  int mode = -1;  // the mode answered (one of `modes`), or -1 for "suggère"
  // Every mode of `modes` computed even under "suggère" (as a report that
  // shows the four needs): a mode the model does not define is then refused.
  bool everyMode = false;
  Evidence evidence;
  // Identifiers (every future child is answered too); empty: the default
  // persons.
  std::vector<std::string> persons;
  // The words naming a person asked about in a message, before the quoted
  // identifier (the companion's "--person"); none when empty.
  std::string personLabel;
};

// Whose fault a question that cannot be answered is.
enum class Fault {
  None,
  Question,  // the evidence or a person asked does not fit the family
  Family,    // the family or its model cannot be computed
};

struct QuestionResult {
  Fault fault = Fault::None;
  std::string error;  // the French message when `fault` is not None
  family::FamilyCalculation calculation;
  int mode = -1;  // the mode answered: the one asked, or the one "suggère" names (-1: none possible)
  std::vector<std::size_t> persons;  // indices of the persons asked about
  std::optional<RiskAnswers> answers;  // when the mode answered is possible
  // The mode answered is not possible, but would be with the phenotypes
  // alone: the tests or the known genotypes rule it out.
  bool ruledOutByEvidence = false;

  bool ok() const { return fault == Fault::None; }
};

// Adds the evidence to `question.family` and computes the question. A mode
// answered that is not possible is no fault: the result then has no
// answers, and NoAnswerText says why.
QuestionResult AskQuestion(Question& question);

// "aucun mode n'est possible avec ce qui est observé" or "le mode
// autosomal dominant n'est pas possible avec ce qui est observé", or, when
// the tests or known genotypes rule it out, "le mode autosomal dominant
// n'est pas possible avec les tests et les génotypes connus (il l'est avec
// les phénotypes seuls)".
std::string NoAnswerText(const QuestionResult& result);

}  // namespace sylvane::counselling
