#pragma once
// What the readers of family files share: persons whose files name their
// parents and partner by identifier, turned into the indices a Family
// keeps, and the codes of the PED and tab-separated forms.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "family/family.h"
#include "family/id_index.h"

namespace sylvane::family {

// A person's links as a file gives them; nothing for none.
struct NamedLinks {
  std::optional<std::string> father, mother, partner;
};

// Sets father, mother and partner of family.persons[i] from links[i]
// (links.size() == family.size()). An identifier that names nobody is
// refused, naming the line; a name held by two persons links to the first
// (CheckFamily then refuses the duplicate). A person given one parent keeps
// it, for CheckFamily to refuse.
std::optional<std::string> LinkByIdentifier(Family& family, const std::vector<NamedLinks>& links);

// The same links as views into the text of a file (empty for none), linked
// through an index of the family's identifiers.
struct NamedLinkViews {
  std::string_view father, mother, partner;
};
std::optional<std::string> LinkByIdentifier(Family& family, const IdIndex& index,
                                            std::span<const NamedLinkViews> links);

// Links the persons of `family` by `links`, then checks it: nothing when it
// is sound, otherwise the first refusal.
std::optional<std::string> LinkAndCheck(Family& family, const std::vector<NamedLinks>& links);

// The codes of the PED and tab-separated forms: sex 1 male, 2 female,
// 0 unknown; affection 1 normal, 2 affected, 0 or -9 unknown.
std::optional<Sex> SexFromCode(std::string_view code);
std::optional<Phenotype> PhenotypeFromCode(std::string_view code);
// A liability class: decimal digits, 1..kLargestLiabilityClass.
std::optional<int> LiabilityClassFromText(std::string_view text);

}  // namespace sylvane::family
