/*
 * Turns the father, mother and partner names read from a file into indices in family.persons, and
 * decodes the short text codes for sex, phenotype and liability class. Both LinkByIdentifier
 * overloads hand views to one template, so the lookup and its French refusal exist once. Persons
 * must all be in the family before linking, because a name may refer to someone listed later. An
 * empty result means success for the linking functions but a refused code for the decoders.
 */
#include "family/family_links.h"

#include <string_view>

#include "family/check.h"
#include "family/family_file.h"
#include "family/person_text.h"

namespace sylvane::family {

namespace {

// Sets the three links of each person from `linkOf(i)`, a NamedLinkViews.
template <class LinkOf>
std::optional<std::string> Link(Family& family, const IdIndex& index, std::size_t count, LinkOf linkOf) {
  for (std::size_t i = 0; i < family.size() && i < count; ++i) {
    FamilyPerson& p = family.persons[i];
    const NamedLinkViews named = linkOf(i);
    const auto find = [&](std::string_view id, const char* who, std::int32_t& out) -> std::optional<std::string> {
      // No name leaves the link field as it was, rather than resetting it.
      if (id.empty()) return std::nullopt;
      const std::int32_t at = index.Find(id);
      if (at == kNoParent) {
        return LinePrefix(p) + who + " de " + QuotedId(p.id) + ", " + QuotedId(id) + ", n'est pas dans la famille";
      }
      out = at;
      return std::nullopt;
    };
    // The first unknown name ends the work, and links set before it stay set, so a refused family
    // is partly linked.
    if (auto fault = find(named.father, "le père", p.father)) return fault;
    if (auto fault = find(named.mother, "la mère", p.mother)) return fault;
    if (auto fault = find(named.partner, "le conjoint", p.partner)) return fault;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LinkByIdentifier(Family& family, const IdIndex& index,
                                            std::span<const NamedLinkViews> links) {
  return Link(family, index, links.size(), [&](std::size_t i) { return links[i]; });
}

// A file's identifiers are never empty (the readers refuse an empty one), so
// an empty view stands for "none" without ambiguity.
std::optional<std::string> LinkByIdentifier(Family& family, const std::vector<NamedLinks>& links) {
  const IdIndex index(family);
  // The views borrow the strings held in links, which outlive this call.
  const auto view = [](const std::optional<std::string>& id) { return id ? std::string_view(*id) : std::string_view(); };
  return Link(family, index, links.size(), [&](std::size_t i) {
    return NamedLinkViews{view(links[i].father), view(links[i].mother), view(links[i].partner)};
  });
}

std::optional<std::string> LinkAndCheck(Family& family, const std::vector<NamedLinks>& links) {
  // CheckFamily works on indices, so it runs only once every name is resolved.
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
  // Four digits at most keep the value within 9999, so the sum below cannot overflow. Leading
  // zeros count towards the length: "0012" reads as 12, "00012" is refused.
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
