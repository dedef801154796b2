#pragma once
// The editing of any family, as the window's family screen draws it person
// by person: the operations of the person's menu, their refusals, undo and
// redo back to the opened family, and whether the family has changed since
// it was last saved. No screen code: the screen turns its menus and clicks
// into these calls and shows what they answer.
//
// Rules that every operation keeps. The family always passes CheckFamily
// (family/check.h): both parents or none, a father is a man and a mother a
// woman, nobody their own ancestor, identifiers unique, one connected
// family. It also always reads back the same through the JSON family form
// (family/family_json.h): identifiers and the name are UTF-8 text,
// identifiers non-empty and at most kLongestIdentifier bytes, at most 100
// tests a person, a founder's own genotype prior only on a founder. An
// operation that would break a rule is refused: nothing changes, the
// family, the model and the history stay as they were, and the result says
// why in one short French sentence (UTF-8; every character but those of the
// identifiers it quotes has a code-page-437 form, so the screen converts it
// with Cp437). Each operation costs at most a few passes over the persons
// (O(n)), also at 100,000 persons.
//
// Persons are named by their index in family().persons, as everywhere in a
// Family. Adding appends persons at the end, so the indices of the others
// stay; deleting removes persons and the ones after them move down (the
// screen selects again). New persons get the identifier of the smallest
// whole number greater than every identifier that is a whole number ("1",
// "2", ...), are founders unless they are someone's child, have the
// phenotype unknown and liability class 1.
//
// Couples. Two persons are a couple when they have a child together or
// when one names the other as `partner` (a couple without children). Each
// person's field holds one such link, which is enough: a couple's link is
// held by either of the two, so a man with two wives and no children holds
// one link and the second wife the other. When both are taken the links of
// the persons around are passed along (a chain of childless couples) to
// make room; only a tangle where the childless couples outnumber the
// persons they join has no room, and is refused. A couple that has a child
// needs no link: adding a child to a childless couple frees its link, and
// deleting a couple's last child gives the link back, so the couple stays
// joined as the screen draws it. Couples are a man and a woman, or include
// a person of unknown sex when childless.
//
// A future child (marked hypothetical) gets no partner, children or other
// parents: it stands for a question, not a person of the family.
//
// History. Every change (persons, the family's name, the model and the
// mode) is one step. Undo takes back the last step, redo does it again; a
// new change after an undo drops the steps that were undone. Steps record only what
// they change (the persons touched before and after, the persons added or
// removed with their places), not copies of the family, so the history of
// a long session on a 100,000-person family stays small; undo and redo cost
// a pass over the persons at most (a deletion renumbers).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::family_edit {

using Index = std::int32_t;
inline constexpr Index kNoPerson = family::kNoParent;

// "suggère": the four modes compared, the answers in the one of the
// largest likelihood; 4, as the family screen counts its modes.
inline constexpr int kSuggestedMode = 4;

// What the screen edits: the family, the model it is computed under (both
// written by FamilyJsonText) and the mode whose answers are shown, which
// the file form does not hold (the screen keeps it while the family is
// open, and undo takes it back like any change).
struct EditedFamily {
  family::Family family;
  family::Model model;
  int mode = kSuggestedMode;  // 0 AR, 1 AD, 2 XLR, 3 XLD, or kSuggestedMode
};

// The answer to an operation.
struct EditResult {
  std::string refusal;       // why nothing was done; empty when done
  std::vector<Index> added;  // the persons the operation added, in order
  std::string note;          // what else happened, when something did (French, may be empty)

  bool ok() const { return refusal.empty(); }
};

// What deleting a person would do, for the screen to ask before doing it.
struct DeletionPlan {
  std::string refusal;           // when the person cannot be deleted
  Index person = kNoPerson;      // the person to delete
  std::vector<Index> cutOff;     // the others deleted with it (ascending): the part it alone joined
  std::vector<Index> orphaned;   // its children who stay, now founders (they lose both parents)
  // When the person is the last child of a couple who both stay, the
  // couple stays joined as a couple without children: its two persons.
  Index keptCoupleFirst = kNoPerson, keptCoupleSecond = kNoPerson;

  bool ok() const { return refusal.empty(); }
  // True when deleting takes more than the person: ask to confirm first.
  bool NeedsConfirmation() const { return !cutOff.empty(); }
};

