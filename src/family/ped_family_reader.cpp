// The PED form of families (see family_file.h), read in two steps: one pass
// over the lines finds each person's line and family, then each family is
// made into persons when asked for, so that a file of two million one-person
// families holds a few numbers per line rather than two million families.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "family/check.h"
#include "family/family_file.h"
#include "family/family_links.h"
#include "family/id_index.h"
#include "family/person_text.h"
#include "text/text_lines.h"

namespace sylvane::family {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The columns read: the six of a person and the liability class; the rest
// (marker genotypes) are only counted, so that a line of any length costs
// no memory.
constexpr std::size_t kColumnsRead = 7;

struct LineFields {
  std::array<std::string_view, kColumnsRead> fields;  // the first `read` of them
  std::size_t read = 0;
  std::size_t count = 0;  // all of them
};

LineFields Fields(std::string_view line) {
  LineFields result;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i == start) continue;
    if (result.read < kColumnsRead) result.fields[result.read++] = line.substr(start, i - start);
    ++result.count;
  }
  return result;
}

std::string Line(std::uint32_t number) { return "ligne " + std::to_string(number) + " : "; }

std::string_view LineAt(std::string_view text, std::uint32_t start) {
  return text.substr(start, LineEnd(text, start) - start);
}

// The family column of a line already known to hold a person.
std::string_view FamilyColumn(std::string_view line) {
  std::size_t i = 0;
  while (IsBlank(line[i])) ++i;
  std::size_t end = i;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return line.substr(i, end - i);
}

std::size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

PedFamilyFile::PedFamilyFile(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  text_ = text;
  // Offsets are kept in 32 bits; no family file comes near.
  if (text.size() >= 0xFFFFFFFFu) {
    error_ = "fichier trop grand";
    return;
  }
  std::vector<std::uint32_t> familyOf;  // per person line
  std::vector<std::uint32_t> slots(1024, kNone);
  const auto findFamily = [&](std::string_view name) {
    std::size_t at = HashOf(name) & (slots.size() - 1);
    while (slots[at] != kNone && FamilyColumn(LineAt(text_, familyLine_[slots[at]])) != name) {
      at = (at + 1) & (slots.size() - 1);
    }
    return at;
  };
  std::uint32_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = LineEnd(text, start);
    ++number;
    const LineFields columns = Fields(text.substr(start, end - start));
    const std::size_t lineStart = start;
    start = NextLineStart(text, end);
    if (columns.read == 0 || columns.fields[0].front() == '#') continue;
    if (lineStart_.size() >= kMostPersons) {
      error_ = Line(number) + "plus de " + std::to_string(kMostPersons) + " personnes dans le fichier";
      break;
    }
    bool tooLong = false;
    for (std::size_t k = 0; k < columns.read; ++k) tooLong = tooLong || columns.fields[k].size() > kLongestIdentifier;
    if (tooLong) {
      error_ = Line(number) + "champ de plus de " + std::to_string(kLongestIdentifier) + " octets";
      break;
    }
    std::size_t at = findFamily(columns.fields[0]);
    if (slots[at] == kNone) {
      if (2 * (familyLine_.size() + 1) > slots.size()) {
        std::vector<std::uint32_t> old(2 * slots.size(), kNone);
        old.swap(slots);
        for (const std::uint32_t k : old) {
          if (k == kNone) continue;
          std::size_t to = HashOf(FamilyColumn(LineAt(text_, familyLine_[k]))) & (slots.size() - 1);
          while (slots[to] != kNone) to = (to + 1) & (slots.size() - 1);
          slots[to] = k;
        }
        at = findFamily(columns.fields[0]);
      }
      slots[at] = static_cast<std::uint32_t>(familyLine_.size());
      familyLine_.push_back(static_cast<std::uint32_t>(lineStart));
    }
    familyOf.push_back(slots[at]);
    lineStart_.push_back(static_cast<std::uint32_t>(lineStart));
    lineNumber_.push_back(number);
  }
  if (!error_.empty() || lineStart_.empty()) {
    if (error_.empty()) error_ = "le fichier ne décrit aucune personne";
    lineStart_ = {};
    lineNumber_ = {};
    familyLine_ = {};
    return;
  }
  // The lines of each family together, in the order of the file (a
  // counting sort on the family).
  first_.assign(familyLine_.size() + 1, 0);
  for (const std::uint32_t k : familyOf) ++first_[k + 1];
  for (std::size_t k = 1; k < first_.size(); ++k) first_[k] += first_[k - 1];
  order_.resize(familyOf.size());
  std::vector<std::uint32_t> next(first_.begin(), first_.end() - 1);
  for (std::size_t i = 0; i < familyOf.size(); ++i) order_[next[familyOf[i]]++] = static_cast<std::uint32_t>(i);
}

