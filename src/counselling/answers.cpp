/*
 * Turns the calculated result of a family under one mode into the answers given to people, as
 * French text or JSON. AskedPersons chooses the persons as positions in family.persons;
 * AnswerRisks reads the result at those same positions, so family and result must belong together.
 * The RiskAnswers it fills feed both AnswerLines and AnswersJson, which share the text helpers so
 * that the wording agrees. Risks that do not apply stay empty optionals, and the writers leave
 * them out or write null.
 */
#include "counselling/answers.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "counselling/evidence.h"
#include "family/calculation.h"
#include "family/grid_family.h"
#include "family/model_check.h"
#include "family/transmission.h"
#include "family/person_text.h"
#include "text/risk_text.h"

namespace sylvane::counselling {

namespace {

using family::Phenotype;

// The separator is exactly " / " because AnswerLines looks for it to keep the weights on one
// printed line.
std::string Weights(std::span<const double> weights) {
  std::string text;
  for (std::size_t i = 0; i < weights.size(); ++i) text += (i > 0 ? " / " : "") + FrenchSignificant(weights[i]);
  return text;
}

std::string PenetranceText(int mode, const family::Penetrance& penetrance) {
  // Under modes 2 and 3 men have one X chromosome and so two weights instead of three. Under the
  // other modes the female weights are printed for everyone.
  if (mode == 2 || mode == 3) {
    return "femmes " + Weights(penetrance.female) + ", hommes (N/Y, a/Y) " + Weights(penetrance.male);
  }
  return Weights(penetrance.female);
}

// P(affected later | unaffected now, all else): each genotype's posterior
// (which already holds the 1 - F of being unaffected now) times the share
// (L - F) / (1 - F) of those unaffected now who become affected.
std::optional<double> LaterAffectedRisk(const family::FamilyPerson& person, const family::Model& model,
                                        const family::FamilyModeResult& result, std::size_t i) {
  // Only a person observed unaffected can become affected later; for others the answer is absent,
  // not 0.
  if (person.phenotype != Phenotype::Normal) return std::nullopt;
  const family::Penetrance* lifetime = model.FindLifetime(result.mode, person.liabilityClass);
  const family::Penetrance* now = model.Find(result.mode, person.liabilityClass);
  if (lifetime == nullptr || now == nullptr) return std::nullopt;
  const bool xLinked = result.mode >= 2;
  // Without the sex it is unknown whether the two male or the three female weights apply.
  if (xLinked && person.sex == family::Sex::Unknown) return std::nullopt;
  const bool man = xLinked && person.sex == family::Sex::Male;
  double risk = 0.0;
  // A man has no third genotype here, so neither his weights nor his posterior are read at index
  // 2.
  for (std::size_t g = 0; g < (man ? 2u : 3u); ++g) {
    const double f = man ? now->male[g] : now->female[g];
    const double l = man ? lifetime->male[g] : lifetime->female[g];
    // This also keeps the division below from having a zero denominator.
    if (f >= 1.0) continue;  // nobody of this genotype is unaffected now
    // With a posterior of 0.5, F = 0.2 and L = 0.8, the genotype adds 0.5 * 0.6 / 0.8 = 0.375.
    risk += result.probabilities[i][g] * (l - f) / (1.0 - f);
  }
  return risk;
}

// The son's and the daughter's risks of a future child of unknown sex
// under an X-linked mode. The calculation gives the child's genotype with
// both sexes together (p0 = (s0 + d0)/2, p1 = (s1 + d1)/2, p2 = d2/2); for a
// child with no evidence of its own and no child, the sex is independent of
// everything observed, and the son's allele is his mother's gamete, so s1
// follows from the mother's posterior and the daughter's law from the rest.
void SplitBySex(const family::Family& family, const family::Model& model, const family::FamilyModeResult& result,
                std::size_t i, const std::vector<bool>& parent, RiskAnswer& answer) {
  const family::FamilyPerson& child = family.persons[i];
  // Each condition guards the independence that the split rests on: a test, a known genotype or a
  // phenotype of the child's own could tell something about its sex. On any failure the answer
  // keeps no son or daughter.
  if (result.mode < 2 || !child.hypothetical || child.sex != family::Sex::Unknown || !child.tests.empty() ||
      child.knownGenotype || child.phenotype != Phenotype::Unknown || child.mother == family::kNoParent) {
    return;
  }
  // A child of this child could carry evidence back to it, so a parent is not split either.
  if (parent[i]) return;
  const family::Penetrance* penetrance = model.Find(result.mode, child.liabilityClass);
  if (penetrance == nullptr) return;
  const family::GenotypeWeights& mother = result.probabilities[static_cast<std::size_t>(child.mother)];
  double s1 = 0.0;
  for (int g = 0; g < 3; ++g) {
    // Averages the chance of passing on the disease allele over the mother's three genotypes. If
    // she surely has one copy and there is no mutation, s1 is 0.5.
    s1 += mother[static_cast<std::size_t>(g)] * family::DiseaseGamete(g, false, model.mutationRate);
  }
  const family::GenotypeWeights& p = result.probabilities[i];
  const double s0 = 1.0 - s1;
  // Doubling and subtracting can leave a rounding error just below 0 or above 1; the clamp removes
  // it.
  const auto clamp = [](double x) { return std::clamp(x, 0.0, 1.0); };
  // Undoes the half-and-half mixture of the sexes: with p = (0.5, 0.5, 0) and s1 = 0.5, d0 = 1 -
  // 0.5 = 0.5, d1 = 0.5 and d2 = 0.
  const double d0 = clamp(2.0 * p[0] - s0);
  const double d1 = clamp(2.0 * p[1] - s1);
  const double d2 = clamp(2.0 * p[2]);
  // A son has one copy or none, so his carrier probability is s1 itself; a daughter's is that of
  // one copy plus that of two.
  answer.son = RiskAnswer::BySex{s0 * penetrance->male[0] + s1 * penetrance->male[1], s1};
  answer.daughter = RiskAnswer::BySex{
      d0 * penetrance->female[0] + d1 * penetrance->female[1] + d2 * penetrance->female[2], d1 + d2};
}

}  // namespace

// Without ids, takes each future child and each person of unknown phenotype, in family order. With
// ids, keeps the order asked, repeats included, then adds the future children not named.
// `unknownId` is written only on failure, so pass it empty and test it: an empty list alone may
// just mean nobody qualifies.
std::vector<std::size_t> AskedPersons(const family::Family& family, std::span<const std::string> ids,
                                      std::string& unknownId) {
  std::vector<std::size_t> persons;
  if (ids.empty()) {
    for (std::size_t i = 0; i < family.size(); ++i) {
      const family::FamilyPerson& person = family.persons[i];
      if (person.hypothetical || person.phenotype == Phenotype::Unknown) persons.push_back(i);
    }
    return persons;
  }
  // The keys are views into the ids of family.persons, so the family must not change while the
  // index is in use. If two persons had the same id, emplace would keep the first.
  std::unordered_map<std::string_view, std::size_t> index;
  index.reserve(family.size());
  for (std::size_t i = 0; i < family.size(); ++i) index.emplace(family.persons[i].id, i);
  std::vector<bool> named(family.size(), false);
  for (const std::string& id : ids) {
    const auto found = index.find(id);
    if (found == index.end()) {
      unknownId = id;
      return {};
    }
    persons.push_back(found->second);
    named[found->second] = true;
  }
  for (std::size_t i = 0; i < family.size(); ++i) {
    if (family.persons[i].hypothetical && !named[i]) persons.push_back(i);
  }
  return persons;
}

// Builds one answer per position in `persons`, in that order. The suggested posterior is not set
// here; SuggestionLine gives nothing until it is.
RiskAnswers AnswerRisks(const family::Family& family, const family::Model& model,
                        const family::FamilyModeResult& result, std::span<const std::size_t> persons) {
  RiskAnswers answers;
  answers.mode = result.mode;
  answers.modelLine = AnswerModelLine(result.mode, model, family);
  // Who has a child, found once for all the persons asked about.
  std::vector<bool> parent(family.size(), false);
  for (const family::FamilyPerson& person : family.persons) {
    // Only the father is tested before both positions are used, so a person must have both parents
    // or neither.
    if (person.father != family::kNoParent) {
      parent[static_cast<std::size_t>(person.father)] = true;
      parent[static_cast<std::size_t>(person.mother)] = true;
    }
  }
  for (const std::size_t i : persons) {
    const family::FamilyPerson& person = family.persons[i];
    RiskAnswer answer;
    answer.id = person.id;
    answer.hypothetical = person.hypothetical;
    answer.phenotype = person.phenotype;
    // Left empty when the phenotype was observed; AffectedText depends on this to state the
    // observation instead of a risk.
    if (person.phenotype == Phenotype::Unknown) answer.affectedRisk = result.affectedRisk[i];
    // One copy or two: 0.4 and 0.1 give 0.5.
    answer.carrierProbability = result.probabilities[i][1] + result.probabilities[i][2];
    answer.laterAffectedRisk = LaterAffectedRisk(person, model, result, i);
    SplitBySex(family, model, result, i, parent, answer);
    answers.answers.push_back(std::move(answer));
  }
  return answers;
}

std::string AffectedText(const RiskAnswer& answer) {
  if (answer.affectedRisk) return RiskText(*answer.affectedRisk);
  return answer.phenotype == Phenotype::Affected ? "atteint (observé)" : "non atteint (observé)";
}

std::string CarrierText(const RiskAnswer& answer) { return RiskText(answer.carrierProbability); }

std::optional<std::string> BySexText(const RiskAnswer& answer) {
  // SplitBySex sets both or neither.
  if (!answer.son || !answer.daughter) return std::nullopt;
  return "fils : risque d'être atteint : " + RiskText(answer.son->affectedRisk) + ", de porter l'allèle : " +
         RiskText(answer.son->carrierProbability) + " ; fille : risque d'être atteinte : " +
         RiskText(answer.daughter->affectedRisk) + ", de porter l'allèle : " +
         RiskText(answer.daughter->carrierProbability);
}

std::optional<std::string> LaterAffectedText(const RiskAnswer& answer) {
  if (!answer.laterAffectedRisk) return std::nullopt;
  return RiskText(*answer.laterAffectedRisk);
}

std::optional<std::string> SuggestionLine(const RiskAnswers& answers) {
  if (!answers.suggestedPosterior) return std::nullopt;
  return "mode choisi par « suggère » : " + family::ModeName(answers.mode) + " (" +
         RiskPercent(*answers.suggestedPosterior) + ")";
}

std::string SuggestionLine(const family::FamilyCalculation& calculation) {
  for (std::size_t k = 0; k < calculation.modes.size(); ++k) {
    // posterior runs parallel to modes, so the position found in one serves for the other, once
    // checked against its length. With no match the text says that no mode is possible.
    if (calculation.modes[k].mode == calculation.suggested && k < calculation.posterior.size()) {
      return "mode choisi par « suggère » : " + family::ModeName(calculation.suggested) + " (" +
             RiskPercent(calculation.posterior[k]) + ")";
    }
  }
  return "mode choisi par « suggère » : aucun mode possible";
}

std::vector<int> DefinedModes(const family::Family& family, const family::Model& model, std::span<const int> modes) {
  std::vector<int> defined;
  for (const int mode : modes) {
    // The modes are checked one at a time, so that a liability class undefined under one mode does
    // not rule out the others.
    const int one[] = {mode};
    if (!family::CheckLiabilityClasses(family, model, one)) defined.push_back(mode);
  }
  // If none passes, all are returned, so the result is empty only when `modes` is.
  if (defined.empty()) defined.assign(modes.begin(), modes.end());
  return defined;
}

std::vector<std::string> AnswerLines(const RiskAnswers& answers, bool typeset) {
  static const std::string kNbsp = "\u00a0";
  // In print: no line break inside a risk, nor before ":" and ";".
  const auto kept = [&](std::string text) {
    if (!typeset) return text;
    std::string out;
    // A new string is built because the no-break space takes two bytes in UTF-8 and cannot replace
    // a space in place.
    for (const char c : text) out += c == ' ' ? kNbsp : std::string(1, c);
    return out;
  };
  const auto punctuated = [&](const std::string& text) {
    if (!typeset) return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Only the space is replaced; the next turn of the loop copies the ":" or ";" itself.
      if (text.compare(i, 2, " :") == 0 || text.compare(i, 2, " ;") == 0) {
        out += kNbsp;
        continue;
      }
      // The penetrance "0 / 0,8 / 0,8" as one piece.
      if (text.compare(i, 3, " / ") == 0) {
        out += kNbsp + "/" + kNbsp;
        // Together with the loop's own step this passes the three characters of " / ".
        i += 2;
        continue;
      }
      out += text[i];
    }
    return out;
  };
  std::vector<std::string> lines;
  for (const RiskAnswer& answer : answers.answers) {
    std::string line = family::QuotedId(answer.id) + (answer.hypothetical ? " (enfant à venir)" : "") + " :";
    // An observed state is stated without the words for a risk, and its spaces stay breakable.
    line += answer.affectedRisk ? " risque d'être atteint : " + kept(AffectedText(answer)) : " " + AffectedText(answer);
    if (const std::optional<std::string> later = LaterAffectedText(answer)) {
      line += " ; risque de le devenir : " + kept(*later);
    }
    line += " ; risque de porter l'allèle : " + kept(CarrierText(answer));
    if (const std::optional<std::string> bySex = BySexText(answer)) line += " ; " + *bySex;
    // Runs over the finished line, so that it also reaches the labels and the text by sex, which
    // `kept` has not treated.
    lines.push_back(punctuated(line));
  }
  lines.push_back(punctuated(answers.modelLine));
  return lines;
}

