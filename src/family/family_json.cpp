/*
 * Writes a family and its model as versioned JSON and reads that form back. On the way out,
 * persons and twins held as indices become identifiers, and the version written is the lowest one
 * whose keys cover the content. On the way in, the text passes a nesting limit and the parser,
 * then the top-level keys, the persons and the twin groups are read, names are turned into
 * indices, and rules on the linked family come last. The helpers that read a value return a
 * message when they refuse it and nullopt when they accept it. A fault of the file's shape, model
 * or twin list refuses the whole file, while one found in a person or in the links is returned
 * with the family it concerns.
 */
#include "family/family_json.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <unordered_map>
#include <vector>

#include "family/family_links.h"
#include "family/model_check.h"
#include "family/person_text.h"
#include "text/json_nesting.h"

namespace sylvane::family {

using Json = nlohmann::ordered_json;

namespace {

// Reading needs no key order, and the plain form parses faster.
using ReadJson = nlohmann::json;

// The form nests five deep (top, persons, a person, its prior or tests, a
// mode's list); deeper text is refused before it is parsed.
constexpr int kMaxNesting = 8;

// The words written here and in the key functions below are the ones ReadPerson and ReadTwins
// compare against, so a change on one side must be made on the other.
const char* SexKey(Sex sex) { return sex == Sex::Male ? "male" : sex == Sex::Female ? "female" : "unknown"; }
// Adoption::None has no word of its own and would come out as "out", so the caller must test for
// it first, as PersonToJson does.
const char* AdoptionKey(Adoption a) { return a == Adoption::In ? "in" : "out"; }
const char* BirthKey(Birth b) {
  return b == Birth::Pregnancy ? "pregnancy" : b == Birth::Stillbirth ? "stillbirth" : b == Birth::Miscarriage ? "miscarriage" : "born";
}
const char* ZygosityKey(Zygosity z) {
  return z == Zygosity::Monozygotic ? "monozygotic" : z == Zygosity::Dizygotic ? "dizygotic" : "unknown";
}
const char* PhenotypeKey(Phenotype p) {
  return p == Phenotype::Normal ? "normal" : p == Phenotype::Affected ? "affected" : "unknown";
}

// Modes 0 and 1 (ar, ad) take one list for both sexes, held in `female`; modes 2 and 3 (xlr, xld)
// take one list per sex. ReadPenetrance splits at the same `mode < 2`.
Json PenetranceToJson(int mode, const Penetrance& p) {
  if (mode < 2) return Json(p.female);
  return Json{{"female", p.female}, {"male", p.male}};
}

// Links go out as identifiers, so `family` must be the one whose indices `p` holds. A founder's
// father and mother are written as null rather than left out.
Json PersonToJson(const Family& family, const FamilyPerson& p) {
  const auto idOf = [&](std::int32_t i) {
    return i == kNoParent ? Json(nullptr) : Json(family.persons[static_cast<std::size_t>(i)].id);
  };
  Json person;
  person["id"] = p.id;
  person["sex"] = SexKey(p.sex);
  person["father"] = idOf(p.father);
  person["mother"] = idOf(p.mother);
  person["phenotype"] = PhenotypeKey(p.phenotype);
  person["liabilityClass"] = p.liabilityClass;
  // From here on, keys are mostly written only when they differ from the default. For adopted,
  // birth, age, year and count this is required: a reader below version 3 refuses them as unknown
  // keys, and FamilyFormatVersion raises the version on the same conditions.
  if (p.partner != kNoParent) person["partner"] = idOf(p.partner);
  if (p.prior) {
    Json prior;
    for (int m = 0; m < kFamilyModes; ++m) prior[ModeKey(m)] = (*p.prior)[static_cast<std::size_t>(m)];
    person["prior"] = std::move(prior);
  }
  if (!p.tests.empty()) {
    Json tests = Json::array();
    for (const TestResult& t : p.tests) {
      tests.push_back(Json{{"result", t.positive ? "positive" : "negative"},
                           {"sensitivity", t.sensitivity},
                           {"specificity", t.specificity}});
    }
    person["tests"] = std::move(tests);
  }
  if (p.knownGenotype) person["genotype"] = *p.knownGenotype;
  person["proband"] = p.proband;
  person["deceased"] = p.deceased;
  if (p.hypothetical) person["hypothetical"] = true;
  if (p.adopted != Adoption::None) person["adopted"] = AdoptionKey(p.adopted);
  if (p.birth != Birth::Born) person["birth"] = BirthKey(p.birth);
  if (p.age) person["age"] = *p.age;
  if (p.year) person["year"] = *p.year;
  // kUnknownCount is 0 in memory but "n" in the file, and a count of 1 is left out; ReadPerson
  // refuses both 0 and 1 as numbers.
  if (p.count == kUnknownCount) person["count"] = "n";
  else if (p.count != 1) person["count"] = p.count;
  return person;
}

// The line on which each object of the top-level "persons" array opens,
// read from the text itself (the parsed value keeps no positions). The text
// has been parsed already, so its brackets and strings are well formed.
std::vector<int> PersonLines(std::string_view text) {
  // One open bracket: whether it is an object, whether it is the array of persons, and the last
  // key read in it.
  struct Frame {
    bool object;
    bool persons;  // the array of persons
    std::string key;
  };
  std::vector<Frame> stack;
  std::vector<int> lines;
  int line = 1;
  // True where the next string of an object is a key: after its opening brace or a comma. It turns
  // false once the key is taken, so a string value never replaces the key.
  bool expectKey = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '"') {
      std::string value;
      // Strings are consumed whole, so brackets and commas inside an identifier do not count as
      // structure. The character after a backslash is skipped with it, so an escaped quote does
      // not end the string.
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
        else value += text[i];
      }
      if (!stack.empty() && stack.back().object && expectKey) {
        stack.back().key = std::move(value);
        expectKey = false;
      }
    } else if (c == '{' || c == '[') {
      // Looked up before the push, while the top of the stack is still the enclosing bracket.
      // Objects deeper in a person, such as a prior or a test, have another parent and add no
      // line.
      const bool inPersons = !stack.empty() && stack.back().persons;
      if (c == '{' && inPersons) lines.push_back(line);
      // Only a "persons" key of the outermost object counts: at that moment the stack holds just
      // that object. The same key deeper down finds a larger stack.
      const bool persons = c == '[' && stack.size() == 1 && stack[0].object && stack[0].key == "persons";
      stack.push_back(Frame{c == '{', persons, {}});
      expectKey = c == '{';
    } else if (c == '}' || c == ']') {
      if (!stack.empty()) stack.pop_back();
      expectKey = false;
    } else if (c == ',') {
      expectKey = !stack.empty() && stack.back().object;
    }
  }
  return lines;
}

