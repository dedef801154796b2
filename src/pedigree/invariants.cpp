/*
 * Checks a grid in three passes and stops at the first broken rule. The first pass counts each
 * generation's unbroken run of present persons and looks for gaps, the second checks each person
 * against its neighbours, and the third matches the families of a generation to the persons of the
 * next. The order matters: later passes walk only the counted slots and need child counts that are
 * not negative. The result carries the rule and the place, which can then be turned into text.
 */
#include "pedigree/invariants.h"

namespace sylvane {

namespace {

const Person& At(const PedigreeGrid& grid, int generation, int slot) {
  return grid.At(generation, slot);
}

bool Present(const PedigreeGrid& grid, int generation, int slot) {
  return At(grid, generation, slot).present;
}

bool MarriedIn(const Person& person) { return person.external; }

bool MarriedBloodRelative(const Person& person) { return !person.external && person.married; }

std::optional<LayoutFault> Fault(LayoutRule rule, int generation, int slot) {
  return LayoutFault{rule, generation, slot};
}

// Stops at the first empty slot, so the result is the generation's full number of persons only
// once the gap check has passed.
int PresentCount(const PedigreeGrid& grid, int generation) {
  int count = 0;
  while (count < kSlots && Present(grid, generation, count + 1)) ++count;
  return count;
}

// Rules that concern one person and its neighbours in the same generation.
std::optional<LayoutFault> CheckPerson(const PedigreeGrid& grid, int g, int s) {
  const Person& person = At(grid, g, s);
  if (person.sex > 2 || person.phenotype > 2) return Fault(LayoutRule::FieldRange, g, s);
  // Refused before the families are added up, so no negative count can lower a sum or move the
  // start of a family backwards.
  if (person.childCount < 0) return Fault(LayoutRule::ChildCountOwner, g, s);
  // Generation 1 is settled here, since the general rules below would refuse the founder:
  // married-in, but with no partner to its left.
  if (g == 1) {
    // Generation 1 holds only the founder couple; the founder alone
    // carries the couple's children.
    bool fits = (s == 1 && MarriedIn(person) && person.married) ||
                (s == 2 && MarriedIn(person) && person.childCount == 0);
    return fits ? std::nullopt : Fault(LayoutRule::FounderCouple, g, s);
  }
  if (MarriedBloodRelative(person)) {
    // Slot 10 is tested first because slot 11 does not exist. Presence comes before the married-in
    // test, as an empty slot may hold old flags.
    if (s == kSlots || !Present(grid, g, s + 1) || !MarriedIn(At(grid, g, s + 1))) {
      return Fault(LayoutRule::SpouseAfterRelative, g, s);
    }
  } else if (MarriedIn(person)) {
    // A married-in person is always the spouse just after its partner;
    // this also rules out one spouse following another.
    if (s == 1 || !MarriedBloodRelative(At(grid, g, s - 1))) {
      return Fault(LayoutRule::MarriedInPlace, g, s);
    }
    if (person.childCount != 0) return Fault(LayoutRule::ChildCountOwner, g, s);
  } else if (person.childCount != 0) {
    return Fault(LayoutRule::ChildCountOwner, g, s);
  }
  // Only a married blood relative can still have a count here; the branches above have turned away
  // the others.
  if (g == kGenerations && person.childCount != 0) {
    return Fault(LayoutRule::LastGeneration, g, s);
  }
  return std::nullopt;
}

// The families of generation g + 1, taken in the order of their parents in
// generation g, must cover exactly its present persons, and none may begin
// with a spouse (that spouse's partner would be in the family before).
std::optional<LayoutFault> CheckFamilies(const PedigreeGrid& grid, int g, int parents) {
  int total = 0;
  // Spouses of married children count too: a couple with one unmarried and one married child has
  // childCount 3 and needs three present persons below.
  for (int s = 1; s <= parents; ++s) total += At(grid, g, s).childCount;
  if (total != PresentCount(grid, g + 1)) return Fault(LayoutRule::ChildCountSum, g + 1, 0);
  int first = 1;
  for (int s = 1; s <= parents; ++s) {
    int count = At(grid, g, s).childCount;
    // Besides having no first child to test, a childless parent may come when `first` is already
    // 11, after families that fill all ten slots.
    if (count == 0) continue;
    // With counts 2 and 3 the second family begins at slot 3. A spouse there has its partner at
    // slot 2, in the first family.
    if (MarriedIn(At(grid, g + 1, first))) return Fault(LayoutRule::FamilyBoundary, g + 1, first);
    first += count;
  }
  return std::nullopt;
}

}  // namespace

std::optional<LayoutFault> FindLayoutFault(const PedigreeGrid& grid) {
  int counts[kGenerations + 1] = {};
  bool anyone = false;
  for (int g = 1; g <= kGenerations; ++g) {
    counts[g] = PresentCount(grid, g);
    for (int s = counts[g] + 1; s <= kSlots; ++s) {
      if (Present(grid, g, s)) return Fault(LayoutRule::Gap, g, s);
    }
    anyone = anyone || counts[g] > 0;
  }
  // Must come before the founder test, which would report an empty grid as a fault at slot 1.
  if (!anyone) return std::nullopt;
  // Names the first missing slot, or slot 3 as the first one too many.
  if (counts[1] != 2) return Fault(LayoutRule::FounderCouple, 1, counts[1] < 2 ? counts[1] + 1 : 3);
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= counts[g]; ++s) {
      if (auto fault = CheckPerson(grid, g, s)) return fault;
    }
  }
  // Stops one generation early because each step reads the next; the last generation's counts are
  // already known to be zero.
  for (int g = 1; g < kGenerations; ++g) {
    if (auto fault = CheckFamilies(grid, g, counts[g])) return fault;
  }
  return std::nullopt;
}

bool IsWellFormed(const PedigreeGrid& grid) { return !FindLayoutFault(grid).has_value(); }

std::string DescribeLayoutFault(const LayoutFault& fault) {
  const char* what = "";
  switch (fault.rule) {
    case LayoutRule::FieldRange:
      what = "sex or phenotype outside 0..2";
      break;
    case LayoutRule::Gap:
      what = "present person after an empty slot";
      break;
    case LayoutRule::FounderCouple:
      what = "generation 1 is not the founder couple";
      break;
    case LayoutRule::SpouseAfterRelative:
      what = "married blood relative not followed by a married-in spouse";
      break;
    case LayoutRule::MarriedInPlace:
      what = "married-in person not right after a married blood relative";
      break;
    case LayoutRule::ChildCountOwner:
      what = "children counted on a person who cannot have any";
      break;
    case LayoutRule::LastGeneration:
      what = "person of the last generation with children";
      break;
    case LayoutRule::FamilyBoundary:
      what = "family begins with a spouse";
      break;
    case LayoutRule::ChildCountSum:
      what = "the families of the generation above do not add up to its persons";
      break;
  }
  std::string place = "generation " + std::to_string(fault.generation);
  // A fault of rule Gap at (3, 4) reads "generation 3, slot 4: present person after an empty
  // slot".
  if (fault.slot != 0) place += ", slot " + std::to_string(fault.slot);
  return place + ": " + what;
}

}  // namespace sylvane
