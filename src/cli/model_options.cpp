/*
 * Turns the text of the model options into numbers in a family::Model, and answers the first
 * unacceptable value with a French message. AddModelOptions binds the options to the strings of a
 * ModelOptions; once the command line is parsed, ApplyModelOptions checks those strings and writes
 * the values over what the model holds. An option that was not given leaves its part of the model
 * alone. Values are written as they are accepted, so after an error the model may already hold
 * some of them and should not be used. Both kinds of penetrance share one parser, each with its
 * own record of what was given.
 */
#include "cli/model_options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>

#include "cli/value_parsing.h"
#include "family/model_check.h"

namespace sylvane {

namespace {

// The smallest allele frequency or mutation rate: below it the founders'
// homozygotes would underflow and a family be called impossible.
constexpr double kSmallestFrequency = 1e-150;
// Written out beside the number because std::to_string would print 0.000000; the two must be
// changed together.
constexpr const char* kSmallestFrequencyText = "1e-150";

// The smallest penetrance above 0 taken.
constexpr double kSmallestProbability = 1e-300;
constexpr const char* kSmallestProbabilityText = "1e-300";

// The largest liability class accepted; files use a handful.
constexpr std::int64_t kLargestClass = 1000;

// The index returned is also the mode's position in the model's penetrance arrays.
std::optional<int> ModeOfKey(std::string_view key) {
  for (int m = 0; m < family::kFamilyModes; ++m) {
    if (key == family::ModeKey(m)) return m;
  }
  return std::nullopt;
}

// "a,b,c" as exactly `count` probabilities.
template <std::size_t N>
bool ParseList(std::string_view text, std::array<double, N>& out) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t comma = text.find(',');
    const bool last = i + 1 == N;
    // The last item must have no comma after it and every earlier one must have one, which refuses
    // both too few and too many values. For N = 3, "0,0,1" is read as 0, then 0 from "0,1", then
    // 1; "0,1" fails at the second item and "0,0,1,1" at the third.
    if (last != (comma == std::string_view::npos)) return false;
    // The comma separates values here, so ParseFrenchReal, used for the single numbers, is not
    // used. On failure `out` may be partly filled; callers then drop it.
    const std::optional<double> value = ParseReal(last ? text : text.substr(0, comma), 0.0, 1.0);
    if (!value) return false;
    out[i] = *value;
    if (!last) text.remove_prefix(comma + 1);
  }
  return true;
}

// The penetrance each mode and class was given, with the option's text, so
// that a second value that contradicts the first is refused.
using GivenPenetrance = std::map<std::pair<int, int>, std::pair<family::Penetrance, std::string>>;

