/*
 * Turns the texts of --test, --genotype and --child-of into evidence on the persons of a family.
 * AddEvidenceOptions binds the options to string lists before the parse; ApplyEvidence later reads
 * those lists and changes the family in place, sharing one index from identifier to position.
 * Errors travel back as French text, and no value means success. EvidenceProblem and
 * EvidenceSummary work from the family alone, so they also cover evidence that did not come from
 * these options.
 */
#include "cli/evidence_options.h"

#include <unordered_map>

#include "cli/value_parsing.h"
#include "family/person_text.h"
#include "text/risk_text.h"

namespace sylvane {

namespace {

using family::Family;
using family::FamilyPerson;
using family::Sex;

// The persons of a family by identifier, kept up to date as children are
// added.
using PersonIndex = std::unordered_map<std::string, std::int32_t>;

// The positions stay valid because persons are only appended here, never moved or removed. If two
// persons share an identifier, emplace keeps the first one.
PersonIndex IndexPersons(const Family& family) {
  PersonIndex index;
  index.reserve(family.size());
  for (std::size_t i = 0; i < family.size(); ++i) index.emplace(family.persons[i].id, static_cast<std::int32_t>(i));
  return index;
}

// One sex-linked mode among several is enough, so a genotype must be possible in each of the modes
// asked for.
bool XLinked(std::span<const int> modes) {
  for (const int m : modes) {
    if (m == 2 || m == 3) return true;
  }
  return false;
}

using family::QuotedId;

std::string Quoted(std::string_view option, std::string_view value) {
  return std::string(option) + " " + QuotedId(value);
}

std::string NoSuchPerson(std::string_view option, std::string_view value, std::string_view id, const Family& family) {
  return Quoted(option, value) + " : pas de personne " + QuotedId(id) + " dans la famille " + QuotedId(family.name);
}

// "ID=VALUE" split at the last '=', since an identifier may hold one and a
// value never does.
bool SplitAssignment(std::string_view text, std::string_view& id, std::string_view& value) {
  const std::size_t equals = text.rfind('=');
  // An empty identifier is refused here, but an empty value passes and is left to the caller's own
  // parsing. With "a=b=1" the identifier is "a=b" and the value "1". Both results are views into
  // text and live no longer than it.
  if (equals == std::string_view::npos || equals == 0) return false;
  id = text.substr(0, equals);
  value = text.substr(equals + 1);
  return true;
}

std::optional<Sex> ParseSex(std::string_view word) {
  if (word == "male") return Sex::Male;
  if (word == "female") return Sex::Female;
  if (word == "unknown") return Sex::Unknown;
  return std::nullopt;
}

// The parents are kept in the order typed, not as father and mother; AddChild sorts them by sex.
// The identifiers are kept too, because the child's own name is built from them.
struct ChildRequest {
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::string firstId;
  std::string secondId;
  Sex sex = Sex::Unknown;
};

// "A,B[,SEX]": identifiers may hold commas, so every split that names two
// persons of the family (and a sex word for a third part) is tried; exactly
// one must fit.
std::optional<std::string> ParseChild(std::string_view text, const PersonIndex& index, const Family& family,
                                      ChildRequest& request) {
  int fits = 0;
  for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', comma + 1)) {
    const std::string a(text.substr(0, comma));
    std::string_view rest = text.substr(comma + 1);
    std::optional<Sex> sex = Sex::Unknown;
    // Counts a reading when both names are known, and stores only the first, since a second one
    // makes the whole text an error. It captures sex by reference, so it uses the value held when
    // it is called: unknown for the plain reading, the parsed word for the other.
    const auto lookup = [&](std::string_view b) {
      const auto ia = index.find(a);
      const auto ib = index.find(std::string(b));
      if (ia == index.end() || ib == index.end()) return false;
      if (++fits == 1) request = {ia->second, ib->second, a, std::string(b), *sex};
      return true;
    };
    lookup(rest);
    const std::size_t last = rest.rfind(',');
    // The assignment inside the condition sets sex before the second lookup, which runs only if
    // the word was a sex. For "A,B,male", the first comma gives a = "A" and rest = "B,male"; the
    // plain lookup fails, then "B" fits with male. The second comma gives "A,B" and "male", which
    // fits only if persons bear those names.
    if (last != std::string_view::npos && (sex = ParseSex(rest.substr(last + 1)))) lookup(rest.substr(0, last));
  }
  if (fits == 0) {
    // Named as read at the first comma, without a sex word at the end.
    const std::size_t comma = text.find(',');
    // Nothing fitted, so the rest of this block only chooses the most helpful message.
    if (comma == std::string_view::npos) {
      return Quoted("--child-of", text) + " : deux identifiants attendus, « A,B[,SEXE] »";
    }
    std::string_view a = text.substr(0, comma);
    std::string_view b = text.substr(comma + 1);
    const std::size_t last = b.rfind(',');
    if (last != std::string_view::npos) {
      if (ParseSex(b.substr(last + 1))) {
        b = b.substr(0, last);
      } else if (index.contains(std::string(a)) && index.contains(std::string(b.substr(0, last)))) {
        return Quoted("--child-of", text) + " : " + QuotedId(b.substr(last + 1)) +
               " n'est pas un sexe (male, female ou unknown)";
      }
    }
    // The first name is blamed if it is unknown, otherwise the second.
    return NoSuchPerson("--child-of", text, index.contains(std::string(a)) ? b : a, family);
  }
  if (fits > 1) {
    return Quoted("--child-of", text) + " : se lit de plusieurs façons ; les identifiants contiennent des virgules";
  }
  return std::nullopt;
}

std::optional<std::string> AddChild(std::string_view text, PersonIndex& index, Family& family) {
  ChildRequest request;
  if (auto error = ParseChild(text, index, family, request)) return error;
  std::int32_t father = request.first;
  std::int32_t mother = request.second;
  // Parents may be typed in either order. The swap is made only when the first is a woman; the
  // test below then refuses two parents of the same sex, a parent of unknown sex, and the same
  // person given twice.
  if (family.persons[static_cast<std::size_t>(father)].sex == Sex::Female) std::swap(father, mother);
  if (family.persons[static_cast<std::size_t>(father)].sex != Sex::Male ||
      family.persons[static_cast<std::size_t>(mother)].sex != Sex::Female) {
    return Quoted("--child-of", text) + " : les parents doivent être un homme et une femme de la famille";
  }
  FamilyPerson child;
  child.id = request.firstId + "+" + request.secondId;
  // The name follows the typed order, so asking for "A,B" twice is refused the second time, while
  // "B,A" gives the different name "B+A".
  if (index.contains(child.id)) {
    return Quoted("--child-of", text) + " : l'identifiant " + QuotedId(child.id) + " est déjà pris dans la famille " +
           QuotedId(family.name);
  }
  child.sex = request.sex;
  child.father = father;
  child.mother = mother;
  child.hypothetical = true;
  // The size before push_back is the position the child is about to take. Adding it to the index
  // lets later options name the child, even as a parent in another --child-of if its sex was
  // given.
  index.emplace(child.id, static_cast<std::int32_t>(family.size()));
  family.persons.push_back(std::move(child));
  return std::nullopt;
}

// "positive[:SENSITIVITY[:SPECIFICITY]]" or "negative[:...]".
std::optional<family::TestResult> ParseTest(std::string_view value) {
  family::TestResult test;
  const std::size_t colon = value.find(':');
  // Without a colon, substr(0, npos) gives the whole value, so "positive" alone is accepted and
  // keeps the default sensitivity and specificity. "positive:0.9" sets the sensitivity only; the
  // specificity cannot be given without it.
  const std::string_view word = value.substr(0, colon);
  if (word == "positive") {
    test.positive = true;
  } else if (word != "negative") {
    return std::nullopt;
  }
  if (colon == std::string_view::npos) return test;
  std::string_view rest = value.substr(colon + 1);
  const std::size_t second = rest.find(':');
  const std::optional<double> sensitivity = ParseReal(rest.substr(0, second), 0.0, 1.0);
  if (!sensitivity) return std::nullopt;
  test.sensitivity = *sensitivity;
  if (second == std::string_view::npos) return test;
  const std::optional<double> specificity = ParseReal(rest.substr(second + 1), 0.0, 1.0);
  if (!specificity) return std::nullopt;
  test.specificity = *specificity;
  return test;
}

std::optional<std::string> AddTest(std::string_view text, const PersonIndex& index, Family& family) {
  std::string_view id;
  std::string_view value;
  if (!SplitAssignment(text, id, value)) {
    return Quoted("--test", text) + " : « ID=positive[:SENSIBILITÉ[:SPÉCIFICITÉ]] » ou « ID=negative[:…] » attendu";
  }
  const auto person = index.find(std::string(id));
  if (person == index.end()) return NoSuchPerson("--test", text, id, family);
  const std::optional<family::TestResult> test = ParseTest(value);
  if (!test) {
    return Quoted("--test", text) +
           " : le résultat est positive ou negative, la sensibilité et la spécificité des nombres de 0 à 1";
  }
  // Results add up: a person named in several --test options keeps each of them, in the order
  // typed.
  family.persons[static_cast<std::size_t>(person->second)].tests.push_back(*test);
  return std::nullopt;
}

std::optional<std::string> AddGenotype(std::string_view text, const PersonIndex& index, std::span<const int> modes,
                                       Family& family) {
  std::string_view id;
  std::string_view value;
  if (!SplitAssignment(text, id, value)) return Quoted("--genotype", text) + " : « ID=G » attendu (G = 0, 1 ou 2)";
  const auto found = index.find(std::string(id));
  if (found == index.end()) return NoSuchPerson("--genotype", text, id, family);
  const std::optional<std::int64_t> copies = ParseWhole(value, 0, 2);
  if (!copies) return Quoted("--genotype", text) + " : le génotype est le nombre de copies, 0, 1 ou 2";
  FamilyPerson& person = family.persons[static_cast<std::size_t>(found->second)];
  // Repeating the same genotype is harmless, but a different one is refused, whether the first
  // came from an earlier option or was already in the family.
  if (person.knownGenotype && *person.knownGenotype != *copies) {
    return Quoted("--genotype", text) + " : la personne " + QuotedId(person.id) + " a déjà le génotype " +
           std::to_string(*person.knownGenotype);
  }
  // A man has a single X chromosome, so two copies are impossible in a sex-linked mode. A person
  // of unknown sex is not held to this.
  if (*copies == 2 && person.sex == Sex::Male && XLinked(modes)) {
    return Quoted("--genotype", text) +
           " : un homme porte 0 ou 1 copie dans les modes liés au sexe (choisir --mode ar ou ad)";
  }
  person.knownGenotype = static_cast<int>(*copies);
  return std::nullopt;
}

std::string TestText(const family::TestResult& test) {
  return std::string(test.positive ? "test positif" : "test négatif") + " (sensibilité " +
         FrenchSignificant(test.sensitivity) + ", spécificité " + FrenchSignificant(test.specificity) + ")";
}

}  // namespace