std::string_view PedFamilyFile::Name(std::size_t k) const { return FamilyColumn(LineAt(text_, familyLine_[k])); }

FamilyRead PedFamilyFile::Read(std::size_t k) const {
  FamilyRead read;
  Family& family = read.family;
  family.name = std::string(Name(k));
  const std::size_t count = first_[k + 1] - first_[k];
  family.persons.reserve(count);
  std::vector<NamedLinkViews> links;
  links.reserve(count);
  for (std::size_t j = first_[k]; j < first_[k + 1]; ++j) {
    const std::uint32_t number = lineNumber_[order_[j]];
    const LineFields columns = Fields(LineAt(text_, lineStart_[order_[j]]));
    const auto& fields = columns.fields;
    const auto refuse = [&](const std::string& reason) {
      read.error = Line(number) + reason;
      return read;
    };
    if (columns.read < 6) {
      return refuse("ligne mal formée : six colonnes attendues (famille, personne, père, mère, sexe, atteinte)");
    }
    for (std::size_t c = 0; c < 4; ++c) {
      if (!IsUtf8(fields[c])) return refuse(QuotedId(fields[c]) + " n'est pas du texte UTF-8 (le fichier est-il en Latin-1 ?)");
    }
    FamilyPerson person;
    person.line = static_cast<int>(number);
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
    // Marker genotypes come in pairs of alleles after the sixth column: a
    // line of an odd number of columns carries the liability class in its
    // seventh, one of an even number has none, whatever its markers hold.
    if (columns.count % 2 == 1) {
      const std::optional<int> c = LiabilityClassFromText(fields[6]);
      if (!c) {
        return refuse("classe de risque " + QuotedId(fields[6]) + " : un entier de 1 à " +
                      std::to_string(kLargestLiabilityClass) + " attendu (septième colonne)");
      }
      person.liabilityClass = *c;
    }
    NamedLinkViews named;
    if (fields[2] != "0") named.father = fields[2];
    if (fields[3] != "0") named.mother = fields[3];
    family.persons.push_back(std::move(person));
    links.push_back(named);
  }
  const IdIndex index(family);
  if (auto fault = LinkByIdentifier(family, index, links)) {
    read.error = *fault;
    return read;
  }
  // A person without parents or children, on the line after one who has
  // parents but no children nor partner, is that person's partner (a
  // childless couple as the pedigree export writes it) when their sexes
  // can make a couple: two of the same known sex are not.
  const std::size_t n = family.size();
  std::vector<bool> isParent(n, false);
  for (const FamilyPerson& p : family.persons) {
    if (p.father != kNoParent) isParent[static_cast<std::size_t>(p.father)] = true;
    if (p.mother != kNoParent) isParent[static_cast<std::size_t>(p.mother)] = true;
  }
  const auto hasParents = [&](std::size_t i) {
    return family.persons[i].father != kNoParent || family.persons[i].mother != kNoParent;
  };
  for (std::size_t i = 1; i < n; ++i) {
    if (hasParents(i) || isParent[i]) continue;
    const std::size_t before = i - 1;
    if (!hasParents(before) || isParent[before] || family.persons[before].partner != kNoParent) continue;
    const Sex a = family.persons[before].sex, b = family.persons[i].sex;
    if (a == b && a != Sex::Unknown) continue;
    family.persons[before].partner = static_cast<std::int32_t>(i);
    family.persons[i].partner = static_cast<std::int32_t>(before);
  }
  if (auto fault = CheckFamily(family, index)) read.error = *fault;
  return read;
}

FamilyFileRead ReadPedFamilies(std::string_view text) {
  FamilyFileRead result;
  const PedFamilyFile file(text);
  if (!file.ok()) {
    result.error = file.error();
    return result;
  }
  result.families.reserve(file.size());
  for (std::size_t k = 0; k < file.size(); ++k) result.families.push_back(file.Read(k));
  return result;
}

}  // namespace sylvane::family
