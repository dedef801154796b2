#include "family/check.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "family/person_text.h"

namespace sylvane::family {

namespace {

using Index = std::int32_t;

bool IsPerson(const Family& family, Index i) { return i >= 0 && static_cast<std::size_t>(i) < family.size(); }

std::optional<std::string> DuplicateIdentifier(const Family& family, const IdIndex& index) {
  const Index twice = index.FirstDuplicate();
  if (twice == kNoParent) return std::nullopt;
  const FamilyPerson& p = family.persons[static_cast<std::size_t>(twice)];
  const FamilyPerson& first = family.persons[static_cast<std::size_t>(index.Find(p.id))];
  return LinePrefix(p) + "l'identifiant " + QuotedId(p.id) + " est déjà celui " +
         (first.line > 0 ? "de la ligne " + std::to_string(first.line) : std::string("d'une autre personne"));
}

// Once this passes, a person has two distinct parents inside the family or none at all, so later
// checks test the father alone to recognise a founder.
std::optional<std::string> BadParentLinks(const Family& family) {
  for (std::size_t i = 0; i < family.size(); ++i) {
    const FamilyPerson& p = family.persons[i];
    const bool noFather = p.father == kNoParent;
    const bool noMother = p.mother == kNoParent;
    if (noFather && noMother) continue;
    if (noFather || noMother) {
      return LinePrefix(p) + "il manque " + (noFather ? "le père" : "la mère") + " de " + QuotedId(p.id) +
             " : il faut les deux parents ou aucun";
    }
    if (!IsPerson(family, p.father)) return LinePrefix(p) + "le père de " + QuotedId(p.id) + " n'est pas dans la famille";
    if (!IsPerson(family, p.mother)) return LinePrefix(p) + "la mère de " + QuotedId(p.id) + " n'est pas dans la famille";
    if (p.father == p.mother) {
      return LinePrefix(p) + "le père et la mère de " + QuotedId(p.id) + " sont la même personne";
    }
  }
  return std::nullopt;
}

// A father must be a man and a mother a woman: transmission on the X
// depends on it, and a person of unknown sex has no children. The message
// names the parent's line, where its sex is written.
std::optional<std::string> ParentsOfWrongSex(const Family& family) {
  for (const FamilyPerson& child : family.persons) {
    if (child.father == kNoParent) continue;
    const FamilyPerson& father = family.persons[static_cast<std::size_t>(child.father)];
    const FamilyPerson& mother = family.persons[static_cast<std::size_t>(child.mother)];
    const std::string childText = " de " + PersonWithLine(child);
    if (father.sex != Sex::Male) {
      return LinePrefix(father) + QuotedId(father.id) + ", père" + childText + ", " +
             (father.sex == Sex::Female ? "est une femme"
                                        : "est de sexe inconnu : une personne de sexe inconnu n'a pas d'enfants");
    }
    if (mother.sex != Sex::Female) {
      return LinePrefix(mother) + QuotedId(mother.id) + ", mère" + childText + ", " +
             (mother.sex == Sex::Male ? "est un homme"
                                      : "est de sexe inconnu : une personne de sexe inconnu n'a pas d'enfants");
    }
  }
  return std::nullopt;
}

// A partner link may be one-way: nothing here requires the partner to name this person in return.
std::optional<std::string> BadPartners(const Family& family) {
  for (std::size_t i = 0; i < family.size(); ++i) {
    const FamilyPerson& p = family.persons[i];
    if (p.partner == kNoParent) continue;
    if (!IsPerson(family, p.partner)) return LinePrefix(p) + "le conjoint de " + QuotedId(p.id) + " n'est pas dans la famille";
    if (static_cast<std::size_t>(p.partner) == i) return LinePrefix(p) + QuotedId(p.id) + " est son propre conjoint";
  }
  return std::nullopt;
}

// Descent in a circle, found by a topological order (each person once its
// two parents are placed). Whoever is left has a parent left, so walking up
// through parents that are left must come back to a person already seen:
// that person is its own ancestor.
std::optional<std::string> OwnAncestor(const Family& family) {
  const std::size_t n = family.size();
  std::vector<std::uint8_t> waiting(n, 0);  // parents not placed yet
  // Each person's children, all in one array: children[first[i] ..
  // first[i + 1]) are those of person i.
  std::vector<Index> first(n + 1, 0);
  for (const FamilyPerson& p : family.persons) {
    if (p.father == kNoParent) continue;
    ++first[static_cast<std::size_t>(p.father) + 1];
    ++first[static_cast<std::size_t>(p.mother) + 1];
  }
  for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
  std::vector<Index> children(static_cast<std::size_t>(first[n]));
  std::vector<Index> next(first.begin(), first.end() - 1);
  std::vector<Index> ready;
  for (std::size_t i = 0; i < n; ++i) {
    const FamilyPerson& p = family.persons[i];
    if (p.father == kNoParent) {
      ready.push_back(static_cast<Index>(i));
      continue;
    }
    waiting[i] = 2;
    children[static_cast<std::size_t>(next[static_cast<std::size_t>(p.father)]++)] = static_cast<Index>(i);
    children[static_cast<std::size_t>(next[static_cast<std::size_t>(p.mother)]++)] = static_cast<Index>(i);
  }
  std::size_t placed = 0;
  while (!ready.empty()) {
    const Index i = ready.back();
    ready.pop_back();
    ++placed;
    for (Index k = first[static_cast<std::size_t>(i)]; k < first[static_cast<std::size_t>(i) + 1]; ++k) {
      const Index c = children[static_cast<std::size_t>(k)];
      if (--waiting[static_cast<std::size_t>(c)] == 0) ready.push_back(c);
    }
  }
  if (placed == n) return std::nullopt;
  std::size_t start = 0;
  while (waiting[start] == 0) ++start;
  std::vector<bool> seen(n, false);
  std::size_t at = start;
  while (!seen[at]) {
    seen[at] = true;
    const FamilyPerson& p = family.persons[at];
    at = static_cast<std::size_t>(waiting[static_cast<std::size_t>(p.father)] != 0 ? p.father : p.mother);
  }
  const FamilyPerson& p = family.persons[at];
  return LinePrefix(p) + QuotedId(p.id) + " est son propre ancêtre (sa descendance revient à lui)";
}

// Twins are two or more distinct persons of the family, each in one group
// only, with the same father and mother in the family; monozygotic twins
// also share their sex and whether they were adopted in (one genotype
// cannot come from two couples).
}  // namespace

std::optional<std::string> CheckTwins(const Family& family) {
  std::vector<std::uint8_t> inGroup(family.size(), 0);
  for (const TwinGroup& group : family.twins) {
    if (group.members.size() < 2) {
      if (group.members.empty() || !IsPerson(family, group.members[0])) {
        return std::string("un groupe de jumeaux doit compter au moins deux personnes de la famille");
      }
      return "le groupe de jumeaux de " + PersonWithLine(family.persons[static_cast<std::size_t>(group.members[0])]) +
             " doit compter au moins deux personnes";
    }
    for (const Index member : group.members) {
      if (!IsPerson(family, member)) return std::string("un groupe de jumeaux nomme une personne qui n'est pas dans la famille");
    }
    const FamilyPerson& first = family.persons[static_cast<std::size_t>(group.members[0])];
    for (const Index member : group.members) {
      const FamilyPerson& p = family.persons[static_cast<std::size_t>(member)];
      if (inGroup[static_cast<std::size_t>(member)] != 0) {
        return LinePrefix(p) + QuotedId(p.id) + " est deux fois parmi les jumeaux";
      }
      inGroup[static_cast<std::size_t>(member)] = 1;
      if (&p == &first) continue;
      const std::string pair = PersonWithLine(first) + " et " + PersonWithLine(p);
      if (first.father == kNoParent || p.father != first.father || p.mother != first.mother) {
        return "les jumeaux " + pair + " doivent avoir le même père et la même mère dans la famille";
      }
      if (group.zygosity == Zygosity::Monozygotic && p.sex != first.sex) {
        return "les vrais jumeaux " + pair + " doivent être du même sexe";
      }
      if ((p.adopted == Adoption::In) != (first.adopted == Adoption::In)) {
        return "les jumeaux " + pair + " doivent être adoptés tous les deux ou aucun";
      }
    }
  }
  return std::nullopt;
}

// A symbol standing for several siblings is a leaf of the family: no
// children, no partner, no tests nor known genotype (which could not say
// which of them they belong to) and no twin.
static std::optional<std::string> BadCounts(const Family& family) {
  std::vector<std::uint8_t> parent(family.size(), 0);
  for (const FamilyPerson& p : family.persons) {
    if (p.father >= 0 && static_cast<std::size_t>(p.father) < family.size()) parent[static_cast<std::size_t>(p.father)] = 1;
    if (p.mother >= 0 && static_cast<std::size_t>(p.mother) < family.size()) parent[static_cast<std::size_t>(p.mother)] = 1;
  }
  // Named as someone's partner: a partner as much as naming one.
  std::vector<std::uint8_t> partnered(family.size(), 0);
  for (const FamilyPerson& p : family.persons) {
    if (IsPerson(family, p.partner)) partnered[static_cast<std::size_t>(p.partner)] = 1;
  }
  std::vector<std::uint8_t> twin(family.size(), 0);
  for (const TwinGroup& group : family.twins) {
    for (const Index m : group.members) {
      if (IsPerson(family, m)) twin[static_cast<std::size_t>(m)] = 1;
    }
  }
  for (std::size_t i = 0; i < family.size(); ++i) {
    const FamilyPerson& p = family.persons[i];
    if (p.count == 1) continue;
    const char* why = parent[i] != 0                                ? "d'enfants"
                      : p.partner != kNoParent || partnered[i] != 0 ? "de conjoint"
                      : !p.tests.empty()                            ? "de tests"
                      : p.knownGenotype                             ? "de génotype connu"
                      : twin[i] != 0                                ? "de jumeau"
                                                                    : nullptr;
    if (why != nullptr) {
      return LinePrefix(p) + QuotedId(p.id) + ", symbole de plusieurs personnes, ne peut avoir " + why;
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckFamily(const Family& family) { return CheckFamily(family, IdIndex(family)); }

std::optional<std::string> CheckFamily(const Family& family, const IdIndex& index) {
  if (family.persons.empty()) return "la famille ne compte aucune personne";
  if (auto fault = DuplicateIdentifier(family, index)) return fault;
  if (auto fault = BadParentLinks(family)) return fault;
  if (auto fault = ParentsOfWrongSex(family)) return fault;
  if (auto fault = BadPartners(family)) return fault;
  if (auto fault = OwnAncestor(family)) return fault;
  if (auto fault = BadCounts(family)) return fault;
  return CheckTwins(family);
}

}  // namespace sylvane::family