// Counts the line feeds before offset `byte`, which is cut to the text's length. For "{\n x" and
// byte 3 one line feed precedes, giving "ligne 2 : ".
std::string LineOfByte(std::string_view text, std::size_t byte) {
  const std::size_t end = std::min(byte, text.size());
  int line = 1;
  for (std::size_t i = 0; i < end; ++i) line += text[i] == '\n';
  return "ligne " + std::to_string(line) + " : ";
}

// What reading a value found wrong, said by the caller with its place.
struct Fault {
  std::string what;
};

// The type is tested first because get<double> throws on a value that is not a number. Both
// bounds, 0 and 1, are accepted.
bool IsProbability(const ReadJson& v) {
  return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0 && v.get<double>() <= 1.0;
}

template <std::size_t N>
std::optional<std::array<double, N>> Probabilities(const ReadJson& v) {
  // The length must be exactly N, so a list with a value too many is refused like a short one;
  // nothing is padded or cut.
  if (!v.is_array() || v.size() != N) return std::nullopt;
  std::array<double, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    if (!IsProbability(v[i])) return std::nullopt;
    out[i] = v[i].get<double>();
  }
  return out;
}

// The inverse of ModeKey by trying each mode, so the match is exact and "AR" is not "ar".
std::optional<int> ModeOfKey(const std::string& key) {
  for (int m = 0; m < kFamilyModes; ++m) {
    if (key == ModeKey(m)) return m;
  }
  return std::nullopt;
}

