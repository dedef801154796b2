/*
 * Puts future children, tests and known genotypes into a family in place, checks evidence a person
 * already carries, and sums it all up in one French line. ApplyEvidence builds an index from
 * identifier to position, which AddChild extends as it appends persons and which the test and
 * genotype steps then only read. Each step returns nothing on success or a message, and the first
 * message ends the run, leaving the earlier changes in the family.
 */
#include "counselling/evidence.h"

#include <cstdint>
#include <unordered_map>

#include "family/person_text.h"
#include "text/risk_text.h"

namespace sylvane::counselling {

namespace {

using family::Family;
using family::FamilyPerson;
using family::QuotedId;
using family::Sex;

// The persons of a family by identifier, kept up to date as children are
// added.
using PersonIndex = std::unordered_map<std::string, std::int32_t>;

// One X-linked mode in the list is enough: when modes 0, 1, 2 and 3 are computed together, the
// limit on men holds for the whole question.
bool XLinked(std::span<const int> modes) {
  for (const int m : modes) {
    if (m == 2 || m == 3) return true;
  }
  return false;
}

std::optional<std::string> AddChild(const FutureChild& request, PersonIndex& index, Family& family) {
  const auto first = index.find(request.first);
  if (first == index.end()) return NoSuchPerson(request.label, request.first, family);
  const auto second = index.find(request.second);
  if (second == index.end()) return NoSuchPerson(request.label, request.second, family);
  std::int32_t father = first->second;
  std::int32_t mother = second->second;
  // A woman named first is swapped into the mother's place. The test that follows must still pass:
  // the same person named twice, or a parent of unknown sex, is refused there.
  if (family.persons[static_cast<std::size_t>(father)].sex == Sex::Female) std::swap(father, mother);
  if (family.persons[static_cast<std::size_t>(father)].sex != Sex::Male ||
      family.persons[static_cast<std::size_t>(mother)].sex != Sex::Female) {
    return request.label + " : les parents doivent être un homme et une femme de la famille";
  }
  FamilyPerson child;
  child.id = request.first + "+" + request.second;
  // The identifier keeps the order of the names, so A+B asked for twice is refused, while A+B and
  // then B+A gives two children of the same couple.
  if (index.contains(child.id)) {
    return request.label + " : l'identifiant " + QuotedId(child.id) + " est déjà pris dans la famille " +
           QuotedId(family.name);
  }
  child.sex = request.sex;
  child.father = father;
  child.mother = mother;
  child.hypothetical = true;
  // The size before the append is the position the child will take: 5 in a family of 5 persons.
  // The entry is made before the child is moved into the vector, since the move may empty its
  // identifier.
  index.emplace(child.id, static_cast<std::int32_t>(family.size()));
  family.persons.push_back(std::move(child));
  return std::nullopt;
}

std::optional<std::string> AddTest(const TestEvidence& test, const PersonIndex& index, Family& family) {
  const auto person = index.find(test.id);
  if (person == index.end()) return NoSuchPerson(test.label, test.id, family);
  // A NaN fails both comparisons, so it is refused like a number out of range.
  const auto unit = [](double x) { return x >= 0.0 && x <= 1.0; };
  if (!unit(test.test.sensitivity) || !unit(test.test.specificity)) {
    return test.label + " : la sensibilité et la spécificité sont des nombres de 0 à 1";
  }
  // Tests accumulate: a second one on the same person joins the first and does not replace it.
  family.persons[static_cast<std::size_t>(person->second)].tests.push_back(test.test);
  return std::nullopt;
}

std::optional<std::string> AddGenotype(const GenotypeEvidence& genotype, const PersonIndex& index,
                                       std::span<const int> modes, std::string_view advice, Family& family) {
  const auto found = index.find(genotype.id);
  if (found == index.end()) return NoSuchPerson(genotype.label, genotype.id, family);
  if (genotype.copies < 0 || genotype.copies > 2) {
    return genotype.label + " : le génotype est le nombre de copies, 0, 1 ou 2";
  }
  FamilyPerson& person = family.persons[static_cast<std::size_t>(found->second)];
  // Giving again the number already known is accepted; only a different one is refused.
  if (person.knownGenotype && *person.knownGenotype != genotype.copies) {
    return genotype.label + " : la personne " + QuotedId(person.id) + " a déjà le génotype " +
           std::to_string(*person.knownGenotype);
  }
  // The limit applies only to a person recorded as male: two copies for a person of unknown sex
  // pass here.
  if (genotype.copies == 2 && person.sex == Sex::Male && XLinked(modes)) {
    return genotype.label + " : un homme porte 0 ou 1 copie dans les modes liés au sexe" + std::string(advice);
  }
  person.knownGenotype = genotype.copies;
  return std::nullopt;
}

std::string TestText(const family::TestResult& test) {
  return std::string(test.positive ? "test positif" : "test négatif") + " (sensibilité " +
         FrenchSignificant(test.sensitivity) + ", spécificité " + FrenchSignificant(test.specificity) + ")";
}

}  // namespace

std::string NoSuchPerson(std::string_view label, std::string_view id, const Family& family) {
  return std::string(label) + " : pas de personne " + QuotedId(id) + " dans la famille " + QuotedId(family.name);
}

std::optional<std::string> ApplyEvidence(const Evidence& evidence, std::span<const int> modes, Family& family) {
  PersonIndex index;
  index.reserve(family.size() + evidence.children.size());
  // If an identifier occurs twice, emplace keeps the first position, so evidence naming it goes to
  // the earlier person.
  for (std::size_t i = 0; i < family.size(); ++i) index.emplace(family.persons[i].id, static_cast<std::int32_t>(i));
  for (const FutureChild& child : evidence.children) {
    if (auto error = AddChild(child, index, family)) return error;
  }
  for (const TestEvidence& test : evidence.tests) {
    if (auto error = AddTest(test, index, family)) return error;
  }
  for (const GenotypeEvidence& genotype : evidence.genotypes) {
    if (auto error = AddGenotype(genotype, index, modes, evidence.autosomalAdvice, family)) return error;
  }
  return std::nullopt;
}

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
  const auto add = [&](std::string item) {
    // The limit counts items, not persons, and one person may give several. With 14 items, 12 are
    // written out and the line ends in " ; et 2 autres".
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
      // French keeps the singular for 0 as for 1, hence "0 copie" but "2 copies".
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

}  // namespace sylvane::counselling