nlohmann::ordered_json AnswersJson(const RiskAnswers& answers) {
  nlohmann::ordered_json json{{"mode", answers.mode}, {"answers", nlohmann::ordered_json::array()}};
  for (const RiskAnswer& answer : answers.answers) {
    nlohmann::ordered_json item{{"id", answer.id}};
    // Null for an observed phenotype; "affectedText" then carries the observation. These keys are
    // present for everyone, whereas "hypothetical", "son" and "daughter" appear only where they
    // apply.
    item["affectedRisk"] = answer.affectedRisk ? nlohmann::ordered_json(*answer.affectedRisk) : nullptr;
    item["carrierProbability"] = answer.carrierProbability;
    item["affectedText"] = AffectedText(answer);
    item["carrierText"] = CarrierText(answer);
    item["laterAffectedRisk"] =
        answer.laterAffectedRisk ? nlohmann::ordered_json(*answer.laterAffectedRisk) : nlohmann::ordered_json(nullptr);
    const std::optional<std::string> later = LaterAffectedText(answer);
    item["laterAffectedText"] = later ? nlohmann::ordered_json(*later) : nlohmann::ordered_json(nullptr);
    if (answer.hypothetical) item["hypothetical"] = true;
    const auto bySex = [](const RiskAnswer::BySex& risks) {
      return nlohmann::ordered_json{{"affectedRisk", risks.affectedRisk},
                                    {"carrierProbability", risks.carrierProbability},
                                    {"affectedText", RiskText(risks.affectedRisk)},
                                    {"carrierText", RiskText(risks.carrierProbability)}};
    };
    if (answer.son && answer.daughter) {
      item["son"] = bySex(*answer.son);
      item["daughter"] = bySex(*answer.daughter);
    }
    json["answers"].push_back(std::move(item));
  }
  return json;
}

