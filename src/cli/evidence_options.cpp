/*
 * Turns the texts of --test, --genotype and --child-of into counselling evidence and applies it to
 * a family. The persons' identifiers go into one index; the children are read first and add their
 * names to it, so the tests and genotypes read afterwards can name them. A reader returns nothing
 * on success or a French usage error, and the first error ends the reading. The family itself is
 * changed only in the last step, once all the options have read without error.
 */
#include "cli/evidence_options.h"

#include <unordered_set>

#include "cli/value_parsing.h"
#include "family/check.h"
#include "family/person_text.h"

namespace sylvane {

namespace {

using family::Family;
using family::FamilyPerson;
using family::Sex;

// The identifiers of a family's persons, and of the children the options
// add as they are read.
using PersonIndex = std::unordered_set<std::string>;

PersonIndex IndexPersons(const Family& family, std::size_t more) {
  PersonIndex index;
  index.reserve(family.size() + more);
  for (const FamilyPerson& person : family.persons) index.insert(person.id);
  return index;
}

using family::QuotedId;

std::string Quoted(std::string_view option, std::string_view value) {
  return std::string(option) + " " + QuotedId(value);
}

std::string NoSuchPerson(std::string_view option, std::string_view value, std::string_view id, const Family& family) {
  return counselling::NoSuchPerson(Quoted(option, value), id, family);
}

// "ID=VALUE" split at the last '=', since an identifier may hold one and a
// value never does.
bool SplitAssignment(std::string_view text, std::string_view& id, std::string_view& value) {
  // With "a=b=1" the identifier is "a=b" and the value "1". An empty identifier is refused here;
  // an empty value, as in "a=", passes and is left to the reader of the value.
  const std::size_t equals = text.rfind('=');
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

// "A,B[,SEX]": identifiers may hold commas, so every split that names two
// persons of the family (and a sex word for a third part) is tried; exactly
// one must fit.
std::optional<std::string> ParseChild(std::string_view text, const PersonIndex& index, const Family& family,
                                      counselling::FutureChild& request) {
  // Take "P1,P2,male" in a family of P1 and P2. The first comma gives a = "P1" and rest =
  // "P2,male", which names nobody whole but names P2 once its sex word is cut off; the second
  // gives a = "P1,P2", which nobody bears. That is one fit, a male child of P1 and P2.
  int fits = 0;
  for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', comma + 1)) {
    const std::string a(text.substr(0, comma));
    std::string_view rest = text.substr(comma + 1);
    std::optional<Sex> sex = Sex::Unknown;
    const auto lookup = [&](std::string_view b) {
      if (!index.contains(a) || !index.contains(std::string(b))) return false;
      // The first fit fills `request`; later ones just raise the count, which is what shows the
      // text to be ambiguous.
      if (++fits == 1) request = {a, std::string(b), *sex, Quoted("--child-of", text)};
      return true;
    };
    lookup(rest);
    const std::size_t last = rest.rfind(',');
    // The sex is set inside the condition, so `lookup` runs with a sex in hand or not at all and
    // can read *sex without a test of its own.
    if (last != std::string_view::npos && (sex = ParseSex(rest.substr(last + 1)))) lookup(rest.substr(0, last));
  }
  if (fits == 0) {
    // Named as read at the first comma, without a sex word at the end.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
      return Quoted("--child-of", text) + " : deux identifiants attendus, « A,B[,SEXE] »";
    }
    std::string_view a = text.substr(0, comma);
    std::string_view b = text.substr(comma + 1);
    const std::size_t last = b.rfind(',');
    if (last != std::string_view::npos) {
      // A sex word is set aside so that the message names the second person alone. Another word
      // after two known persons is itself blamed: "P1,P2,boy" is told that "boy" is not a sex, not
      // that "P2,boy" is unknown.
      if (ParseSex(b.substr(last + 1))) {
        b = b.substr(0, last);
      } else if (index.contains(std::string(a)) && index.contains(std::string(b.substr(0, last)))) {
        return Quoted("--child-of", text) + " : " + QuotedId(b.substr(last + 1)) +
               " n'est pas un sexe (male, female ou unknown)";
      }
    }
    return NoSuchPerson("--child-of", text, index.contains(std::string(a)) ? b : a, family);
  }
  // With persons "A", "B" and "B,male", the text "A,B,male" fits twice: a child of unknown sex of
  // A and "B,male", or a male child of A and B.
  if (fits > 1) {
    return Quoted("--child-of", text) + " : se lit de plusieurs façons ; les identifiants contiennent des virgules";
  }
  return std::nullopt;
}

std::optional<std::string> ReadChild(std::string_view text, PersonIndex& index, const Family& family,
                                     counselling::Evidence& evidence) {
  counselling::FutureChild child;
  // The index is searched as it stands now, so a child may have as parent the child of an earlier
  // --child-of but not of a later one.
  if (auto error = ParseChild(text, index, family, child)) return error;
  // The next children may name this one.
  index.insert(child.first + "+" + child.second);
  evidence.children.push_back(std::move(child));
  return std::nullopt;
}

// "positive[:SENSITIVITY[:SPECIFICITY]]" or "negative[:...]".
std::optional<family::TestResult> ParseTest(std::string_view value) {
  family::TestResult test;
  const std::size_t colon = value.find(':');
  // Without a colon, substr(0, npos) is the whole text. A negative word sets nothing: the result
  // keeps the defaults it was made with.
  const std::string_view word = value.substr(0, colon);
  if (word == "positive" || word == "positif") {
    test.positive = true;
  } else if (word != "negative" && word != "négatif" && word != "negatif") {
    return std::nullopt;
  }
  if (colon == std::string_view::npos) return test;
  std::string_view rest = value.substr(colon + 1);
  const std::size_t second = rest.find(':');
  // "positive:0,9:9/10" leaves rest = "0,9:9/10", whose colon at 3 parts sensitivity 0.9 from
  // specificity 0.9. A figure that is present must read as a number from 0 to 1; one left off
  // keeps its default.
  const std::optional<double> sensitivity = ParseFrenchReal(rest.substr(0, second), 0.0, 1.0);
  if (!sensitivity) return std::nullopt;
  test.sensitivity = *sensitivity;
  if (second == std::string_view::npos) return test;
  const std::optional<double> specificity = ParseFrenchReal(rest.substr(second + 1), 0.0, 1.0);
  if (!specificity) return std::nullopt;
  test.specificity = *specificity;
  return test;
}

std::optional<std::string> ReadTest(std::string_view text, const PersonIndex& index, const Family& family,
                                    counselling::Evidence& evidence) {
  std::string_view id;
  std::string_view value;
  if (!SplitAssignment(text, id, value)) {
    return Quoted("--test", text) + " : « ID=positive[:SENSIBILITÉ[:SPÉCIFICITÉ]] » ou « ID=negative[:…] » attendu";
  }
  if (!index.contains(std::string(id))) return NoSuchPerson("--test", text, id, family);
  const std::optional<family::TestResult> test = ParseTest(value);
  if (!test) {
    return Quoted("--test", text) +
           " : le résultat est positive ou negative, la sensibilité et la spécificité des nombres de 0 à 1";
  }
  evidence.tests.push_back({std::string(id), *test, Quoted("--test", text)});
  return std::nullopt;
}

std::optional<std::string> ReadGenotype(std::string_view text, const PersonIndex& index, const Family& family,
                                        counselling::Evidence& evidence) {
  std::string_view id;
  std::string_view value;
  if (!SplitAssignment(text, id, value)) return Quoted("--genotype", text) + " : « ID=G » attendu (G = 0, 1 ou 2)";
  if (!index.contains(std::string(id))) return NoSuchPerson("--genotype", text, id, family);
  // Checks the range alone. Whether two copies suit a man depends on the modes computed, which
  // this function is not given.
  const std::optional<std::int64_t> copies = ParseWhole(value, 0, 2);
  if (!copies) return Quoted("--genotype", text) + " : le génotype est le nombre de copies, 0, 1 ou 2";
  evidence.genotypes.push_back({std::string(id), static_cast<int>(*copies), Quoted("--genotype", text)});
  return std::nullopt;
}

}  // namespace