// A penetrance object {"ar": {"1": [F0, F1, F2]}, "xlr": {"1": {"female":
// [...], "male": [...]}}} into `target`; `key` and `words` name it in
// messages.
std::optional<std::string> ReadPenetrance(const ReadJson& value, const char* key, const std::string& words,
                                          std::array<std::map<int, Penetrance>, kFamilyModes>& target) {
  // Classes are stored in `target` as they are read, so after a refusal it may hold those that
  // came before the fault.
  if (!value.is_object()) return std::string("« ") + key + " » doit être un objet dont les clés sont ar, ad, xlr, xld";
  for (const auto& [modeKey, classes] : value.items()) {
    const std::optional<int> mode = ModeOfKey(modeKey);
    if (!mode) return words + " : mode inconnu « " + modeKey + " » (ar, ad, xlr ou xld)";
    if (!classes.is_object()) return words + " " + modeKey + " : un objet par classe de risque attendu";
    for (const auto& [classKey, values] : classes.items()) {
      const std::optional<int> k = LiabilityClassFromText(classKey);
      const std::string where = words + " " + modeKey + ", classe « " + classKey + " » : ";
      if (!k) return where + "la classe doit être un entier de 1 à " + std::to_string(kLargestLiabilityClass);
      Penetrance p;
      if (*mode < 2) {
        const auto female = Probabilities<3>(values);
        if (!female) return where + "trois valeurs de 0 à 1 attendues";
        p.female = *female;
      } else {
        // Exactly two entries with both names present leaves no room for a third key. The presence
        // test also has to come before the lookups below, since operator[] on a const object
        // requires the key to exist.
        if (!values.is_object() || values.size() != 2 || !values.contains("female") || !values.contains("male")) {
          return where + "un objet {\"female\": [F0, F1, F2], \"male\": [M0, M1]} attendu";
        }
        const auto female = Probabilities<3>(values["female"]);
        const auto male = Probabilities<2>(values["male"]);
        if (!female || !male) return where + "des valeurs de 0 à 1 attendues, trois pour les femmes et deux pour les hommes";
        p.female = *female;
        p.male = *male;
      }
      target[static_cast<std::size_t>(*mode)][*k] = p;
    }
  }
  return std::nullopt;
}

// Changes only what the file gives, so `model` must arrive holding its defaults. Keys of a later
// version fall through to the unknown-key refusal: "fitness" in a version 1 file is refused, not
// ignored.
std::optional<std::string> ReadModel(const ReadJson& json, int version, Model& model) {
  if (!json.is_object()) return "« model » doit être un objet";
  for (const auto& [key, value] : json.items()) {
    if (version >= 2 && key == "mutationRate") {
      if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() < 1.0)) {
        return "« mutationRate » doit être un nombre de 0 à 1 (exclu)";
      }
      model.mutationRate = value.get<double>();
    } else if (version >= 2 && key == "fitness") {
      // null says the same as leaving the key out: the model keeps the fitness it came with.
      if (value.is_null()) continue;
      if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() < 1.0)) {
        return "« fitness » doit être un nombre de 0 à 1 (exclu) ou null";
      }
      model.fitness = value.get<double>();
    } else if (key == "alleleFrequency") {
      // Unlike the two rates above, 0 is refused as well as 1, so the disease allele and the
      // normal one both exist in the population.
      if (!value.is_number() || !(value.get<double>() > 0.0 && value.get<double>() < 1.0)) {
        return "« alleleFrequency » doit être un nombre strictement entre 0 et 1";
      }
      model.alleleFrequency = value.get<double>();
    } else if (key == "penetrance") {
      // Read into a separate table first, because what happens to the defaults depends on whether
      // any class was given at all.
      std::array<std::map<int, Penetrance>, kFamilyModes> given{};
      if (auto error = ReadPenetrance(value, "penetrance", "pénétrance", given)) return error;
      // A model that gives penetrances defines only the modes it gives them
      // for (class 1 keeping its default there unless given); a model that
      // gives none keeps the defaults of every mode.
      const bool any = std::any_of(given.begin(), given.end(), [](const auto& classes) { return !classes.empty(); });
      for (std::size_t m = 0; any && m < given.size(); ++m) {
        // With only {"ar": {"2": [...]}} given, ar gains class 2 beside its defaults, and ad, xlr
        // and xld are emptied. With {"ar": {}} nothing was given, `any` is false and every default
        // stays.
        if (given[m].empty()) {
          model.penetrance[m].clear();
        } else {
          for (const auto& [k, p] : given[m]) model.penetrance[m][k] = p;
        }
      }
    } else if (version >= 2 && key == "lifetimePenetrance") {
      if (auto error = ReadPenetrance(value, "lifetimePenetrance", "pénétrance à vie", model.lifetime)) return error;
    } else {
      return "clé inconnue dans « model » : « " + key + " »";
    }
  }
  return std::nullopt;
}

