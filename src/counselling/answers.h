#pragma once
// The answers to counselling questions on a family, computed once and
// written in words for people (the risk command, the report's "Réponse")
// and as numbers for programs: for each person asked about, the risk of
// being or becoming affected and the probability of carrying at least one
// copy of the disease allele, under one mode; then the model they rest on.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "family/calculation.h"
#include "family/family.h"
#include "family/model.h"

namespace sylvane::counselling {

struct RiskAnswer {
  std::string id;
  bool hypothetical = false;
  family::Phenotype phenotype = family::Phenotype::Unknown;
  // For a person of unknown phenotype: the probability of being or becoming
  // affected. Nothing for a person whose phenotype is observed.
  std::optional<double> affectedRisk;
  double carrierProbability = 0.0;  // at least one copy
  // For an unaffected person of a class with a lifetime penetrance under
  // the mode: P(affected later | unaffected now and all else observed),
  // the sum over genotypes of the posterior times (L - F) / (1 - F), L the
  // lifetime penetrance and F the penetrance (at the person's age). Nothing
  // otherwise, and for a person of unknown sex under an X-linked mode.
  std::optional<double> laterAffectedRisk;
  // For a future child of unknown sex under an X-linked mode, with no
  // evidence of its own and no child: the son's and the daughter's risks
  // apart (the son's allele is his mother's alone).
  struct BySex {
    double affectedRisk = 0.0;
    double carrierProbability = 0.0;
  };
  std::optional<BySex> son;
  std::optional<BySex> daughter;
};

struct RiskAnswers {
  int mode = 0;
  // When "suggère" chose the mode: its posterior among the modes computed.
  std::optional<double> suggestedPosterior;
  std::vector<RiskAnswer> answers;
  std::string modelLine;  // "Modèle : ..." (see AnswerModelLine)
};

// The persons asked about: those `ids` names, in that order (the first id
// that names nobody is returned in `unknownId`) and then every future
// child they do not name, since a child added for the question is always
// asked about; or, when `ids` is empty, every future child and every person
// of unknown phenotype, in the family's order.
std::vector<std::size_t> AskedPersons(const family::Family& family, std::span<const std::string> ids,
                                      std::string& unknownId);

// The answers for `persons` under the mode `result` holds, which must be
// possible.
RiskAnswers AnswerRisks(const family::Family& family, const family::Model& model,
                        const family::FamilyModeResult& result, std::span<const std::size_t> persons);

// "1 sur 1 446 (0,069 %)" for an unknown phenotype, "atteint (observé)" or
// "non atteint (observé)" otherwise.
std::string AffectedText(const RiskAnswer& answer);
// "fils : risque d'être atteint : 1 sur 4 (25 %), de porter l'allèle : 1 sur
// 4 (25 %) ; fille : ..." for a future child whose son's and daughter's
// risks are apart; nothing otherwise.
std::optional<std::string> BySexText(const RiskAnswer& answer);

// The risk of becoming affected in words, when there is one.
std::optional<std::string> LaterAffectedText(const RiskAnswer& answer);
std::string CarrierText(const RiskAnswer& answer);

// "mode choisi par « suggère » : lié au sexe récessif (97 %)", the line that
// says which mode "suggère" chose for the answers and how likely it is
// among the modes computed; none when the mode was named.
std::optional<std::string> SuggestionLine(const RiskAnswers& answers);
// The same for a calculation of several modes: the mode it suggests, or
// "aucun mode possible" when none is.
std::string SuggestionLine(const family::FamilyCalculation& calculation);

// The modes of `modes` that the model defines for the family (a penetrance
// for the class of every person), in order; all of `modes` when it defines
// none, so that the calculation says what is missing.
std::vector<int> DefinedModes(const family::Family& family, const family::Model& model, std::span<const int> modes);

// One line per person, then the model line:
//   "« A+B » (enfant à venir) : risque d'être atteint : 1 sur 1 446
//    (0,069 %) ; risque de porter l'allèle : 1 sur 3 (35 %)"
//   "« C » : non atteint (observé) ; risque de le devenir : 1 sur 9 (11 %) ;
//    risque de porter l'allèle : ..."
// For print (`typeset`), French typography: non-breaking spaces inside the
// risks, so that "1 sur 1 446 (0,069 %)" is never cut, and before ":" and
// ";".
std::vector<std::string> AnswerLines(const RiskAnswers& answers, bool typeset = false);

// {"mode": m, "answers": [{"id", "affectedRisk", "carrierProbability",
// "affectedText", "carrierText", "laterAffectedRisk", "laterAffectedText"}]};
// affectedRisk is null for an observed phenotype, the later risk null where
// no lifetime penetrance applies, a future child also has "hypothetical":
// true, and one of unknown sex under an X-linked mode "son" and "daughter",
// each {"affectedRisk", "carrierProbability", "affectedText",
// "carrierText"}.
nlohmann::ordered_json AnswersJson(const RiskAnswers& answers);

// "Modèle : autosomal dominant ; fréquence de l'allèle 0,01 ; pénétrance
// (0, 1, 2 copies) 0 / 0,8 / 0,8 ; prise en compte : ..." with every
// liability class given for the mode, women and men apart under the
// X-linked modes, and the evidence besides the phenotypes.
std::string AnswerModelLine(int mode, const family::Model& model, const family::Family& family);

}  // namespace sylvane::counselling