std::string AnswerModelLine(int mode, const family::Model& model, const family::Family& family) {
  // The classes the family's persons are in; a grid's own classes for its
  // embryos follow class 1 and are not the user's to read about.
  std::set<int> used;
  bool allFoundersOwnPrior = true;
  for (std::size_t i = 0; i < family.size(); ++i) {
    const family::FamilyPerson& person = family.persons[i];
    // The set lists each class once and in rising order, whatever the order of the persons.
    if (person.liabilityClass < family::kGridEmbryoAffectedClass) used.insert(person.liabilityClass);
    // One founder without a prior of its own is enough for the line to state the general rule
    // instead.
    if (family.IsFounder(i) && !person.prior) allFoundersOwnPrior = false;
  }
  // Class 1 is described even when nobody is in it.
  used.insert(1);
  std::string line = "Modèle : " + family::ModeName(mode) + " ; ";
  // The order matters: the founders' own priors come first, then the fitness, and the allele
  // frequency only if neither applies. A frequency of 0.02 gives carriers 2 * 0.02 * 0.98 =
  // 0.0392.
  line += allFoundersOwnPrior ? "fondateurs et conjoints selon leur « Proba hétéro »"
          : model.fitness ? "fondateurs à l'équilibre entre mutation et sélection (valeur sélective " +
                                FrenchSignificant(*model.fitness) + ")"
                          : "fréquence de l'allèle " + FrenchSignificant(model.alleleFrequency) +
                                " (des porteurs " +
                                FrenchSignificant(2.0 * model.alleleFrequency * (1.0 - model.alleleFrequency)) +
                                ")";
  if (model.mutationRate > 0.0) line += " ; taux de mutation " + FrenchSignificant(model.mutationRate);
  line += " ; pénétrance (0, 1, 2 copies) ";
  bool first = true;
  for (const int liabilityClass : used) {
    const family::Penetrance* penetrance = model.Find(mode, liabilityClass);
    // A class without penetrance under this mode is passed over, but still counts towards
    // used.size(), so the remaining ones keep their "classe" label.
    if (penetrance == nullptr) continue;
    if (!first) line += ", ";
    if (used.size() > 1) line += "classe " + std::to_string(liabilityClass) + " : ";
    line += PenetranceText(mode, *penetrance);
    if (const family::Penetrance* lifetime = model.FindLifetime(mode, liabilityClass)) {
      line += " (à vie " + PenetranceText(mode, *lifetime) + ")";
    }
    // Set only once a class has been written, so a skipped first class leaves no leading comma.
    first = false;
  }
  // The probability of monozygosity taken for twins of unknown zygosity.
  for (const family::TwinMixture& mixture : family::TwinMixturesOf(family)) {
    const family::TwinGroup& group = family.twins[mixture.group];
    line += " ; jumeaux " + family::QuotedId(family.persons[static_cast<std::size_t>(group.members[0])].id) + " et " +
            family::QuotedId(family.persons[static_cast<std::size_t>(group.members[1])].id) +
            " de zygotie inconnue : vrais jumeaux avec la probabilité " +
            (mixture.rule == family::TwinMixture::Rule::DifferentSexes ? std::string("0 (sexes différents)")
             : mixture.mzProbability == 0.5 ? std::string("1/2 (règle de Weinberg, même sexe)")
                                             : std::string("1/3 (règle de Weinberg, sexe inconnu)"));
  }
  return line + " ; prise en compte : " + EvidenceSummary(family);
}

}  // namespace sylvane::counselling