// null is accepted and leaves `out` unset, which is how a founder's parents are read. The limit is
// on bytes of UTF-8, so accented letters count for more than one.
std::optional<std::string> ReadIdentifier(const ReadJson& v, const char* key, std::optional<std::string>& out) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > kLongestIdentifier) {
    return std::string("« ") + key + " » doit être un identifiant (texte non vide de " +
           std::to_string(kLongestIdentifier) + " octets au plus) ou null";
  }
  out = v.get<std::string>();
  return std::nullopt;
}

// Fills `p` except for its links: father, mother and partner are kept as names in `links`, since
// the person named may stand later in the file and has no index yet.
std::optional<std::string> ReadPerson(const ReadJson& json, int version, FamilyPerson& p, NamedLinks& links) {
  if (!json.is_object()) return "chaque personne doit être un objet";
  if (!json.contains("id")) return "« id » manque";
  if (!json.contains("sex")) return "« sex » manque";
  for (const auto& [key, v] : json.items()) {
    if (key == "id") {
      std::optional<std::string> id;
      // ReadIdentifier accepts null without setting `id`, so without this test the dereference
      // below would read an empty optional.
      if (v.is_null()) return "« id » ne peut pas être null";
      if (auto e = ReadIdentifier(v, "id", id)) return e;
      p.id = *id;
    } else if (key == "sex") {
      const std::string s = v.is_string() ? v.get<std::string>() : "";
      if (s == "male") p.sex = Sex::Male;
      else if (s == "female") p.sex = Sex::Female;
      else if (s == "unknown") p.sex = Sex::Unknown;
      else return "« sex » doit être \"male\", \"female\" ou \"unknown\"";
    } else if (key == "phenotype") {
      const std::string s = v.is_string() ? v.get<std::string>() : "";
      if (s == "normal") p.phenotype = Phenotype::Normal;
      else if (s == "affected") p.phenotype = Phenotype::Affected;
      else if (s == "unknown") p.phenotype = Phenotype::Unknown;
      else return "« phenotype » doit être \"normal\", \"affected\" ou \"unknown\"";
    } else if (key == "father") {
      if (auto e = ReadIdentifier(v, "father", links.father)) return e;
    } else if (key == "mother") {
      if (auto e = ReadIdentifier(v, "mother", links.mother)) return e;
    } else if (key == "partner") {
      if (auto e = ReadIdentifier(v, "partner", links.partner)) return e;
    } else if (key == "liabilityClass") {
      // The range is tested on 64 bits before the value is narrowed to int. An unsigned value too
      // large for int64 turns negative and fails the lower bound.
      if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > kLargestLiabilityClass) {
        return "« liabilityClass » doit être un entier de 1 à " + std::to_string(kLargestLiabilityClass);
      }
      p.liabilityClass = v.get<int>();
    } else if (key == "prior") {
      // Four entries here, and each of the four modes found in the loop below, together exclude
      // any other key.
      if (!v.is_object() || v.size() != kFamilyModes) {
        return "« prior » doit donner trois probabilités pour chacun des modes ar, ad, xlr et xld";
      }
      std::array<GenotypeWeights, kFamilyModes> prior{};
      for (int m = 0; m < kFamilyModes; ++m) {
        const auto weights = v.contains(ModeKey(m)) ? Probabilities<3>(v[ModeKey(m)]) : std::nullopt;
        if (!weights) return std::string("« prior » : trois probabilités de 0 à 1 attendues pour ") + ModeKey(m);
        const double sum = (*weights)[0] + (*weights)[1] + (*weights)[2];
        // Decimal fractions rarely add up to exactly 1 in binary, hence the tolerance: 0.81, 0.18
        // and 0.01 pass, 0.81, 0.18 and 0.02 do not. The weights are stored as given, without
        // rescaling.
        if (std::abs(sum - 1.0) > 1e-9) return std::string("« prior » : les probabilités de ") + ModeKey(m) + " doivent faire 1";
        prior[static_cast<std::size_t>(m)] = *weights;
      }
      p.prior = prior;
    } else if (key == "tests") {
      if (!v.is_array()) return "« tests » doit être une liste";
      if (v.size() > 100) return "« tests » : 100 résultats au plus";
      for (const ReadJson& t : v) {
        const char* shape = "chaque test doit être {\"result\": \"positive\" ou \"negative\", \"sensitivity\": s, "
                            "\"specificity\": s} avec s de 0 à 1";
        if (!t.is_object() || !t.contains("result")) return shape;
        // Only "result" is required; a sensitivity or specificity left out stays at 1.0, a test
        // without error of that kind.
        TestResult test;
        for (const auto& [tk, tv] : t.items()) {
          if (tk == "result" && tv == "positive") test.positive = true;
          else if (tk == "result" && tv == "negative") test.positive = false;
          else if (tk == "sensitivity" && IsProbability(tv)) test.sensitivity = tv.get<double>();
          else if (tk == "specificity" && IsProbability(tv)) test.specificity = tv.get<double>();
          else return shape;
        }
        p.tests.push_back(test);
      }
    } else if (key == "genotype") {
      if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 2) {
        return "« genotype » doit être 0, 1 ou 2 (copies de l'allèle)";
      }
      p.knownGenotype = v.get<int>();
    } else if (version >= 3 && key == "adopted") {
      // These keys exist from version 3 on. In an older file the version test fails and they end
      // in the unknown-key refusal, so a new key needs both its version test here and its
      // condition in FamilyFormatVersion.
      if (v == "in") p.adopted = Adoption::In;
      else if (v == "out") p.adopted = Adoption::Out;
      else return "« adopted » doit être \"in\" ou \"out\"";
    } else if (version >= 3 && key == "birth") {
      if (v == "born") p.birth = Birth::Born;
      else if (v == "pregnancy") p.birth = Birth::Pregnancy;
      else if (v == "stillbirth") p.birth = Birth::Stillbirth;
      else if (v == "miscarriage") p.birth = Birth::Miscarriage;
      else return "« birth » doit être \"born\", \"pregnancy\", \"stillbirth\" ou \"miscarriage\"";
    } else if (version >= 3 && (key == "age" || key == "year")) {
      // Age 0 is a valid age, while years start at 1.
      const std::int64_t low = key == "age" ? 0 : 1;
      const std::int64_t high = key == "age" ? 150 : 9999;
      if (!v.is_number_integer() || v.get<std::int64_t>() < low || v.get<std::int64_t>() > high) {
        return "« " + key + " » doit être un entier de " + std::to_string(low) + " à " + std::to_string(high);
      }
      (key == "age" ? p.age : p.year) = v.get<int>();
    } else if (version >= 3 && key == "count") {
      // 1 is refused because a single person is written without the key, and 0 because an unknown
      // number is written "n".
      if (v == "n") {
        p.count = kUnknownCount;
      } else if (v.is_number_integer() && v.get<std::int64_t>() >= 2 && v.get<std::int64_t>() <= 999) {
        p.count = v.get<int>();
      } else {
        return "« count » doit être un entier de 2 à 999 ou \"n\"";
      }
    } else if (key == "proband" || key == "deceased" || key == "hypothetical") {
      if (!v.is_boolean()) return "« " + key + " » doit être true ou false";
      (key == "proband" ? p.proband : key == "deceased" ? p.deceased : p.hypothetical) = v.get<bool>();
    } else {
      return "clé inconnue « " + key + " »";
    }
  }
  // A man has one X: no two copies under the X-linked modes.
  if (p.prior && p.sex == Sex::Male) {
    // Done after the loop because it needs both keys: ReadJson goes through keys in alphabetical
    // order, so "prior" is read before "sex". Modes 2 and 3 are the X-linked ones. The test is for
    // exactly 0, without tolerance.
    for (int m = 2; m < kFamilyModes; ++m) {
      if ((*p.prior)[static_cast<std::size_t>(m)][2] != 0.0) {
        return std::string("« prior » : un homme n'a pas deux copies en ") + ModeKey(m) + " (troisième valeur 0)";
      }
    }
  }
  return std::nullopt;
}

