/*
 * Turns the names a family file gives for parents and partner into indices in Family::persons, and
 * reads the file's short codes into enums and numbers. LinkAndCheck links first and then checks
 * the whole family. Linking faults come back as a French sentence, while an unreadable code is
 * just an empty optional.
 */
#include "family/family_links.h"

#include <string_view>
#include <unordered_map>

#include "family/check.h"
#include "family/family_file.h"
#include "family/person_text.h"

namespace sylvane::family {

std::optional<std::string> LinkByIdentifier(Family& family, const std::vector<NamedLinks>& links) {
  std::unordered_map<std::string_view, std::int32_t> index;
  index.reserve(family.size());
  // The keys are views of the persons' own ids, so the ids must stay put while the index lives.
  // emplace ignores an id already present, which keeps the first holder.
  for (std::size_t i = 0; i < family.size(); ++i) index.emplace(family.persons[i].id, static_cast<std::int32_t>(i));
  for (std::size_t i = 0; i < family.size() && i < links.size(); ++i) {
    FamilyPerson& p = family.persons[i];
    const NamedLinks& named = links[i];
    const auto find = [&](const std::optional<std::string>& id, const char* who,
                          std::int32_t& out) -> std::optional<std::string> {
      // An absent name leaves the index as it was.
      if (!id) return std::nullopt;
      const auto at = index.find(*id);
      if (at == index.end()) {
        return LinePrefix(p) + who + " de " + QuotedId(p.id) + ", " + QuotedId(*id) + ", n'est pas dans la famille";
      }
      out = at->second;
      return std::nullopt;
    };
    if (auto fault = find(named.father, "le père", p.father)) return fault;
    if (auto fault = find(named.mother, "la mère", p.mother)) return fault;
    if (auto fault = find(named.partner, "le conjoint", p.partner)) return fault;
  }
  return std::nullopt;
}


std::optional<std::string> LinkAndCheck(Family& family, const std::vector<NamedLinks>& links) {
  if (auto fault = LinkByIdentifier(family, links)) return fault;
  return CheckFamily(family);
}

std::optional<Sex> SexFromCode(std::string_view code) {
  if (code == "1") return Sex::Male;
  if (code == "2") return Sex::Female;
  if (code == "0") return Sex::Unknown;
  return std::nullopt;
}

std::optional<Phenotype> PhenotypeFromCode(std::string_view code) {
  if (code == "1") return Phenotype::Normal;
  if (code == "2") return Phenotype::Affected;
  if (code == "0" || code == "-9") return Phenotype::Unknown;
  return std::nullopt;
}


std::optional<int> LiabilityClassFromText(std::string_view text) {
  // Four digits at most keep the value below 10000, so it cannot overflow: "0012" builds 12,
  // "00012" is refused for its length.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kLargestLiabilityClass) return std::nullopt;
  return value;
}

}  // namespace sylvane::family
