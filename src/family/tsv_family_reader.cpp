// The tab-separated form of a family, with its header line (see
// family_file.h).

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "family/check.h"
#include "family/family_file.h"
#include "family/family_links.h"
#include "family/person_text.h"
#include "text/text_lines.h"

namespace sylvane::family {

namespace {

// Besides the five of the pedigree format, optional columns: twins (the
// persons of the same name in `mztwin` are monozygotic twins, in `dztwin`
// dizygotic ones) and `adopted` ("in" or "out").
enum Column { kId, kFather, kMother, kSex, kAffection, kMzTwin, kDzTwin, kAdopted, kColumns };

// The header names of each column, in lower case.
const std::array<std::vector<std::string_view>, kColumns> kNames{{
    {"id"},
    {"fid", "dadid", "father"},
    {"mid", "momid", "mother"},
    {"sex"},
    {"aff", "affected"},
    {"mztwin"},
    {"dztwin"},
    {"adopted"},
}};

std::string_view Trimmed(std::string_view field) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\r')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\r')) field.remove_suffix(1);
  // Takes off one pair of quotes, after the outer blanks, so blanks inside the quotes stay. The
  // line was already cut at its tabs, so quotes do not protect a tab.
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
  return field;
}

// A header of more columns than this is no header of the form; so no line
// of any length costs memory beyond them.
constexpr std::size_t kMostColumns = 256;

// The first kMostColumns + 1 fields of a line (one more than a header may
// have, for R's row names), and how many it has in all.
std::vector<std::string_view> Fields(std::string_view line, std::size_t* count = nullptr) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  std::size_t n = 0;
  // Unlike the blanks of the PED form, each tab ends a field, so empty ones keep their place:
  // "a\t\tb" gives three fields, and a tab at the end of the line adds an empty one.
  while (true) {
    const std::size_t tab = line.find('\t', start);
    // Beyond the limit the fields are counted but not stored, so the caller can still tell that a
    // line was too long.
    if (fields.size() <= kMostColumns) {
      fields.push_back(Trimmed(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start)));
    }
    ++n;
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (count != nullptr) *count = n;
  return fields;
}

// A line holding only tabs is skipped as blank, although Fields would see several empty fields in
// it.
bool IsSkipped(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r\v\f");
  return first == std::string_view::npos || line[first] == '#';
}

// Changes only the ASCII letters, whatever the locale; other bytes pass through as they are.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// Where each column stands in the header, or -1; nothing when the line is
// no header of this form.
std::optional<std::array<int, kColumns>> HeaderColumns(std::string_view line) {
  if (line.find('\t') == std::string_view::npos) return std::nullopt;
  std::array<int, kColumns> at;
  at.fill(-1);
  std::size_t count = 0;
  const std::vector<std::string_view> fields = Fields(line, &count);
  if (count > kMostColumns) return std::nullopt;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string name = Lower(fields[i]);
    for (int c = 0; c < kColumns; ++c) {
      const auto& names = kNames[static_cast<std::size_t>(c)];
      // When a header has two names for one column, such as "fid" and "father", the leftmost is
      // kept.
      if (at[static_cast<std::size_t>(c)] < 0 && std::find(names.begin(), names.end(), name) != names.end()) {
        at[static_cast<std::size_t>(c)] = static_cast<int>(i);
      }
    }
  }
  // The affection column may be missing: its place stays -1, and every person is then read with an
  // unknown phenotype.
  for (int c = kId; c <= kSex; ++c) {
    if (at[static_cast<std::size_t>(c)] < 0) return std::nullopt;
  }
  return at;
}

bool NoValue(std::string_view field) { return field.empty() || field == "NA"; }

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace

bool HasTsvHeader(std::string_view text) {
  bool header = false;
  ForEachTextLine(WithoutByteOrderMark(text), [&](std::string_view line, int) {
    if (IsSkipped(line)) return true;
    header = HeaderColumns(line).has_value();
    return false;
  });
  return header;
}

