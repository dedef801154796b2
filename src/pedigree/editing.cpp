#include "pedigree/editing.h"

#include <algorithm>

#include "pedigree/layout.h"

namespace sylvane {

namespace {

// The person at (generation, slot), or null outside the grid.
Person* Slot(PedigreeGrid& grid, int generation, int slot) {
  return PedigreeGrid::Contains(generation, slot) ? &grid.At(generation, slot) : nullptr;
}

// Adds `delta` to the childCount of the parent whose family holds
// (generation, slot), when there is one.
void ChangeParentCount(PedigreeGrid& grid, int generation, int slot, int delta) {
  int parent = 0;
  if (!ParentSlot(grid, generation, slot, parent)) return;
  if (Person* p = Slot(grid, generation - 1, parent)) {
    p->childCount = static_cast<std::int16_t>(p->childCount + delta);
  }
}

// Gives the child just added to the family of the parent at (g, s) its slot
// at the end of that family, and opens its menu at once. When the next
// generation has no room for it (possible only in a damaged grid) the child
// is dropped again rather than overwrite someone.
void PlaceAddedChild(PedigreeGrid& grid, int g, int s, int countBefore, EditingScreen& screen) {
  Person& parent = grid.At(g, s);
  const int child = FirstChildSlot(grid, g, s) + parent.childCount - 1;
  if (!GenerationHasRoom(grid, g + 1) || !PedigreeGrid::Contains(g + 1, child)) {
    parent.childCount = static_cast<std::int16_t>(countBefore);
    return;
  }
  InsertSlot(grid, g + 1, child);
  EditPerson(grid, g + 1, child, screen);
}

// A blood relative at (g, s) has just married: its spouse gets the next slot
// and joins the same family, and the spouse's menu opens at once.
void AddSpouse(PedigreeGrid& grid, int g, int s, EditingScreen& screen) {
  if (!GenerationHasRoom(grid, g)) {
    // No slot for a spouse (only a damaged grid gets here: the menu offers
    // marriage only while the generation has room). The marriage is undone
    // so that no married person stands without a spouse.
    grid.At(g, s).married = false;
    return;
  }
  InsertSlot(grid, g, s + 1);
  ChangeParentCount(grid, g, s, +1);
  screen.PersonMenu(grid, g, s + 1, PersonRole::MarriedIn);
}

// A click on an entirely empty grid starts a new founder couple. The two
// slots are made new, so nothing left in them from an earlier pedigree
// (a count of children, say) carries over.
void StartFounderCouple(PedigreeGrid& grid, EditingScreen& screen) {
  grid.At(1, 1) = EmptyPerson;
  grid.At(1, 2) = EmptyPerson;
  screen.PersonMenu(grid, 1, 1, PersonRole::Founder);
  screen.PersonMenu(grid, 1, 2, PersonRole::MarriedIn);
  if (grid.At(1, 1).childCount > 0) PlaceAddedChild(grid, 1, 1, 0, screen);
}

// Opens the menu of the present person at (g, s) and applies what it changed.
void EditPresentPerson(PedigreeGrid& grid, int g, int s, EditingScreen& screen) {
  const Person before = grid.At(g, s);
  if (before.external) {
    const bool founder = g == 1 && s == 1;
    screen.PersonMenu(grid, g, s, founder ? PersonRole::Founder : PersonRole::MarriedIn);
  } else {
    screen.PersonMenu(grid, g, s, PersonRole::BloodRelative);
    Person& after = grid.At(g, s);
    if (!after.married || !after.present) {
      // Unmarried or deleted: the family goes. A child added in this same
      // menu is dropped first; counted in, it would make the removal take a
      // slot of the next family.
      after.childCount = std::min(after.childCount, before.childCount);
      RemoveFamily(grid, g, s);
      return;
    }
    if (!before.married) AddSpouse(grid, g, s, screen);
  }
  Person& after = grid.At(g, s);
  if (after.childCount <= before.childCount) return;
  // Only the founder and married blood relatives have families; the menu
  // offers "Ajoute un enfant" to no one else.
  const bool parent = (g == 1 && s == 1) || (after.married && !after.external);
  if (parent) {
    PlaceAddedChild(grid, g, s, before.childCount, screen);
  } else {
    after.childCount = before.childCount;
  }
}

}  // namespace

void EditPerson(PedigreeGrid& grid, int generation, int slot, EditingScreen& screen) {
  Person person = EmptyPerson;
  if (FetchPerson(grid, generation, slot, person)) {
    EditPresentPerson(grid, generation, slot, screen);
  } else if (GridIsEmpty(grid)) {
    StartFounderCouple(grid, screen);
  }
  screen.RedrawPedigree(grid);
}

void InsertSlot(PedigreeGrid& grid, int generation, int slot) {
  if (!PedigreeGrid::Contains(generation, slot)) return;
  if (grid.At(generation, slot).present) {
    for (int i = kSlots - 1; i >= slot; --i) grid.At(generation, i + 1) = grid.At(generation, i);
  }
  Person& fresh = grid.At(generation, slot);
  fresh = EmptyPerson;
  fresh.present = true;
}

void RemoveSlot(PedigreeGrid& grid, int generation, int slot) {
  if (!PedigreeGrid::Contains(generation, slot)) return;
  for (int i = slot; i < kSlots; ++i) grid.At(generation, i) = grid.At(generation, i + 1);
  grid.At(generation, kSlots).present = false;
}

void RemoveFamily(PedigreeGrid& grid, int generation, int slot) {
  if (!PedigreeGrid::Contains(generation, slot)) return;
  const Person person = grid.At(generation, slot);
  if (person.childCount > 0) {
    if (generation < kGenerations) {
      // Last slot of the family first: a married child's spouse, which
      // follows it, is gone by the time the child itself is reached. Only
      // the part of the family inside the grid is walked.
      const int first = FirstChildSlot(grid, generation, slot);
      const int last = std::min(first + person.childCount - 1, kSlots);
      for (int c = last; c >= std::max(first, 1); --c) {
        const Person& child = grid.At(generation + 1, c);
        if (child.married && !child.external) RemoveFamily(grid, generation + 1, c);
        RemoveSlot(grid, generation + 1, c);
      }
    }
    // Every slot of the family is gone. On a damaged grid whose family ran
    // past slot 10 or below generation 5 the count would otherwise keep
    // slots that never existed.
    grid.At(generation, slot).childCount = 0;
  }
  if (slot < kSlots) {
    const Person& next = grid.At(generation, slot + 1);
    if (next.present && next.external) {
      RemoveSlot(grid, generation, slot + 1);
      ChangeParentCount(grid, generation, slot, -1);
    }
  }
  if (!person.present) {
    ChangeParentCount(grid, generation, slot, -1);
    RemoveSlot(grid, generation, slot);
  }
}

}  // namespace sylvane