class FamilyEditor {
 public:
  // Edits `opened`, which must pass CheckFamily (the readers see to it;
  // in a family that does not, every change the checks read, of links,
  // sexes and identifiers, is refused with their reason). The opened state is where undo stops; it counts
  // as saved.
  explicit FamilyEditor(EditedFamily opened);

  // "Nouvelle famille": one person, the consultand, of sex `sex`,
  // identifier "1", the family named `name`, the default model. Counts as
  // saved (nothing drawn yet is lost by leaving it).
  static FamilyEditor NewFamily(std::string name, family::Sex sex);

  const EditedFamily& document() const { return document_; }
  const family::Family& family() const { return document_.family; }
  const family::Model& model() const { return document_.model; }

  // --- The person's fields --------------------------------------------
  // Sex: refused for a parent (a father stays a man, a mother a woman) and
  // when it would give a childless couple two partners of one sex. A
  // founder's own genotype prior, which holds for one sex, is dropped (the
  // note says so).
  EditResult SetSex(Index person, family::Sex sex);
  EditResult SetPhenotype(Index person, family::Phenotype phenotype);
  // 1..kLargestLiabilityClass (a class the model lacks is no refusal here:
  // the calculation says so).
  EditResult SetLiabilityClass(Index person, int liabilityClass);
  EditResult SetProband(Index person, bool proband);
  EditResult SetDeceased(Index person, bool deceased);
  // Non-empty, at most kLongestIdentifier bytes of UTF-8 without control
  // characters, not another person's.
  EditResult SetIdentifier(Index person, std::string id);
  // The person's test results, all of them (an empty list removes them):
  // at most 100, sensitivity and specificity from 0 to 1.
  EditResult SetTests(Index person, std::vector<family::TestResult> tests);
  // One more test result, as above.
  EditResult AddTest(Index person, family::TestResult test);
  // 0, 1 or 2 copies known, or nothing to forget it. (Two copies for a man
  // is refused only by the calculation under the X-linked modes.)
  EditResult SetKnownGenotype(Index person, std::optional<int> copies);

  // Adopted in (raised by the couple whose child the family makes the
  // person, the biological parents outside it), adopted out (a child of
  // the family raised elsewhere) or neither. Adopted in only for a person
  // with parents in the family; refused for a future child, and for a twin
  // whose co-twins are not adopted in alike (twins are adopted in all
  // together or none: set it after leaving the group). A person with
  // parents who stops being adopted in loses his own genotype prior, which
  // only a founder for the calculation keeps (the note says so).
  EditResult SetAdopted(Index person, family::Adoption adopted);

  // --- Twins ------------------------------------------------------------
  // Makes `person` and `other` twins of the given zygosity: siblings of the
  // same father and mother in the family, neither a future child, both
  // adopted in or neither. When one of them is already in a group of
  // twins the other joins it, and the whole group takes the zygosity;
  // two persons of two different groups are refused (one leaves his group
  // first). Monozygotic twins are all of one sex.
  EditResult MakeTwins(Index person, Index other, family::Zygosity zygosity);
  // The zygosity of the person's group of twins (monozygotic: all of one
  // sex). Refused for a person who is no twin.
  EditResult SetTwinZygosity(Index person, family::Zygosity zygosity);
  // Takes the person out of his group of twins; a group left with one
  // person is no group any more. Refused for a person who is no twin.
  EditResult LeaveTwinGroup(Index person);
  // The index in family().twins of the person's group, or -1.
  int TwinGroupOf(Index person) const;

  // The family's name (UTF-8 without control characters) and the model
  // (0 < q < 1, penetrances from 0 to 1, class 1 in every mode, classes
  // 1..kLargestLiabilityClass), each one step of the history. The men's
  // values of the autosomal modes, which nothing uses and files leave out,
  // are kept at 0.
  EditResult SetName(std::string name);
  EditResult SetModel(family::Model model);
  // 0..3, or kSuggestedMode.
  EditResult SetMode(int mode);

