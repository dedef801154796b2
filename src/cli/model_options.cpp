/*
 * Checks the model options typed on the command line and writes them over a model the caller has
 * already filled. The frequency is handled first, then each --penetrance text in the order given,
 * so a later one wins over an earlier one for the same mode and class. The first bad value ends
 * the work with a message; what was set before it stays in the model, so a caller must drop the
 * model on an error.
 */
#include "cli/model_options.h"

#include <array>
#include <string_view>

#include "cli/value_parsing.h"
#include "family/model_check.h"

namespace sylvane {

namespace {

// The largest liability class accepted; files use a handful.
constexpr std::int64_t kLargestClass = 1000;

std::optional<int> ModeOfKey(std::string_view key) {
  for (int m = 0; m < family::kFamilyModes; ++m) {
    if (key == family::ModeKey(m)) return m;
  }
  return std::nullopt;
}

// "a,b,c" as exactly `count` probabilities.
template <std::size_t N>
bool ParseList(std::string_view text, std::array<double, N>& out) {
  // Each turn takes the text up to the next comma. A comma must be there on every turn but the
  // last: for three values, "0,1" fails on the second turn for want of one, and "0,0,1,1" on the
  // third for having one too many.
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t comma = text.find(',');
    const bool last = i + 1 == N;
    if (last != (comma == std::string_view::npos)) return false;
    const std::optional<double> value = ParseReal(last ? text : text.substr(0, comma), 0.0, 1.0);
    if (!value) return false;
    out[i] = *value;
    if (!last) text.remove_prefix(comma + 1);
  }
  return true;
}

// Splits at the first '=', then the left side at ':'. "xlr:2=0,0,1/0,1" gives class 2, the women's
// values 0,0,1 and the men's 0,1.
std::optional<std::string> ApplyPenetrance(std::string_view text, family::Model& model) {
  const std::string named = "--penetrance « " + std::string(text) + " » : ";
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return named + "MODE=F0,F1,F2 (ar, ad) ou MODE=F0,F1,F2/M0,M1 (xlr, xld) attendu";
  }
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
  // Relies on the mode numbering, where 2 and 3 are the X-linked modes.
  const bool xLinked = *mode >= 2;
  family::Penetrance penetrance;
  const std::size_t slash = values.find('/');
  if (xLinked) {
    // ParseList may fill part of its array before failing, which is harmless because `penetrance`
    // is a local.
    if (slash == std::string_view::npos || !ParseList(values.substr(0, slash), penetrance.female) ||
        !ParseList(values.substr(slash + 1), penetrance.male)) {
      return named + "trois valeurs pour les femmes puis deux pour les hommes, de 0 à 1, attendues "
                     "(F0,F1,F2/M0,M1)";
    }
  } else if (slash != std::string_view::npos || !ParseList(values, penetrance.female)) {
    return named + "trois valeurs de 0 à 1 attendues (F0,F1,F2)";
  }
  // Reached only once the whole text has been accepted.
  model.penetrance[static_cast<std::size_t>(*mode)][liabilityClass] = penetrance;
  return std::nullopt;
}

}  // namespace

void AddModelOptions(CLI::App& command, ModelOptions& options) {
  command
      .add_option("--allele-frequency", options.alleleFrequency,
                  "La fréquence q de l'allèle de la maladie, 0 < q < 1 (0.01 par défaut)")
      ->type_name("Q");
  command
      .add_option("--penetrance", options.penetrance,
                  "La pénétrance d'un mode : ar=F0,F1,F2 ou ad=F0,F1,F2 (selon 0, 1, 2 copies), "
                  "xlr=F0,F1,F2/M0,M1 ou xld=... (femmes, puis hommes) ; MODE:K=... pour la classe de risque K ; "
                  "répétable")
      ->type_name("MODE[:K]=P")
      ->expected(1)
      ->take_all();
}

std::optional<std::string> ApplyModelOptions(const ModelOptions& options, family::Model& model) {
  if (options.alleleFrequency) {
    const std::optional<double> q = ParseReal(*options.alleleFrequency, 0.0, 1.0);
    // The range given to ParseReal has 0 and 1 as its bounds; the two ends are excluded here.
    if (!q || *q <= 0.0 || *q >= 1.0) {
      return "--allele-frequency « " + *options.alleleFrequency + " » : un nombre strictement entre 0 et 1 attendu";
    }
    model.alleleFrequency = *q;
  }
  for (const std::string& text : options.penetrance) {
    if (auto error = ApplyPenetrance(text, model)) return error;
  }
  return std::nullopt;
}

}  // namespace sylvane