// One --penetrance (or, `option` being "--lifetime-penetrance", one
// lifetime penetrance) into `target`, the model's map of that kind.
std::optional<std::string> ApplyPenetrance(std::string_view option, std::string_view text, GivenPenetrance& given,
                                           std::array<std::map<int, family::Penetrance>, family::kFamilyModes>& target) {
  const std::string named = std::string(option) + " « " + std::string(text) + " » : ";
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return named + "MODE=F0,F1,F2 (ar, ad) ou MODE=F0,F1,F2/M0,M1 (xlr, xld) attendu";
  }
  // For "xlr:2=0,0,1/0,1" the head is "xlr:2", giving class 2 and then mode "xlr"; the women get
  // 0,0,1 and the men 0,1. Without a colon the class stays 1.
  std::string_view head = text.substr(0, equals);
  const std::string_view values = text.substr(equals + 1);
  int liabilityClass = 1;
  if (const std::size_t colon = head.find(':'); colon != std::string_view::npos) {
    const std::optional<std::int64_t> k = ParseWhole(head.substr(colon + 1), 1, kLargestClass);
    if (!k) return named + "la classe de risque doit être un entier de 1 à " + std::to_string(kLargestClass);
    liabilityClass = static_cast<int>(*k);
    head = head.substr(0, colon);
  }
  const std::optional<int> mode = ModeOfKey(head);
  if (!mode) return named + "mode inconnu « " + std::string(head) + " » (ar, ad, xlr ou xld)";
  // Modes 2 and 3 are xlr and xld, which need a separate list for men; the other two refuse a
  // slash and leave penetrance.male as it was initialised.
  const bool xLinked = *mode >= 2;
  family::Penetrance penetrance;
  const std::size_t slash = values.find('/');
  if (xLinked) {
    if (slash == std::string_view::npos || !ParseList(values.substr(0, slash), penetrance.female) ||
        !ParseList(values.substr(slash + 1), penetrance.male)) {
      return named + "trois valeurs pour les femmes puis deux pour les hommes, de 0 à 1, attendues "
                     "(F0,F1,F2/M0,M1)";
    }
  } else if (slash != std::string_view::npos || !ParseList(values, penetrance.female)) {
    return named + "trois valeurs de 0 à 1 attendues (F0,F1,F2)";
  }
  // A value that underflows to a subnormal would lose its digits in the
  // calculation's products and make a family look impossible.
  const auto subnormal = [](double x) { return x > 0.0 && x < kSmallestProbability; };
  if (std::any_of(penetrance.female.begin(), penetrance.female.end(), subnormal) ||
      std::any_of(penetrance.male.begin(), penetrance.male.end(), subnormal)) {
    return named + "une pénétrance est 0 ou de " + std::string(kSmallestProbabilityText) + " à 1";
  }
  // try_emplace leaves an earlier entry in place, so `earlier` is then the first value given. The
  // map knows only the command line, so overriding a family file's own value is not a
  // contradiction.
  const auto [earlier, first] = given.try_emplace({*mode, liabilityClass}, penetrance, std::string(text));
  // Numbers are compared, not texts: "ar=0,0,1" followed by "ar:1=0,0,1" agrees, since both mean
  // class 1.
  if (!first && earlier->second.first != penetrance) {
    return named + "contredit " + std::string(option) + " « " + earlier->second.second +
           " » (même mode, même classe)";
  }
  // Only this mode and class is replaced; other classes already in the model keep their values.
  target[static_cast<std::size_t>(*mode)][liabilityClass] = penetrance;
  return std::nullopt;
}

}  // namespace

// CLI11 stores references into `options`, which must therefore outlive the parsing. The fields are
// strings, so numeric checks wait for ApplyModelOptions and its own messages.
void AddModelOptions(CLI::App& command, ModelOptions& options) {
  command
      .add_option("--allele-frequency", options.alleleFrequency,
                  "La fréquence q de l'allèle de la maladie, 0 < q < 1 (0.01 par défaut)")
      ->type_name("Q");
  command
      .add_option("--carrier-frequency", options.carrierFrequency,
                  "Au lieu de --allele-frequency, la fréquence des porteurs 2q(1-q), jusqu'à 1/2 (« 1/25 »)")
      ->type_name("C");
  command
      .add_option("--mutation-rate", options.mutationRate,
                  "Le taux de mutation par gamète, de l'allèle normal à celui de la maladie, dans chaque "
                  "transmission (0 par défaut)")
      ->type_name("MU");
  command
      .add_option("--fitness", options.fitness,
                  "La valeur sélective des atteints, 0 <= F < 1 (0 : létale) : les fondateurs à l'équilibre entre "
                  "mutation et sélection (avec --mutation-rate)")
      ->type_name("F");
  // expected(1) makes each occurrence take a single argument, so that the vector does not swallow
  // the words that follow; take_all gathers the repeated occurrences in order.
  command
      .add_option("--penetrance", options.penetrance,
                  "La pénétrance d'un mode : ar=F0,F1,F2 ou ad=F0,F1,F2 (selon 0, 1, 2 copies), "
                  "xlr=F0,F1,F2/M0,M1 ou xld=... (femmes, puis hommes) ; MODE:K=... pour la classe de risque K ; "
                  "répétable")
      ->type_name("MODE[:K]=P")
      ->expected(1)
      ->take_all();
  command
      .add_option("--lifetime-penetrance", options.lifetimePenetrance,
                  "La pénétrance à vie d'une classe, comme --penetrance (MODE:K=L0,L1,L2) : une personne non "
                  "atteinte de la classe reçoit le risque de le devenir ; répétable")
      ->type_name("MODE[:K]=L")
      ->expected(1)
      ->take_all();
}