FamilyFileRead ReadTsvFamily(std::string_view text, const std::string& name) {
  FamilyFileRead result;
  FamilyRead read;
  read.family.name = name;
  std::vector<NamedLinkViews> links;
  std::optional<std::array<int, kColumns>> at;
  std::size_t headerFields = 0;
  // The twin groups by their name in each twin column, in the order met.
  std::array<std::map<std::string, std::size_t, std::less<>>, 2> groupNamed;
  ForEachTextLine(WithoutByteOrderMark(text), [&](std::string_view line, int number) {
    if (IsSkipped(line)) return true;
    const std::string where = "ligne " + std::to_string(number) + " : ";
    if (!at) {
      at = HeaderColumns(line);
      if (!at) {
        result.error = where + "en-tête attendu : id, fid, mid, sex et aff séparés par des tabulations";
        return false;
      }
      headerFields = Fields(line).size();
      return true;
    }
    if (read.family.size() >= kMostPersons) {
      result.error = where + "plus de " + std::to_string(kMostPersons) + " personnes dans le fichier";
      return false;
    }
    // R writes its row names as a first column the header does not name.
    const std::size_t count = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
    const std::size_t skipped = count == headerFields + 1 ? 1 : 0;
    const auto refuse = [&](const std::string& reason) {
      read.error = where + reason;
      return false;
    };
    if (count - skipped < headerFields) {
      return refuse("ligne mal formée : " + std::to_string(headerFields) + " colonnes attendues comme dans l'en-tête");
    }
    // The columns of the form, and every field after the row name (as far
    // as a header may reach) no longer than an identifier.
    std::array<std::string_view, kColumns> columns{};
    bool tooLong = false;
    std::size_t start = 0;
    for (std::size_t k = 0; k < count && k <= kMostColumns; ++k) {
      const std::size_t tab = line.find('\t', start);
      const std::string_view f =
          Trimmed(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      start = tab + 1;
      if (k < skipped) continue;
      tooLong = tooLong || f.size() > kLongestIdentifier;
      for (int c = 0; c < kColumns; ++c) {
        if ((*at)[static_cast<std::size_t>(c)] == static_cast<int>(k - skipped)) columns[static_cast<std::size_t>(c)] = f;
      }
    }
    const auto field = [&](Column c) { return columns[static_cast<std::size_t>(c)]; };
    if (tooLong) return refuse("champ de plus de " + std::to_string(kLongestIdentifier) + " octets");
    for (const Column c : {kId, kFather, kMother, kMzTwin, kDzTwin}) {
      if (!IsUtf8(field(c))) return refuse(QuotedId(field(c)) + " n'est pas du texte UTF-8 (le fichier est-il en Latin-1 ?)");
    }
    FamilyPerson person;
    person.line = number;
    person.id = std::string(field(kId));
    if (NoValue(person.id) || person.id == "0") return refuse("une personne sans identifiant (vide, NA ou 0)");
    const std::string_view sexCode = field(kSex);
    const std::optional<Sex> sex = NoValue(sexCode) ? Sex::Unknown : SexFromCode(sexCode);
    if (!sex) return refuse("sexe " + QuotedId(sexCode) + " : 1 (homme), 2 (femme) ou 0 (inconnu) attendu");
    const std::string_view affection = field(kAffection);
    const std::optional<Phenotype> phenotype = NoValue(affection) ? Phenotype::Unknown : PhenotypeFromCode(affection);
    if (!phenotype) {
      return refuse("atteinte " + QuotedId(affection) + " : 1 (normal), 2 (atteint), 0 ou -9 (inconnu) attendu");
    }
    person.sex = *sex;
    person.phenotype = *phenotype;
    const std::string_view adopted = field(kAdopted);
    if (adopted == "in") {
      person.adopted = Adoption::In;
    } else if (adopted == "out") {
      person.adopted = Adoption::Out;
    } else if (!NoValue(adopted)) {
      return refuse("adoption " + QuotedId(adopted) + " : in (adopté dans la famille), out (adopté hors d'elle) ou "
                    "rien attendu");
    }
    for (const Column c : {kMzTwin, kDzTwin}) {
      const std::string_view group = field(c);
      if (NoValue(group)) continue;
      auto& named = groupNamed[c == kMzTwin ? 0 : 1];
      auto it = named.find(group);
      if (it == named.end()) {
        it = named.emplace(std::string(group), read.family.twins.size()).first;
        read.family.twins.push_back({{}, c == kMzTwin ? Zygosity::Monozygotic : Zygosity::Dizygotic});
      }
      read.family.twins[it->second].members.push_back(static_cast<std::int32_t>(read.family.size()));
    }
    NamedLinkViews named;
    const std::string_view father = field(kFather);
    const std::string_view mother = field(kMother);
    if (!NoValue(father) && father != "0") named.father = father;
    if (!NoValue(mother) && mother != "0") named.mother = mother;
    read.family.persons.push_back(std::move(person));
    links.push_back(std::move(named));
    return true;
  });
  if (!result.ok()) return result;
  if (!at) {
    result.error = "le fichier ne décrit aucune personne";
    return result;
  }
  if (read.ok()) {
    const IdIndex index(read.family);
    if (auto fault = LinkByIdentifier(read.family, index, links)) {
      read.error = *fault;
    } else if (auto problem = CheckFamily(read.family, index)) {
      read.error = *problem;
    }
  }
  result.families.push_back(std::move(read));
  return result;
}

}  // namespace sylvane::family