// TakeAll keeps every occurrence of an option; with one value expected and the parser's default
// policy, a second --test would be a parse error. The parser fills `options` later, while parsing,
// so it must outlive this call.
void AddEvidenceOptions(CLI::App& command, EvidenceOptions& options) {
  command
      .add_option("--test", options.tests,
                  "Le résultat d'un test qui détecte l'allèle de la maladie : ID=positive ou ID=negative (ou "
                  "positif, négatif), suivi de :SENSIBILITÉ et :SPÉCIFICITÉ (1 par défaut ; « 0,9 » ou « 9/10 ») ; "
                  "répétable")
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

std::optional<std::string> EvidenceFromOptions(const EvidenceOptions& options, const Family& family,
                                               counselling::Evidence& evidence) {
  PersonIndex index = IndexPersons(family, options.children.size());
  evidence.autosomalAdvice = " (choisir --mode ar ou ad)";
  for (const std::string& text : options.children) {
    if (auto error = ReadChild(text, index, family, evidence)) return error;
  }
  for (const std::string& text : options.tests) {
    if (auto error = ReadTest(text, index, family, evidence)) return error;
  }
  for (const std::string& text : options.genotypes) {
    if (auto error = ReadGenotype(text, index, family, evidence)) return error;
  }
  return std::nullopt;
}

void DeferChecksToChildren(const EvidenceOptions& options, const Family& family, std::string& error) {
  if (options.children.empty() || error.empty()) return;
  const std::optional<std::string> checked = family::CheckFamily(family);
  // Comparing the texts is what tells a refusal of the family checks from an error in reading the
  // file; when they differ, the error stays.
  if (checked && *checked == error) error.clear();
}

std::optional<std::string> ApplyEvidence(const EvidenceOptions& options, std::span<const int> modes,
                                         Family& family) {
  counselling::Evidence evidence;
  if (auto error = EvidenceFromOptions(options, family, evidence)) return error;
  return counselling::ApplyEvidence(evidence, modes, family);
}

}  // namespace sylvane