// A twin group as the file names it.
struct NamedTwins {
  std::vector<std::string> members;
  Zygosity zygosity = Zygosity::Unknown;
};

// Checks shape only and keeps members by name; ReadFamilyJson looks them up once all persons are
// read.
std::optional<std::string> ReadTwins(const ReadJson& json, std::vector<NamedTwins>& twins) {
  const char* shape =
      "une liste de {\"members\": [identifiants], \"zygosity\": \"monozygotic\", \"dizygotic\" ou \"unknown\"} "
      "est attendue";
  if (!json.is_array()) return shape;
  if (json.size() > kMostPersons) return "plus de groupes de jumeaux que de personnes possibles";
  for (const ReadJson& g : json) {
    if (!g.is_object() || !g.contains("members") || !g.contains("zygosity")) return shape;
    NamedTwins named;
    for (const auto& [key, v] : g.items()) {
      if (key == "members") {
        if (!v.is_array() || v.size() > kMostPersons) return shape;
        for (const ReadJson& id : v) {
          if (!id.is_string() || id.get<std::string>().empty() || id.get<std::string>().size() > kLongestIdentifier) {
            return shape;
          }
          named.members.push_back(id.get<std::string>());
        }
      } else if (key == "zygosity") {
        if (v == "monozygotic") named.zygosity = Zygosity::Monozygotic;
        else if (v == "dizygotic") named.zygosity = Zygosity::Dizygotic;
        else if (v == "unknown") named.zygosity = Zygosity::Unknown;
        else return shape;
      } else {
        return "clé inconnue « " + key + " »";
      }
    }
    twins.push_back(std::move(named));
  }
  return std::nullopt;
}