// The options object must outlive the parse, because CLI11 writes into its lists. With expected(1)
// each use of an option takes one value, so a following word is not swallowed, and TakeAll gathers
// the repeated uses instead of refusing them.
void AddEvidenceOptions(CLI::App& command, EvidenceOptions& options) {
  command
      .add_option("--test", options.tests,
                  "Le résultat d'un test qui détecte l'allèle de la maladie : ID=positive ou ID=negative, "
                  "suivi de :SENSIBILITÉ et :SPÉCIFICITÉ (1 par défaut) ; répétable")
      ->type_name("ID=positive|negative")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command
      .add_option("--genotype", options.genotypes,
                  "Le génotype connu d'une personne : ID=0, 1 ou 2 copies (0 ou 1 pour un homme dans les "
                  "modes liés au sexe) ; répétable")
      ->type_name("ID=G")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command
      .add_option("--child-of", options.children,
                  "Ajoute un enfant à venir d'un homme et d'une femme de la famille, nommé « A+B », de sexe "
                  "inconnu sauf SEXE (male, female) ; répétable")
      ->type_name("A,B[,SEXE]")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

std::optional<std::string> ApplyEvidence(const EvidenceOptions& options, std::span<const int> modes,
                                         Family& family) {
  // Children come first so that tests and genotypes can name them, as in "A+B=1". The first error
  // stops the work, and what earlier options added stays in the family, so after an error the
  // caller should not go on with it.
  PersonIndex index = IndexPersons(family);
  for (const std::string& text : options.children) {
    if (auto error = AddChild(text, index, family)) return error;
  }
  for (const std::string& text : options.tests) {
    if (auto error = AddTest(text, index, family)) return error;
  }
  for (const std::string& text : options.genotypes) {
    if (auto error = AddGenotype(text, index, modes, family)) return error;
  }
  return std::nullopt;
}

// Applies the same limits as the options to a person already built, and returns the first problem
// found.
std::optional<std::string> EvidenceProblem(const FamilyPerson& person, std::span<const int> modes) {
  if (person.knownGenotype) {
    if (*person.knownGenotype < 0 || *person.knownGenotype > 2) {
      return "la personne " + QuotedId(person.id) + " a un génotype connu hors de 0 à 2";
    }
    if (*person.knownGenotype == 2 && person.sex == Sex::Male && XLinked(modes)) {
      return "la personne " + QuotedId(person.id) + ", un homme, ne peut porter 2 copies dans les modes liés au sexe";
    }
  }
  for (const family::TestResult& test : person.tests) {
    // Written as two comparisons that must hold, so a NaN fails them and is reported as out of
    // range.
    const auto unit = [](double x) { return x >= 0.0 && x <= 1.0; };
    if (!unit(test.sensitivity) || !unit(test.specificity)) {
      return "la personne " + QuotedId(person.id) + " a un test de sensibilité ou de spécificité hors de 0 à 1";
    }
  }
  return std::nullopt;
}

std::string EvidenceSummary(const Family& family) {
  // A family file may carry evidence on thousands of persons: the line
  // names the first ones and counts the rest.
  constexpr int kNamed = 12;
  std::vector<std::string> items;
  int more = 0;
  // The limit counts items, not persons: someone with two tests and a genotype uses three places.
  // With 15 items, 12 are named and the line ends with "et 3 autres".
  const auto add = [&](std::string item) {
    if (static_cast<int>(items.size()) < kNamed) {
      items.push_back(std::move(item));
    } else {
      ++more;
    }
  };
  for (const FamilyPerson& person : family.persons) {
    if (person.hypothetical) add("enfant à venir " + person.id);
    for (const family::TestResult& test : person.tests) add(TestText(test) + " de " + person.id);
    if (person.knownGenotype) {
      add("génotype connu de " + person.id + " : " + std::to_string(*person.knownGenotype) +
          (*person.knownGenotype > 1 ? " copies" : " copie"));
    }
  }
  if (items.empty()) return "aucune autre que les phénotypes";
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? " ; " : "") + items[i];
  if (more > 0) text += " ; et " + std::to_string(more) + " autres";
  return text;
}

}  // namespace sylvane
