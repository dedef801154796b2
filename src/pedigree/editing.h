#pragma once
// The editing operations: the structural consequences of a change made in
// the person menu (a spouse slot for a marriage, a child slot for a child
// added, the whole family removed when a blood relative is unmarried or
// deleted), and the three slot operations that are the only code moving
// persons inside the grid.
//
// The person menu and the redraw belong to the editor; they are reached
// through EditingScreen so that this logic runs and is tested without a
// screen.
//
// Every operation takes any generation and slot: positions outside 1..5 and
// 1..10 are never read or written, and whatever a loaded grid holds, no
// operation reaches outside the grid.

#include "pedigree/pedigree.h"

namespace sylvane {

// Which items the person menu offers.
enum class PersonRole {
  Founder = 0,        // the married-in person at (1, 1)
  BloodRelative = 1,  // a present person who is not married-in
  MarriedIn = 2,      // any other married-in person, and every new spouse
};

class EditingScreen {
 public:
  virtual ~EditingScreen() = default;

  // Shows the person menu for (generation, slot) with the items of `role`:
  // reads the person from the grid, lets the user change it and writes it
  // back into that same slot. It changes no other slot. For a MarriedIn
  // person the partner is the person at slot - 1; on a damaged grid that
  // slot may be 0, which holds no one.
  virtual void PersonMenu(PedigreeGrid& grid, int generation, int slot, PersonRole role) = 0;

  // Draws the tree again after an edit.
  virtual void RedrawPedigree(const PedigreeGrid& grid) = 0;
};

// The right-click action of the editor: opens the person menu for the
// person at (generation, slot), applies the structural consequences of what
// the menu changed, and redraws the tree. On an empty slot of a non-empty
// grid it changes nothing; on an entirely empty grid it makes a new founder
// couple.
//
// A child added in the menu of a blood relative who leaves the same menu
// unmarried or deleted is dropped: the family is removed and no child slot
// is made for a parent that no longer has a family. A marriage or a child
// for which the grid has no slot (a damaged grid, or a menu that offered
// what it should not) is undone, so that no one is overwritten.
void EditPerson(PedigreeGrid& grid, int generation, int slot, EditingScreen& screen);

// Makes room for a new person at (generation, slot): when that slot is
// present, slots slot..9 move one to the right (slot 10 is lost; callers
// insert only when the generation has room). The slot then holds
// EmptyPerson, present.
void InsertSlot(PedigreeGrid& grid, int generation, int slot);

// Removes the person at (generation, slot): slots slot+1..10 move one to
// the left and slot 10 is marked not present.
void RemoveSlot(PedigreeGrid& grid, int generation, int slot);

// Removes the spouse, the children and all the descendants of the blood
// relative at (generation, slot), keeping the childCount of its parent
// right; when the person is no longer present, its own slot goes as well.
void RemoveFamily(PedigreeGrid& grid, int generation, int slot);

}  // namespace sylvane