// Stops at the top level's "format" value.
class FormatFinder : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Stays empty when the top level has no "format" with a text value before parsing stops.
  std::string format;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool string(string_t& value) override {
    // Returning false ends the parse, so the rest of a long file is not read. At depth 1 the
    // string belongs to the outermost object; in {"a": {"format": "x"}, "format": "y"} the first
    // is at depth 2 and "y" is found.
    if (depth_ == 1 && formatNext_) {
      format = value;
      return false;
    }
    return Value();
  }
  bool start_object(std::size_t) override {
    // An object as the value of "format" uses up the pending key, so no later string is taken for
    // it.
    formatNext_ = false;
    ++depth_;
    return true;
  }
  bool end_object() override {
    --depth_;
    // Stops when the outermost object closes.
    return depth_ > 0;
  }
  bool start_array(std::size_t) override {
    formatNext_ = false;
    ++depth_;
    // Depth 1 here means the text itself is an array, which has no top-level keys, so the parse
    // stops at once.
    return depth_ > 0 && depth_ != 1;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool key(string_t& value) override {
    // Set again at each key, so it holds only for the value that directly follows.
    formatNext_ = depth_ == 1 && value == "format";
    return true;
  }
  // Malformed text ends the search quietly instead of throwing.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Value() {
    formatNext_ = false;
    // At depth 0 the whole text is a single value with no keys to look for, so the parse stops.
    return depth_ > 0;
  }
  int depth_ = 0;
  bool formatNext_ = false;
};

}  // namespace

// Keys that need version 2 (mutationRate, fitness, lifetimePenetrance) are written only when set,
// under the same conditions as in ModelFormatVersion; the two must change together.
Json ModelToJson(const Model& model) {
  Json penetrance;
  for (int m = 0; m < kFamilyModes; ++m) {
    Json classes = Json::object();
    for (const auto& [k, p] : model.penetrance[static_cast<std::size_t>(m)]) {
      classes[std::to_string(k)] = PenetranceToJson(m, p);
    }
    // A mode without classes is written as {} rather than left out. ReadModel takes it as
    // undefined as long as another mode has a class.
    penetrance[ModeKey(m)] = std::move(classes);
  }
  Json json{{"alleleFrequency", model.alleleFrequency}};
  if (model.mutationRate != 0.0) json["mutationRate"] = model.mutationRate;
  if (model.fitness) json["fitness"] = *model.fitness;
  json["penetrance"] = std::move(penetrance);
  if (std::any_of(model.lifetime.begin(), model.lifetime.end(), [](const auto& m) { return !m.empty(); })) {
    Json lifetime;
    for (int m = 0; m < kFamilyModes; ++m) {
      Json classes = Json::object();
      for (const auto& [k, p] : model.lifetime[static_cast<std::size_t>(m)]) {
        classes[std::to_string(k)] = PenetranceToJson(m, p);
      }
      lifetime[ModeKey(m)] = std::move(classes);
    }
    json["lifetimePenetrance"] = std::move(lifetime);
  }
  return json;
}

int ModelFormatVersion(const Model& model) {
  const bool lifetime =
      std::any_of(model.lifetime.begin(), model.lifetime.end(), [](const auto& m) { return !m.empty(); });
  return model.mutationRate != 0.0 || model.fitness || lifetime ? 2 : 1;
}