std::optional<std::string> ApplyModelOptions(const ModelOptions& options, family::Model& model) {
  // Refused even when the two values would agree, rather than letting one silently win.
  if (options.alleleFrequency && options.carrierFrequency) {
    return "--allele-frequency et --carrier-frequency donnent le même modèle : l'une ou l'autre";
  }
  if (options.alleleFrequency) {
    const std::optional<double> q = ParseFrenchReal(*options.alleleFrequency, 0.0, 1.0);
    // The range given to the parser includes its ends, so 0 and 1 are excluded here.
    if (!q || *q <= 0.0 || *q >= 1.0) {
      return "--allele-frequency « " + *options.alleleFrequency + " » : un nombre strictement entre 0 et 1 attendu";
    }
    if (*q < kSmallestFrequency) {
      return "--allele-frequency « " + *options.alleleFrequency + " » : trop petit, de " +
             std::string(kSmallestFrequencyText) + " à 1 (exclu) attendu";
    }
    model.alleleFrequency = *q;
  }
  if (options.carrierFrequency) {
    // 2q(1 - q) peaks at 1/2, reached at q = 1/2, so no larger carrier frequency has a solution.
    const std::optional<double> c = ParseFrenchReal(*options.carrierFrequency, 0.0, 0.5);
    if (!c || *c <= 0.0) {
      return "--carrier-frequency « " + *options.carrierFrequency + " » : un nombre au-dessus de 0 et au plus 1/2 attendu";
    }
    // 2q(1 - q) = c, the root below 1/2, written so that a small c keeps
    // its digits: q = c / (1 + sqrt(1 - 2c)).
    const double q = *c / (1.0 + std::sqrt(1.0 - 2.0 * *c));
    // The limit applies to q, about half of a small c: 1.5e-150 gives 0.75e-150 and is refused.
    if (q < kSmallestFrequency) {
      return "--carrier-frequency « " + *options.carrierFrequency + " » : trop petit, de " +
             std::string(kSmallestFrequencyText) + " à 1/2 attendu";
    }
    model.alleleFrequency = q;
  }
  if (options.mutationRate) {
    const std::optional<double> mu = ParseFrenchReal(*options.mutationRate, 0.0, 1.0);
    // Zero is allowed and means no new mutations; only a rate above 0 must reach the smallest
    // frequency.
    if (!mu || *mu >= 1.0 || (*mu > 0.0 && *mu < kSmallestFrequency)) {
      return "--mutation-rate « " + *options.mutationRate + " » : 0 ou un nombre de " +
             std::string(kSmallestFrequencyText) + " à 1 (exclu) attendu";
    }
    model.mutationRate = *mu;
  }
  if (options.fitness) {
    const std::optional<double> f = ParseFrenchReal(*options.fitness, 0.0, 1.0);
    if (!f || *f >= 1.0) {
      return "--fitness « " + *options.fitness + " » : un nombre de 0 à 1 (exclu) attendu (0 : une maladie létale)";
    }
    model.fitness = *f;
  }
  GivenPenetrance given;
  for (const std::string& text : options.penetrance) {
    if (auto error = ApplyPenetrance("--penetrance", text, given, model.penetrance)) return error;
  }
  // A separate record, so that a class may have a lifetime penetrance different from its
  // --penetrance without being refused as a contradiction.
  GivenPenetrance givenLifetime;
  for (const std::string& text : options.lifetimePenetrance) {
    if (auto error = ApplyPenetrance("--lifetime-penetrance", text, givenLifetime, model.lifetime)) return error;
  }
  return std::nullopt;
}

}  // namespace sylvane
