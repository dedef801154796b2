// The PED form of families (see family_file.h).

#include <string>
#include <unordered_map>
#include <vector>

#include "family/family_file.h"
#include "family/family_links.h"
#include "family/person_text.h"

namespace sylvane::family {

namespace {

// Carriage return counts as a blank, so lines ending in "\r\n" leave no stray character on their
// last column. The newline itself is absent here because Run has already cut the text at each one.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The columns read: the six of a person and the liability class; the rest
// (marker genotypes) are only counted, so that a line of any length costs
// no memory.
constexpr std::size_t kColumnsRead = 7;

// The fields are views into the text given to Run, so they hold only while that text does;
// whatever outlives a line is copied into a std::string.
struct LineFields {
  std::vector<std::string_view> fields;  // the first kColumnsRead
  std::size_t count = 0;                 // all of them
};

// Runs of blanks separate columns, so there are no empty fields. "F1 3 1 2 1 2 1 4 4" gives seven
// fields and a count of 9.
LineFields Fields(std::string_view line) {
  LineFields result;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Reached with nothing read when the line ends in blanks; without this test an empty last
    // field would be counted.
    if (i == start) continue;
    if (result.fields.size() < kColumnsRead) result.fields.push_back(line.substr(start, i - start));
    ++result.count;
  }
  return result;
}

std::string Line(int number) { return "ligne " + std::to_string(number) + " : "; }

// A family while its lines are read.
struct Gathering {
  FamilyRead read;
  std::vector<NamedLinks> links;
  std::vector<bool> hasChildren;
};

// Meant for a single Run: the families, their index and the person count build up in the members,
// and Run moves the families out at the end.
class PedReader {
 public:
  FamilyFileRead Run(std::string_view text) {
    FamilyFileRead result;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++number;
      // A fault of the whole file ends the reading at once, and the result then carries no family
      // at all.
      if (auto error = ReadLine(text.substr(start, end - start), number)) {
        result.error = *error;
        return result;
      }
      start = end + 1;
    }
    if (families_.empty()) {
      result.error = "le fichier ne décrit aucune personne";
      return result;
    }
    for (Gathering& g : families_) {
      // A family refused while reading is not linked, since its persons are incomplete, but it
      // still takes its place in the result with its error. Families come in the order of their
      // first line.
      if (g.read.ok()) Finish(g);
      result.families.push_back(std::move(g.read));
    }
    return result;
  }

 private:
  // A fault of the whole file; a fault of one line refuses its family only.
  std::optional<std::string> ReadLine(std::string_view line, int number) {
    const LineFields columns = Fields(line);
    const std::vector<std::string_view>& fields = columns.fields;
    if (fields.empty() || fields[0].front() == '#') return std::nullopt;
    // Counts the lines of refused families too, so the limit bounds the whole file.
    if (++persons_ > kMostPersons) {
      return Line(number) + "plus de " + std::to_string(kMostPersons) + " personnes dans le fichier";
    }
    // Comes before FamilyNamed so that an overlong family name is never stored as a key. Columns
    // past the seventh are not measured.
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (fields[k].size() > kLongestIdentifier) {
        return Line(number) + "champ de plus de " + std::to_string(kLongestIdentifier) + " octets";
      }
    }
    Gathering& g = FamilyNamed(fields[0]);
    // The first fault of a family is the one kept; its later lines are passed over.
    if (!g.read.ok()) return std::nullopt;
    const auto refuse = [&](const std::string& reason) {
      g.read.error = Line(number) + reason;
      return std::nullopt;
    };
    if (fields.size() < 6) {
      return refuse("ligne mal formée : six colonnes attendues (famille, personne, père, mère, sexe, atteinte)");
    }
    for (std::size_t k = 0; k < 4; ++k) {
      if (!IsUtf8(fields[k])) return refuse(QuotedId(fields[k]) + " n'est pas du texte UTF-8 (le fichier est-il en Latin-1 ?)");
    }
    FamilyPerson person;
    person.line = number;
    person.id = std::string(fields[1]);
    if (person.id == "0") return refuse("une personne ne peut pas s'appeler 0 (0 veut dire « pas de parent »)");
    const std::optional<Sex> sex = SexFromCode(fields[4]);
    if (!sex) return refuse("sexe " + QuotedId(fields[4]) + " : 1 (homme), 2 (femme) ou 0 (inconnu) attendu");
    const std::optional<Phenotype> phenotype = PhenotypeFromCode(fields[5]);
    if (!phenotype) {
      return refuse("atteinte " + QuotedId(fields[5]) + " : 1 (normal), 2 (atteint), 0 ou -9 (inconnu) attendu");
    }
    person.sex = *sex;
    person.phenotype = *phenotype;
    // The parity of the full count tells whether a liability class is there: 7 or 9 columns have
    // one, while with 6 or 8 the seventh, if present, is a marker column. An odd count here is at
    // least 7, so fields[6] exists.
    if (columns.count % 2 == 1) {
      const std::optional<int> k = LiabilityClassFromText(fields[6]);
      if (!k) {
        return refuse("classe de risque " + QuotedId(fields[6]) + " : un entier de 1 à " +
                      std::to_string(kLargestLiabilityClass) + " attendu (septième colonne)");
      }
      person.liabilityClass = static_cast<int>(*k);
    }
    NamedLinks links;
    if (fields[2] != "0") links.father = std::string(fields[2]);
    if (fields[3] != "0") links.mother = std::string(fields[3]);
    // Persons and links are pushed together, so that links[i] belongs to persons[i]; Finish relies
    // on it.
    g.read.family.persons.push_back(std::move(person));
    g.links.push_back(std::move(links));
    return std::nullopt;
  }

  Gathering& FamilyNamed(std::string_view name) {
    // The index holds positions and not pointers, because families_ moves its elements as it
    // grows.
    const auto [at, added] = index_.try_emplace(std::string(name), families_.size());
    if (added) {
      families_.emplace_back();
      families_.back().read.family.name = std::string(name);
    }
    return families_[at->second];
  }

  // Pairs each childless spouse with the person on the line before it,
  // then links and checks the family.
  void Finish(Gathering& g) {
    Family& family = g.read.family;
    const std::size_t n = family.size();
    // The keys are views of the father and mother strings in g.links, which stay unchanged while
    // the map is used.
    std::unordered_map<std::string_view, bool> parents;
    parents.reserve(n);
    for (const NamedLinks& links : g.links) {
      if (links.father) parents[*links.father] = true;
      if (links.mother) parents[*links.mother] = true;
    }
    const auto isParent = [&](std::size_t i) { return parents.count(family.persons[i].id) != 0; };
    const auto hasParents = [&](std::size_t i) { return g.links[i].father || g.links[i].mother; };
    for (std::size_t i = 1; i < n; ++i) {
      if (hasParents(i) || isParent(i)) continue;
      const std::size_t before = i - 1;
      if (!hasParents(before) || isParent(before) || g.links[before].partner) continue;
      g.links[before].partner = family.persons[i].id;
      g.links[i].partner = family.persons[before].id;
    }
    if (auto fault = LinkAndCheck(family, g.links)) g.read.error = *fault;
  }

  std::vector<Gathering> families_;
  std::unordered_map<std::string, std::size_t> index_;
  std::size_t persons_ = 0;
};

}  // namespace

FamilyFileRead ReadPedFamilies(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first family's name, or hide the '#' of a
  // first comment line.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  return PedReader().Run(text);
}

}  // namespace sylvane::family