// Gives the lowest version able to carry the family, so older readers still accept plain ones. One
// age, even 0, or one twin group makes it 3; otherwise the model decides between 1 and 2.
int FamilyFormatVersion(const Family& family, const Model& model) {
  const bool adopted = std::any_of(family.persons.begin(), family.persons.end(), [](const FamilyPerson& p) {
    return p.adopted != Adoption::None || p.birth != Birth::Born || p.age || p.year || p.count != 1;
  });
  return adopted || !family.twins.empty() ? 3 : ModelFormatVersion(model);
}

Json FamilyToJson(const Family& family, const Model& model) {
  Json json;
  // Json keeps the order of insertion, so the format and version come first in the text, where
  // JsonFormatOf finds them after a few tokens.
  json["format"] = kFamilyFormat;
  json["version"] = FamilyFormatVersion(family, model);
  json["family"] = family.name;
  json["model"] = ModelToJson(model);
  Json persons = Json::array();
  for (const FamilyPerson& p : family.persons) persons.push_back(PersonToJson(family, p));
  json["persons"] = std::move(persons);
  if (!family.twins.empty()) {
    Json twins = Json::array();
    for (const TwinGroup& group : family.twins) {
      Json members = Json::array();
      for (const std::int32_t m : group.members) members.push_back(family.persons[static_cast<std::size_t>(m)].id);
      twins.push_back(Json{{"members", std::move(members)}, {"zygosity", ZygosityKey(group.zygosity)}});
    }
    json["twins"] = std::move(twins);
  }
  return json;
}