  // --- Adding persons ---------------------------------------------------
  // Both parents at once, founders: a man and a woman, to a person who has
  // none (and is not a future child). A founder's own genotype prior gives
  // way to the parents (the note says so). added = {father, mother}.
  EditResult AddParents(Index person);
  // A new person as a childless partner: of the other sex (unknown for a
  // person of unknown sex). added = {partner}.
  EditResult AddPartner(Index person);
  // An existing person as a childless partner (how two relatives become a
  // couple): refused for the person itself, a couple already, two persons
  // of one known sex, a future child, or no room for the link (see
  // Couples above).
  EditResult AddPartner(Index person, Index partner);
  // The person's partners: the other parent of each of its children and
  // its childless partners, each once, in the order first met. For the
  // menu of "a child of which partner".
  std::vector<Index> PartnersOf(Index person) const;
  // Children of `person` and `partner`, one per entry of `sexes` (at least
  // one): the two must be a man and a woman. With partner kNoPerson
  // ("partenaire inconnu") a new partner of the other sex is added first
  // (then the person's sex must be known). added = {the new partner, if
  // any, then the children in order}.
  EditResult AddChildren(Index person, Index partner, std::span<const family::Sex> sexes);
  EditResult AddChild(Index person, Index partner, family::Sex sex) { return AddChildren(person, partner, {&sex, 1}); }
  // A brother or sister (of sex `sex`) of a person who has parents: a child
  // of the same two parents. Half-sibs: AddChildren on one parent with
  // another partner. added = {the sibling}.
  EditResult AddSibling(Index person, family::Sex sex);
  // A future child of a couple (man and woman, in either order), marked
  // hypothetical, as a counselling question asks about it; named
  // "father+mother" as the companion names one when that is free (a
  // number otherwise); deleted like any person.
  EditResult AddFutureChild(Index father, Index mother, family::Sex sex);

  // --- Deleting -----------------------------------------------------------
  // What deleting `person` would do. Its children become founders (a child
  // has both parents or none). Whoever was joined to the family only
  // through the person is cut off and deleted with it: the part kept is the
  // one holding `keep` when given, otherwise the one holding the first
  // proband, otherwise the one holding the person of the smallest index
  // (the consultand of a new family). The last child of a couple who both
  // stay leaves them joined as a childless couple (keptCouple...), or cut
  // off like anyone else when there is no room for the link. Refused for
  // the family's only person.
  DeletionPlan PlanDeletion(Index person, Index keep = kNoPerson) const;
  // Deletes as PlanDeletion(person, keep) says (the screen asks first when
  // it NeedsConfirmation). One step of the history.
  EditResult Delete(Index person, Index keep = kNoPerson);

  // --- History and saving ------------------------------------------------
  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }
  // How many steps undo can take back (0 at the opened state).
  std::size_t StepsDone() const { return position_; }
  // False when there is nothing to undo (redo).
  bool Undo();
  bool Redo();
  // What undo (redo) would take back (do again), in French for the menu
  // ("ajout des parents de « 3 »"); empty when nothing.
  std::string UndoLabel() const;
  std::string RedoLabel() const;
  // True when the family or the model differs from what was last saved
  // (or opened): the screen asks before leaving. Undoing back to the saved
  // state makes it false again.
  bool Changed() const { return !saved_ || *saved_ != position_; }
  // The screen has written the document: the current state is the saved one.
  void MarkSaved() { saved_ = position_; }

 private:
  // One change, recorded as what it touches. Done in this order: the
  // persons `touched` take their `after` values (indices as before the
  // change), `appended` are added at the end, then the persons `removed`
  // (ascending indices, their last values in `removedPersons`) are taken
  // out and the others renumbered. Undone in the reverse order.
  struct Step {
    std::string label;
    std::vector<Index> touched;
    std::vector<family::FamilyPerson> before, after;
    std::vector<family::FamilyPerson> appended;
    std::vector<Index> removed;
    std::vector<family::FamilyPerson> removedPersons;
    // The twin groups before a removal, which renumbers them (undo puts them back).
    std::vector<family::TwinGroup> twinsBefore;
    // The twin groups before and after a change of the groups themselves.
    std::optional<std::vector<family::TwinGroup>> groupsBefore, groupsAfter;
    std::optional<std::string> nameBefore, nameAfter;
    std::optional<family::Model> modelBefore, modelAfter;
    std::optional<int> modeBefore, modeAfter;
  };
  class Transaction;
  enum class Guard { Whole, FieldsOnly };

  EditResult Commit(Transaction& transaction, std::string label, Guard guard = Guard::Whole);
  void Apply(const Step& step);
  void Revert(const Step& step);

  EditedFamily document_;
  std::vector<Step> steps_;
  std::size_t position_ = 0;              // steps applied
  std::optional<std::size_t> saved_ = 0;  // position of the saved state, while it can be reached
};

}  // namespace sylvane::family_edit
