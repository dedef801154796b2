#pragma once
// The checks a family must pass before anything is computed on it. Each
// refusal is one French sentence naming the line (when the family came from
// a file) or the person.

#include <optional>
#include <string>

#include "family/family.h"
#include "family/id_index.h"

namespace sylvane::family {

// Nothing when the family is sound; otherwise why not: an unknown parent,
// one parent given without the other, a father who is not male or a mother
// who is not female (a person of unknown sex has no children), a person who
// is their own ancestor, a duplicate identifier, an empty family, a group
// of twins that are not siblings of the same two parents in the family or
// of whom only some are adopted in, monozygotic twins of different
// sexes, or a symbol of several siblings (FamilyPerson::count) with
// children, a partner, tests, a known genotype or a twin. A family in unconnected parts passes: it is computed part by part
// (family_parts.h).
std::optional<std::string> CheckFamily(const Family& family);
// Only the twin groups: two or more persons of the family, each in one
// group, of the same father and mother, all adopted in or none;
// monozygotic ones of the same sex. Safe on any family whose parent links are in
// range or kNoParent.
std::optional<std::string> CheckTwins(const Family& family);
// The same with the index of the family's identifiers a reader already
// built for linking.
std::optional<std::string> CheckFamily(const Family& family, const IdIndex& index);

}  // namespace sylvane::family
