/*
 * Builds and runs the menu that changes one person of a pedigree. PersonMenu copies the person out
 * of the grid, has PersonMenuItemsFor choose the items for the role, then loops: each choice
 * changes the copy and the item's text through RunPersonMenuAction. The grid is written once,
 * after the loop. The tests for free slots therefore see the pedigree as it was when the menu
 * opened, and the list of items stays the same while it is open.
 */
#include "editor/person_menu.h"

#include <cassert>

#include "editor/carrier_risk_entry.h"
#include "pedigree/layout.h"
#include "toolkit/menu.h"
#include "toolkit/number_text.h"

namespace sylvane {
namespace {

// Shared by the item and by AddChild, which compares against it to know whether the item has been
// used.
const std::string& AddChildText() {
  static const std::string text = "Ajoute un enfant"_cp;
  return text;
}

std::vector<PersonMenuItem> BloodRelativeItems(const PedigreeGrid& grid, int generation, const Person& p) {
  std::vector<PersonMenuItem> items;
  // A spouse needs a free slot in the person's own generation.
  if (p.married || GenerationHasRoom(grid, generation)) {
    // A married person gets the item even in a full generation, since ending a marriage takes no
    // slot.
    items.push_back({LabelFor(MaritalLabels, p.married ? 1 : 0), PersonMenuAction::ToggleMarried});
  }
  items.push_back({LabelFor(PhenotypeLabels, p.phenotype), PersonMenuAction::CyclePhenotype});
  // A married person's sex is fixed: the spouse was chosen to suit it.
  if (!p.married) items.push_back({LabelFor(SexLabels, p.sex), PersonMenuAction::CycleSex});
  // The child will stand in the next generation, so the room is looked for there.
  if (p.married && GenerationHasRoom(grid, generation + 1)) {
    items.push_back({AddChildText(), PersonMenuAction::AddChild});
  }
  items.push_back({LabelFor(PresenceLabels, p.present ? 1 : 0), PersonMenuAction::TogglePresent});
  return items;
}

}  // namespace

// Also changes the person: for a founder or a married-in person it sets the fields that the role
// fixes and the menu does not offer.
std::vector<PersonMenuItem> PersonMenuItemsFor(const PedigreeGrid& grid, int generation, int slot, PersonRole role,
                                               Person& person) {
  std::vector<PersonMenuItem> items;
  switch (role) {
    case PersonRole::BloodRelative:
      items = BloodRelativeItems(grid, generation, person);
      break;
    case PersonRole::Founder:
      items.push_back({LabelFor(PhenotypeLabels, person.phenotype), PersonMenuAction::CyclePhenotype});
      items.push_back({"Proba hétéro."_cp, PersonMenuAction::EnterCarrierRisk});
      if (GenerationHasRoom(grid, 2)) items.push_back({AddChildText(), PersonMenuAction::AddChild});
      person.present = true;
      person.sex = 1;
      person.married = true;
      person.external = true;
      break;
    case PersonRole::MarriedIn: {
      // The partner stands just before; slot 1 has none (only a damaged
      // grid puts a married-in person there), and the sex is then kept.
      Person partner;
      if (slot > 1 && PedigreeGrid::Contains(generation, slot - 1)) {
        FetchPerson(grid, generation, slot - 1, partner);
        person.sex = SpouseSexFor(partner.sex);
      }
      items.push_back({LabelFor(PhenotypeLabels, person.phenotype), PersonMenuAction::CyclePhenotype});
      items.push_back({"Proba hétéro."_cp, PersonMenuAction::EnterCarrierRisk});
      person.present = true;
      person.external = true;
      break;
    }
  }
  items.push_back({"Sortie"_cp, PersonMenuAction::MenuExit});
  return items;
}

std::string PersonMenuTitle(int generation, int slot) {
  return CutText("génération "_cp + FormatReal(generation, 2, 0) + " numéro "_cp + FormatReal(slot, 2, 0));
}

void ToggleMarried(std::string& text, Person& person) {
  person.married = !person.married;
  text = LabelFor(MaritalLabels, person.married ? 1 : 0);
}

void CyclePhenotype(std::string& text, Person& person) {
  // Goes 0, 1, 2 and back to 0; a value above 2 also returns to 0, which keeps the label lookup in
  // range.
  person.phenotype = person.phenotype >= 2 ? 0 : static_cast<std::uint8_t>(person.phenotype + 1);
  text = LabelFor(PhenotypeLabels, person.phenotype);
}

// The step to 2 overwrites the phenotype and the marriage. Going on to 0 does not bring the
// earlier values back.
void CycleSex(std::string& text, Person& person) {
  person.sex = person.sex >= 2 ? 0 : static_cast<std::uint8_t>(person.sex + 1);
  if (person.sex == 2) {
    // An embryo's phenotype cannot be known and it cannot be married.
    person.phenotype = 2;
    person.married = false;
  }
  text = LabelFor(SexLabels, person.sex);
}

void TogglePresent(std::string& text, Person& person) {
  person.present = !person.present;
  text = LabelFor(PresenceLabels, person.present ? 1 : 0);
}

void AddChild(std::string& text, Person& person) {
  // The text is the guard against a second child: a count of 2 becomes 3, the text changes, and
  // choosing the item again does nothing.
  if (text != AddChildText()) return;
  // Checked again because other items may have changed the person since the menu was built, for
  // instance by ending the marriage.
  if (!person.married || !person.present || person.sex == 2) return;
  ++person.childCount;
  text = "Un enfant ajouté"_cp;
}

void EnterCarrierRisk(Toolkit& tk, std::string& text, Person& person) {
  (void)text;  // the item keeps its text
  person.carrierRisk = EnterCarrierRiskOnGauge(tk, person.carrierRisk);
}

void RunPersonMenuAction(Toolkit& tk, PersonMenuAction action, std::string& text, Person& person) {
  switch (action) {
    case PersonMenuAction::ToggleMarried:
      ToggleMarried(text, person);
      break;
    case PersonMenuAction::CyclePhenotype:
      CyclePhenotype(text, person);
      break;
    case PersonMenuAction::CycleSex:
      CycleSex(text, person);
      break;
    case PersonMenuAction::AddChild:
      AddChild(text, person);
      break;
    case PersonMenuAction::TogglePresent:
      TogglePresent(text, person);
      break;
    case PersonMenuAction::EnterCarrierRisk:
      EnterCarrierRisk(tk, text, person);
      break;
    case PersonMenuAction::MenuExit:
      break;
  }
}

void PersonMenu(Toolkit& tk, PedigreeGrid& grid, int generation, int slot, PersonRole role, Person& person) {
  if (!PedigreeGrid::Contains(generation, slot)) return;
  person = grid.At(generation, slot);
  const std::vector<PersonMenuItem> items = PersonMenuItemsFor(grid, generation, slot, role, person);
  const int n = static_cast<int>(items.size());
  assert(n >= 1 && n <= kMaxMenuItems);

  MenuItems texts;
  for (int i = 0; i < n; ++i) texts[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(i)].text;
  Menu menu(tk);
  menu.Init(kPersonMenuCorner.x, kPersonMenuCorner.y, static_cast<std::int16_t>(n + 3), kPersonMenuWidth, texts,
            PersonMenuTitle(generation, slot));
  for (;;) {
    const int c = menu.Run();
    // Choices count from 1 and the last item is the exit: with 4 items, 1 to 3 act and 4 leaves.
    // The action is therefore at index c - 1.
    if (c >= n || c < 1) break;
    std::string text = menu.Item(c);
    RunPersonMenuAction(tk, items[static_cast<std::size_t>(c - 1)].action, text, person);
    menu.SetItem(c, text);
  }
  menu.Done();

  // Waits until the menu closes, so that switching presence off and on again inside it does not
  // lose the marriage.
  if (!person.present) person.married = false;
  grid.At(generation, slot) = person;
}

}  // namespace sylvane