std::string FamilyJsonText(const Family& family, const Model& model) {
  // Indented by two, with accents left as UTF-8. An identifier with invalid UTF-8 gets replacement
  // characters; with the default handler dump would throw.
  return FamilyToJson(family, model).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Tells what a text claims to be without building its value or checking the rest. Text that is
// malformed before any "format" gives an empty result rather than an error.
std::string JsonFormatOf(std::string_view text) {
  FormatFinder finder;
  try {
    nlohmann::json::sax_parse(text, &finder);
  } catch (const std::exception&) {
  }
  return finder.format;
}

// Refusals go to two places: result.error with no family, up to the top-level keys, then
// read.error with the family still returned. Callers must test both.
FamilyFileRead ReadFamilyJson(std::string_view text) {
  FamilyFileRead result;
  // Must come before the parse, so that deeply nested text is turned away before any value is
  // built from it.
  if (!NestingWithinLimit(text, kMaxNesting)) {
    result.error = "le texte imbrique plus de " + std::to_string(kMaxNesting) + " niveaux : ce n'est pas une famille";
    return result;
  }
  ReadJson json;
  try {
    json = ReadJson::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts bytes from 1 and LineOfByte takes an offset from 0, hence the subtraction,
    // guarded at 0 so that it cannot wrap round.
    result.error = LineOfByte(text, e.byte > 0 ? e.byte - 1 : 0) + "JSON mal formé";
    return result;
  } catch (const std::exception&) {
    result.error = "JSON mal formé";
    return result;
  }
  if (!json.is_object()) {
    result.error = "un objet JSON est attendu";
    return result;
  }
  if (!json.contains("format") || json["format"] != kFamilyFormat) {
    result.error = "ce n'est pas une famille de Sylvane (« format » doit être \"sylvane-family\")";
    return result;
  }
  if (!json.contains("version") || !(json["version"] == 1 || json["version"] == 2 || json["version"] == 3)) {
    result.error = "version du format inconnue (1, 2 ou 3 attendue)";
    return result;
  }
  // Compared rather than converted: JSON numbers compare by value, so 2.0 passes the test above
  // and is version 2 here as well.
  const int version = json["version"] == 1 ? 1 : json["version"] == 2 ? 2 : 3;
  if (!json.contains("persons") || !json["persons"].is_array()) {
    result.error = "« persons » manque ou n'est pas une liste";
    return result;
  }
  if (json["persons"].size() > kMostPersons) {
    result.error = "plus de " + std::to_string(kMostPersons) + " personnes dans le fichier";
    return result;
  }
  FamilyRead read;
  Model model;
  std::vector<NamedTwins> twins;
  // The version must be known before this loop, since it decides which keys the model and the
  // twins may use.
  for (const auto& [key, value] : json.items()) {
    if (key == "format" || key == "version" || key == "persons") continue;
    if (key == "family") {
      if (!value.is_string()) {
        result.error = "« family » doit être un texte";
        return result;
      }
      read.family.name = value.get<std::string>();
    } else if (key == "model") {
      if (auto e = ReadModel(value, version, model)) {
        result.error = *e;
        return result;
      }
    } else if (version >= 3 && key == "twins") {
      if (auto e = ReadTwins(value, twins)) {
        result.error = "« twins » : " + *e;
        return result;
      }
    } else {
      result.error = "clé inconnue « " + key + " »";
      return result;
    }
  }
  // Only valid once the parse has succeeded, as PersonLines relies on well-formed brackets and
  // strings.
  const std::vector<int> lines = PersonLines(text);
  const ReadJson& persons = json["persons"];
  // Runs parallel to the persons: links[i] holds the names given by persons[i].
  std::vector<NamedLinks> links(persons.size());
  read.family.persons.resize(persons.size());
  for (std::size_t i = 0; i < persons.size(); ++i) {
    FamilyPerson& p = read.family.persons[i];
    p.line = i < lines.size() ? lines[i] : 0;
    // Reading stops at the first faulty person. The list already has its full size, so those after
    // it are returned as blank defaults.
    if (auto e = ReadPerson(persons[i], version, p, links[i])) {
      // The place in the list, counted from 1, is always given because the identifier may still be
      // empty: keys are read alphabetically, so a fault in "father" comes up before "id" is
      // stored.
      read.error = LinePrefix(p) + "personne n° " + std::to_string(i + 1) +
                   (p.id.empty() ? std::string() : " (" + QuotedId(p.id) + ")") + " : " + *e;
      break;
    }
  }
  // Twin groups are resolved before LinkAndCheck is called, so the family it receives already has
  // them.
  if (read.ok() && !twins.empty()) {
    const IdIndex index(read.family);
    for (const NamedTwins& named : twins) {
      TwinGroup group;
      group.zygosity = named.zygosity;
      for (const std::string& id : named.members) {
        const std::int32_t i = index.Find(id);
        if (i == kNoParent) {
          read.error = "« twins » : " + QuotedId(id) + " n'est pas dans la famille";
          break;
        }
        group.members.push_back(i);
      }
      // The break above leaves only the loop over members; this one leaves the loop over groups
      // before a partly filled group is added.
      if (!read.ok()) break;
      read.family.twins.push_back(std::move(group));
    }
  }
  if (read.ok()) {
    // The checks after this one use father and mother as indices, which are set only once the
    // links are resolved.
    if (auto fault = LinkAndCheck(read.family, links)) read.error = *fault;
  }
  if (read.ok()) {
    for (const FamilyPerson& p : read.family.persons) {
      // A person adopted in has parent links but counts as a founder in the calculation, so a
      // prior is allowed there.
      if (p.prior && p.father != kNoParent && p.adopted != Adoption::In) {
        read.error = LinePrefix(p) + QuotedId(p.id) + " a des parents : seul un fondateur a sa propre loi de génotype (« prior »)";
        break;
      }
    }
  }
  if (read.ok()) {
    // A child still to come has no phenotype observed and no children.
    const std::vector<FamilyPerson>& all = read.family.persons;
    for (const FamilyPerson& p : all) {
      if (p.hypothetical && p.phenotype != Phenotype::Unknown) {
        read.error = LinePrefix(p) + QuotedId(p.id) + " est un enfant à venir : son phénotype ne peut pas être observé";
        break;
      }
      // Looks from each child up to its parents, so one pass over the persons finds every future
      // child given as a parent. The message carries the parent's line and names the child at its
      // end.
      for (const std::int32_t parent : {p.father, p.mother}) {
        if (parent != kNoParent && all[static_cast<std::size_t>(parent)].hypothetical) {
          const FamilyPerson& future = all[static_cast<std::size_t>(parent)];
          read.error = LinePrefix(future) + QuotedId(future.id) + " est un enfant à venir : il ne peut pas avoir "
                       "d'enfant (" + QuotedId(p.id) + ")";
          break;
        }
      }
      if (!read.ok()) break;
    }
  }
  // Set even when the file has no "model" key, in which case it holds the defaults, and also when
  // the family is refused.
  read.model = model;
  result.families.push_back(std::move(read));
  return result;
}

}  // namespace sylvane::family
