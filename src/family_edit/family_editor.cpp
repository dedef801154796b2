/*
 * Edits a family held in memory, with undo and redo. An operation first tests its arguments and
 * refuses with a message in French while the document is still untouched; then it opens a
 * Transaction, changes the document in place through it, and hands it to Commit. The Transaction
 * gathers a Step with the values before and after the change, which Commit stores in a linear
 * history and which Revert and Apply replay in either direction. Persons are known by their
 * position in the family, so only a removal renumbers them, and it does so as the last act of a
 * Transaction.
 */
#include "family_edit/family_editor.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "family/check.h"
#include "family/family_file.h"
#include "family/person_text.h"

namespace sylvane::family_edit {

using family::Family;
using family::FamilyPerson;
using family::Model;
using family::Phenotype;
using family::Sex;
using family::TestResult;

namespace {

// The most test results a person keeps, as the JSON family form reads them.
constexpr std::size_t kMostTests = 100;

// Every negative index fails before the cast, which would turn it into a huge position. The
// operations call this on the indices they are given before they use At, which does no test of its
// own.
bool IsPerson(const Family& family, Index i) { return i >= 0 && static_cast<std::size_t>(i) < family.size(); }

// Precondition: `i` is a person of the family. The reference points into the vector of persons, so
// it dies when a person is appended or removed; callers that append must look the person up again.
const FamilyPerson& At(const Family& family, Index i) { return family.persons[static_cast<std::size_t>(i)]; }

std::string Named(const Family& family, Index i) { return family::QuotedId(At(family, i).id); }

// A result with a refusal is how an operation says that nothing changed. An EditResult returned as
// `{}` is a success without a note, used when the value asked for is already in place, so that no
// empty step enters the history.
EditResult Refused(std::string why) {
  EditResult result;
  result.refusal = std::move(why);
  return result;
}

std::string NoSuchPerson(Index i) { return "pas de personne n° " + std::to_string(i) + " dans la famille"; }

// An enum can hold a value outside its names through a cast, so values from callers are tested
// before they reach the document.
bool IsSex(Sex sex) { return sex == Sex::Unknown || sex == Sex::Male || sex == Sex::Female; }

// Unknown stays Unknown: the new partner of a person of unknown sex is of unknown sex too.
Sex OtherSex(Sex sex) { return sex == Sex::Male ? Sex::Female : sex == Sex::Female ? Sex::Male : Sex::Unknown; }

// Text the JSON family form writes and reads back unchanged, and that
// sends nothing to a terminal: UTF-8 without control characters.
bool IsPlainText(std::string_view text) {
  // The encoding is tested first, so the scan below sees only well-formed text, where a byte under
  // 0x20 or equal to 0x7f is a character of its own and never part of a longer one.
  if (!family::IsUtf8(text)) return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, the bytes of accented letters are negative and would count as below
    // 0x20 without this cast; "é" would then be refused.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// Identifiers for `count` new persons: whole numbers above every identifier
// that is one (of at most nine digits, so the sum cannot overflow), none
// equal to an identifier of the family.
std::vector<std::string> FreshIdentifiers(const Family& family, std::size_t count) {
  // Views into the family's own identifiers, valid only while the family does not change. The
  // identifiers handed back are strings of their own, so callers may ask for them before they
  // append.
  std::unordered_set<std::string_view> taken;
  taken.reserve(family.size());
  std::int64_t largest = 0;
  for (const FamilyPerson& p : family.persons) {
    taken.insert(p.id);
    // The length is tested before the digits are read, so std::stoll gets one to nine digits and
    // cannot throw. Leading zeros count as part of the number: "007" gives 7.
    if (p.id.empty() || p.id.size() > 9) continue;
    if (!std::all_of(p.id.begin(), p.id.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    largest = std::max<std::int64_t>(largest, std::stoll(p.id));
  }
  std::vector<std::string> ids;
  // With "1", "2" and "5b" in the family the largest number is 2 and the first identifier is "3".
  // The test against `taken` still matters: after "999999999" comes "1000000000", which has ten
  // digits and may be in use without having counted towards the largest.
  for (std::int64_t next = largest + 1; ids.size() < count; ++next) {
    std::string id = std::to_string(next);
    if (!taken.contains(id)) ids.push_back(std::move(id));
  }
  return ids;
}

// The fields not set here keep the defaults of FamilyPerson; callers fill in parents, partner or
// marks before they append the person.
FamilyPerson NewPerson(std::string id, Sex sex) {
  FamilyPerson p;
  p.id = std::move(id);
  p.sex = sex;
  return p;
}

// Whether one of the two names the other as its partner.
bool Linked(const Family& family, Index a, Index b) { return At(family, a).partner == b || At(family, b).partner == a; }

// The persons whose partner fields pass along to make room for one more
// link held by `from`: `from`, its partner, that one's partner, ... up to
// one whose field is free (empty or naming `gone`, a person about to be
// deleted). Nothing when the walk comes back on itself: every person it
// meets holds a link already, and there is no room.
std::optional<std::vector<Index>> RoomFrom(const Family& family, Index from, Index gone) {
  // The path begins with `from`, so its front is the person who will carry the new link and its
  // back the one whose field is free. With partner fields 3 to 5, 5 to 8 and 8 empty, the path
  // from 3 is 3, 5, 8.
  std::vector<Index> path{from};
  std::unordered_set<Index> seen{from};
  for (Index at = from;;) {
    // A field naming `gone` counts as free because that person's links disappear with the
    // deletion. Callers who delete nobody pass kNoPerson, which makes the two conditions the same.
    const Index next = At(family, at).partner;
    if (next == kNoPerson || next == gone) return path;
    // Each person has one partner field, so the walk follows a single chain. Meeting someone twice
    // means it has entered a ring, and without this stop it would never end.
    if (!seen.insert(next).second) return std::nullopt;
    path.push_back(next);
    at = next;
  }
}

// Room for a link between a and b: the path from whichever of the two has
// room, that person first.
std::optional<std::vector<Index>> RoomForLink(const Family& family, Index a, Index b, Index gone) {
  if (auto path = RoomFrom(family, a, gone)) return path;
  return RoomFrom(family, b, gone);
}

// Disjoint sets over person positions, used to find who remains connected once somebody is
// deleted. Two persons are in the same part exactly when Find gives the same root for both; which
// person serves as root depends on the order of the joins, so only equality of roots means
// anything.
class Components {
 public:
  // Everyone starts as the root of a part of their own.
  explicit Components(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), Index{0}); }
  // Climbs to the root and shortens the way by pointing each visited person at its grandparent, so
  // later searches are quicker. It writes to the table although it only answers a question, and it
  // needs a valid position: kNoPerson must be filtered out before the call.
  Index Find(Index i) {
    while (parent_[static_cast<std::size_t>(i)] != i) {
      auto& up = parent_[static_cast<std::size_t>(i)];
      up = parent_[static_cast<std::size_t>(up)];
      i = up;
    }
    return i;
  }
  // Hangs the root of one part under the root of the other. If both are already in one part, the
  // root is pointed at itself and nothing changes.
  void Join(Index a, Index b) { parent_[static_cast<std::size_t>(Find(a))] = Find(b); }

 private:
  std::vector<Index> parent_;
};

// Takes the persons `removed` (ascending) out of the family and renumbers
// the others' links; a link to a removed person becomes none (the caller
// has cleared them). A removed twin leaves his group, and a group left with
// fewer than two is no longer one. Hands back the removed persons.
std::vector<FamilyPerson> RemovePersons(Family& family, const std::vector<Index>& removed) {
  const std::size_t n = family.size();
  // Maps old positions to new ones, with kNoPerson left for the removed. Out of five persons with
  // 1 and 3 removed, the old positions 0, 2 and 4 become 0, 1 and 2.
  std::vector<Index> newIndex(n, kNoPerson);
  std::vector<FamilyPerson> out;
  out.reserve(removed.size());
  std::size_t r = 0;
  Index kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // One forward pass with a single cursor into `removed` is enough only because that list is
    // ascending and has no duplicates; an entry out of order would be passed over and its person
    // kept.
    if (r < removed.size() && static_cast<std::size_t>(removed[r]) == i) {
      ++r;
      // The removed person leaves with its links still in the old numbering. That is what
      // ReinsertPersons counts on when it puts the person back without translating them.
      out.push_back(std::move(family.persons[i]));
      continue;
    }
    newIndex[i] = kept;
    // Persons slide down into the gaps and never overtake one not yet read, since `kept` is at
    // most `i`. The test avoids moving a person onto itself before the first gap.
    if (static_cast<std::size_t>(kept) != i) family.persons[static_cast<std::size_t>(kept)] = std::move(family.persons[i]);
    ++kept;
  }
  family.persons.resize(static_cast<std::size_t>(kept));
  const auto renumber = [&](std::int32_t& link) {
    if (link != kNoPerson) link = newIndex[static_cast<std::size_t>(link)];
  };
  // Renumbering waits until all have moved, because a link may point to a person further on whose
  // new position was not yet known during the pass.
  for (FamilyPerson& p : family.persons) {
    renumber(p.father);
    renumber(p.mother);
    renumber(p.partner);
  }
  for (family::TwinGroup& group : family.twins) {
    for (std::int32_t& m : group.members) renumber(m);
    // A removed twin was turned into kNoPerson by the renumbering just above, so this erases
    // exactly the members who have left.
    std::erase(group.members, kNoPerson);
  }
  std::erase_if(family.twins, [](const family::TwinGroup& group) { return group.members.size() < 2; });
  return out;
}

// Puts the persons removed by RemovePersons back at their places.
void ReinsertPersons(Family& family, const std::vector<Index>& removed, const std::vector<FamilyPerson>& persons) {
  const std::size_t n = family.size() + removed.size();
  // The inverse of the table in RemovePersons: from present position to the one before the
  // removal. With 1 and 3 out of five persons removed, it holds 0, 2, 4. The twin groups are not
  // rebuilt here; Revert restores them from the step's own copy.
  std::vector<Index> oldIndex;
  oldIndex.reserve(family.size());
  std::size_t r = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (r < removed.size() && static_cast<std::size_t>(removed[r]) == i) {
      ++r;
      continue;
    }
    oldIndex.push_back(static_cast<Index>(i));
  }
  std::vector<FamilyPerson> all(n);
  for (std::size_t j = 0; j < family.size(); ++j) {
    FamilyPerson& p = family.persons[j];
    for (std::int32_t* link : {&p.father, &p.mother, &p.partner}) {
      if (*link != kNoPerson) *link = oldIndex[static_cast<std::size_t>(*link)];
    }
    all[static_cast<std::size_t>(oldIndex[j])] = std::move(p);
  }
  // These persons are copied and not moved, as the step keeps them for a later redo and undo.
  // Their links need no translation, being still in the numbering that has just been restored.
  for (std::size_t k = 0; k < removed.size(); ++k) all[static_cast<std::size_t>(removed[k])] = persons[k];
  family.persons = std::move(all);
}

bool SameModel(const Model& a, const Model& b) {
  return a.alleleFrequency == b.alleleFrequency && a.penetrance == b.penetrance;
}

// Gives the first problem found, or nothing.
std::optional<std::string> ModelProblem(const Model& model) {
  // Written as a negated condition so that a NaN frequency, for which both comparisons are false,
  // is refused too.
  const double q = model.alleleFrequency;
  if (!(q > 0.0 && q < 1.0)) return "la fréquence de l'allèle doit être strictement entre 0 et 1";
  const auto probability = [](double v) { return std::isfinite(v) && v >= 0.0 && v <= 1.0; };
  // A model defines the modes it gives penetrances for (a family file's may
  // name only some); each of them has class 1.
  const bool anyMode = std::any_of(model.penetrance.begin(), model.penetrance.end(),
                                   [](const auto& classes) { return !classes.empty(); });
  if (!anyMode) return "le modèle doit donner la pénétrance de la classe de risque 1 dans au moins un mode";
  for (int m = 0; m < family::kFamilyModes; ++m) {
    const auto& classes = model.penetrance[static_cast<std::size_t>(m)];
    if (!classes.empty() && !classes.contains(1)) {
      return "la classe de risque 1 doit avoir sa pénétrance dans chaque mode que le modèle définit";
    }
    // Classes may have gaps, such as 1 and 3 without 2, as long as each number is in range. The
    // values for men are tested in every mode, including those where SetModel later sets them to
    // 0.
    for (const auto& [k, p] : classes) {
      if (k < 1 || k > family::kLargestLiabilityClass) {
        return "les classes de risque vont de 1 à " + std::to_string(family::kLargestLiabilityClass);
      }
      const bool sound = std::all_of(p.female.begin(), p.female.end(), probability) &&
                         std::all_of(p.male.begin(), p.male.end(), probability);
      if (!sound) return "une pénétrance est une probabilité, de 0 à 1";
    }
  }
  return std::nullopt;
}

// Both ends are allowed: a sensitivity or specificity of exactly 0 or 1 passes, while NaN and
// infinities do not.
std::optional<std::string> TestProblem(const TestResult& test) {
  const auto probability = [](double v) { return std::isfinite(v) && v >= 0.0 && v <= 1.0; };
  if (!probability(test.sensitivity) || !probability(test.specificity)) {
    return "la sensibilité et la spécificité d'un test vont de 0 à 1";
  }
  return std::nullopt;
}

}  // namespace

// The change an operation is making, recorded as it goes so that it can be
// undone exactly: each person touched keeps its value from before its
// first change.
class FamilyEditor::Transaction {
 public:
  // The size at the start separates persons who existed before, recorded one by one by Touch, from
  // those appended, recorded whole by Finish. There is no rollback on destruction: once something
  // has changed, the transaction must reach Commit, and so the operations settle their refusals
  // before opening one.
  explicit Transaction(EditedFamily& document) : document_(document), sizeBefore_(document.family.size()) {}

  // The only way an operation should get at an existing person to change it, since the copy for
  // undoing is taken here, before the caller writes. A second call for the same person records
  // nothing, which keeps the oldest value. The reference is good until the next Append, which may
  // move the whole vector.
  FamilyPerson& Touch(Index i) {
    auto& persons = document_.family.persons;
    // An appended person is left out of the record: undoing drops it altogether, and its final
    // state is copied in Finish.
    if (static_cast<std::size_t>(i) < sizeBefore_ && touchedAt_.emplace(i, step_.touched.size()).second) {
      step_.touched.push_back(i);
      step_.before.push_back(persons[static_cast<std::size_t>(i)]);
    }
    return persons[static_cast<std::size_t>(i)];
  }

  // New persons go only at the end, so existing positions and the links that use them stay valid,
  // and undoing can simply cut the tail off. The returned position can be used as a link straight
  // away.
  Index Append(FamilyPerson person) {
    document_.family.persons.push_back(std::move(person));
    return static_cast<Index>(document_.family.size() - 1);
  }

  // To be called at most once in a transaction, like SetModel, SetTwins and SetMode: a second call
  // would overwrite the value from before with the intermediate one, and undoing would stop
  // halfway.
  void SetName(std::string name) {
    step_.nameBefore = document_.family.name;
    step_.nameAfter = name;
    document_.family.name = std::move(name);
  }

  void SetModel(Model model) {
    step_.modelBefore = document_.model;
    step_.modelAfter = model;
    document_.model = std::move(model);
  }

  // Replaces the whole list of groups, so callers edit a copy and hand it over. These two copies
  // serve changes made to the groups themselves; what a removal does to the groups is covered by
  // `twinsBefore`, taken in Finish.
  void SetTwins(std::vector<family::TwinGroup> twins) {
    step_.groupsBefore = document_.family.twins;
    step_.groupsAfter = twins;
    document_.family.twins = std::move(twins);
  }

  void SetMode(int mode) {
    step_.modeBefore = document_.mode;
    step_.modeAfter = mode;
    document_.mode = mode;
  }

  // Marks the persons `removed` (ascending) to be taken out at the end.
  // Every link to them from a person who stays is cleared first, recorded
  // like any change, so that undoing gives the links back.
  void Remove(std::vector<Index> removed) {
    // Nobody is moved yet. Positions keep their meaning until Finish, so this must come after the
    // last Append, and `removed` must be ascending for RemovePersons.
    std::vector<bool> gone(document_.family.size(), false);
    for (const Index i : removed) gone[static_cast<std::size_t>(i)] = true;
    const auto isGone = [&](std::int32_t link) { return link != kNoPerson && gone[static_cast<std::size_t>(link)]; };
    for (std::size_t i = 0; i < document_.family.size(); ++i) {
      const FamilyPerson& p = document_.family.persons[i];
      // Those who go keep their links as they are, to come back with them on undo. Only those who
      // stay and point at somebody leaving are touched, so the step does not grow with the whole
      // family.
      if (gone[i] || !(isGone(p.father) || isGone(p.mother) || isGone(p.partner))) continue;
      FamilyPerson& changed = Touch(static_cast<Index>(i));
      for (std::int32_t* link : {&changed.father, &changed.mother, &changed.partner}) {
        if (isGone(*link)) *link = kNoPerson;
      }
    }
    step_.removed = std::move(removed);
  }

  // The step, with the removal done.
  Step Finish() {
    // The order matters: the final values and the appended persons are copied while positions are
    // still the old ones, then the groups are saved, and only then are persons taken out. Apply
    // follows the same order. The step is moved out, so a transaction is finished once.
    auto& persons = document_.family.persons;
    for (const Index i : step_.touched) step_.after.push_back(persons[static_cast<std::size_t>(i)]);
    step_.appended.assign(persons.begin() + static_cast<std::ptrdiff_t>(sizeBefore_), persons.end());
    if (!step_.removed.empty()) {
      step_.twinsBefore = document_.family.twins;
      step_.removedPersons = RemovePersons(document_.family, step_.removed);
    }
    return std::move(step_);
  }

 private:
  // The recording acts on the editor's own document and not on a copy; `touchedAt_` is there to
  // recognise a person already recorded.
  EditedFamily& document_;
  std::size_t sizeBefore_;
  Step step_;
  std::unordered_map<Index, std::size_t> touchedAt_;
};

// Precondition: the family already passes the checks. The assertion vanishes when NDEBUG is
// defined, so it is for callers in development and does not replace a test on input. It reads
// `document_`, because `opened` has been moved from by then.
FamilyEditor::FamilyEditor(EditedFamily opened) : document_(std::move(opened)) {
  assert(!family::CheckFamily(document_.family));
}

// A family is never empty, so a new one starts with one person, "1". An invalid sex becomes
// Unknown here instead of a refusal, since there is no result to carry one.
FamilyEditor FamilyEditor::NewFamily(std::string name, Sex sex) {
  EditedFamily document;
  document.family.name = std::move(name);
  document.family.persons.push_back(NewPerson("1", IsSex(sex) ? sex : Sex::Unknown));
  return FamilyEditor(std::move(document));
}

// Replays a step from its recorded values without running the operation again, so a redone person
// gets the same identifier and position. The document must be exactly as it was before the step.
// Touched persons are written first and removals come after the additions, because all positions
// in the step belong to the numbering before removal.
void FamilyEditor::Apply(const Step& step) {
  auto& persons = document_.family.persons;
  for (std::size_t k = 0; k < step.touched.size(); ++k) persons[static_cast<std::size_t>(step.touched[k])] = step.after[k];
  persons.insert(persons.end(), step.appended.begin(), step.appended.end());
  if (!step.removed.empty()) RemovePersons(document_.family, step.removed);
  if (step.groupsAfter) document_.family.twins = *step.groupsAfter;
  if (step.nameAfter) document_.family.name = *step.nameAfter;
  if (step.modelAfter) document_.model = *step.modelAfter;
  if (step.modeAfter) document_.mode = *step.modeAfter;
}

// Undoes in the reverse order of Apply. The removed must return first: that restores the old
// numbering, on which both the cut of the appended tail and the positions of the touched persons
// depend.
void FamilyEditor::Revert(const Step& step) {
  auto& persons = document_.family.persons;
  if (step.groupsBefore) document_.family.twins = *step.groupsBefore;
  if (!step.removed.empty()) {
    ReinsertPersons(document_.family, step.removed, step.removedPersons);
    // RemovePersons may have shrunk or dissolved groups, which cannot be worked out from the
    // persons put back, so the list is taken from the copy made before the removal.
    document_.family.twins = step.twinsBefore;
  }
  // Appended persons are the last ones once the removed are back. With 10 persons before and 2
  // appended, the size goes from 12 to 10.
  persons.resize(persons.size() - step.appended.size());
  for (std::size_t k = 0; k < step.touched.size(); ++k) persons[static_cast<std::size_t>(step.touched[k])] = step.before[k];
  if (step.nameBefore) document_.family.name = *step.nameBefore;
  if (step.modelBefore) document_.model = *step.modelBefore;
  if (step.modeBefore) document_.mode = *step.modeBefore;
}

// Keeps the change when the family still passes the readers' checks (the
// operations see to it; this is the last guard, so that no fault of theirs
// can leave a family the program would refuse to read), otherwise takes it
// back and says why. A change of fields the checks do not read (phenotype,
// class, marks, evidence, the name, the model) needs no guard, and skips
// its pass over the family.
EditResult FamilyEditor::Commit(Transaction& transaction, std::string label, Guard guard) {
  // Finish comes first so that the check sees the family as it will stand, with the removals done,
  // and so that there is a complete step to revert if it fails.
  Step step = transaction.Finish();
  step.label = std::move(label);
  EditResult result;
  std::optional<std::string> fault;
  if (guard == Guard::Whole) fault = family::CheckFamily(document_.family);
  if (fault) {
    Revert(step);
    result.refusal = *fault;
    return result;
  }
  // A new change after some undos drops the steps that could have been redone; they describe a
  // document that no longer follows from this one.
  steps_.resize(position_);
  // With three steps, a save at 3 and two undos, the position is 1 and the saved state lies among
  // the steps just dropped. Left in place, the mark would match again after two new changes,
  // though the document then differs from what was saved.
  if (saved_ && *saved_ > position_) saved_.reset();
  steps_.push_back(std::move(step));
  ++position_;
  return result;
}

// `position_` counts the steps in force: those before it are applied, those from it on can be
// redone. It is lowered first, so it then names the step to revert, which stays in the list for
// Redo.
bool FamilyEditor::Undo() {
  if (!CanUndo()) return false;
  Revert(steps_[--position_]);
  return true;
}

// The step at `position_` is the next one to apply; afterwards the position stands just past it.
bool FamilyEditor::Redo() {
  if (!CanRedo()) return false;
  Apply(steps_[position_++]);
  return true;
}

// The label to undo is that of the last step applied, the one to redo that of the step after it;
// an empty string means there is none.
std::string FamilyEditor::UndoLabel() const { return CanUndo() ? steps_[position_ - 1].label : std::string(); }
std::string FamilyEditor::RedoLabel() const { return CanRedo() ? steps_[position_].label : std::string(); }

// --- The person's fields ----------------------------------------------------

EditResult FamilyEditor::SetSex(Index person, Sex sex) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  if (!IsSex(sex)) return Refused("sexe inconnu du programme");
  const FamilyPerson& p = At(f, person);
  if (p.sex == sex) return {};
  // A parent's sex says which of the two links of the child it fills, so it is fixed as long as
  // the person has a child, and even a change to Unknown is refused.
  for (const FamilyPerson& child : f.persons) {
    if (child.father == person) {
      return Refused(Named(f, person) + " est le père de " + family::QuotedId(child.id) + " : il reste un homme");
    }
    if (child.mother == person) {
      return Refused(Named(f, person) + " est la mère de " + family::QuotedId(child.id) + " : elle reste une femme");
    }
  }
  // Persons with children were refused above, so those found here are tied by a partner field
  // alone. Unknown conflicts with nobody, on either side.
  if (sex != Sex::Unknown) {
    for (const Index other : PartnersOf(person)) {
      if (At(f, other).sex == sex) {
        return Refused(Named(f, person) + " et son conjoint " + Named(f, other) + " seraient du même sexe");
      }
    }
  }
  Transaction t(document_);
  FamilyPerson& changed = t.Touch(person);
  changed.sex = sex;
  EditResult result;
  // The prior goes in the same step as the sex, so one undo brings both back.
  if (changed.prior) {
    changed.prior.reset();
    result.note = "la loi de génotype propre de " + Named(f, person) + ", qui tenait au sexe, est retirée";
  }
  const std::string label = "sexe de " + Named(f, person);
  // The result of Commit matters only when it refuses; otherwise the caller gets the one that
  // carries the note. Other operations with a note or added persons end in the same way.
  EditResult committed = Commit(t, label);
  if (!committed.ok()) return committed;
  return result;
}

// Setting the phenotype already there succeeds without a step, and this is tested before the
// refusal for a child to come.
EditResult FamilyEditor::SetPhenotype(Index person, Phenotype phenotype) {
  if (!IsPerson(family(), person)) return Refused(NoSuchPerson(person));
  if (phenotype != Phenotype::Unknown && phenotype != Phenotype::Normal && phenotype != Phenotype::Affected) {
    return Refused("phénotype inconnu du programme");
  }
  if (At(family(), person).phenotype == phenotype) return {};
  // Its phenotype is what the question asks: a family file refuses one given.
  if (At(family(), person).hypothetical) return Refused("un enfant à venir n'a pas de phénotype observé");
  Transaction t(document_);
  t.Touch(person).phenotype = phenotype;
  return Commit(t, "phénotype de " + Named(family(), person), Guard::FieldsOnly);
}

// The lowest class is 1, the one ModelProblem requires in every mode that a model defines.
EditResult FamilyEditor::SetLiabilityClass(Index person, int liabilityClass) {
  if (!IsPerson(family(), person)) return Refused(NoSuchPerson(person));
  if (liabilityClass < 1 || liabilityClass > family::kLargestLiabilityClass) {
    return Refused("la classe de risque va de 1 à " + std::to_string(family::kLargestLiabilityClass));
  }
  if (At(family(), person).liabilityClass == liabilityClass) return {};
  Transaction t(document_);
  t.Touch(person).liabilityClass = liabilityClass;
  return Commit(t, "classe de risque de " + Named(family(), person), Guard::FieldsOnly);
}

// Marks on others are left alone, so several persons may be probands at once; PlanDeletion then
// takes the first by position.
EditResult FamilyEditor::SetProband(Index person, bool proband) {
  if (!IsPerson(family(), person)) return Refused(NoSuchPerson(person));
  if (At(family(), person).proband == proband) return {};
  Transaction t(document_);
  t.Touch(person).proband = proband;
  return Commit(t, "cas index " + Named(family(), person), Guard::FieldsOnly);
}

EditResult FamilyEditor::SetDeceased(Index person, bool deceased) {
  if (!IsPerson(family(), person)) return Refused(NoSuchPerson(person));
  if (At(family(), person).deceased == deceased) return {};
  Transaction t(document_);
  t.Touch(person).deceased = deceased;
  return Commit(t, (deceased ? "décès de " : "vivant : ") + Named(family(), person), Guard::FieldsOnly);
}

EditResult FamilyEditor::SetIdentifier(Index person, std::string id) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  if (id.empty()) return Refused("l'identifiant ne peut pas être vide");
  if (id.size() > family::kLongestIdentifier) {
    return Refused("l'identifiant a " + std::to_string(family::kLongestIdentifier) + " octets au plus");
  }
  if (!IsPlainText(id)) return Refused("l'identifiant contient un caractère de contrôle ou mal codé");
  if (At(f, person).id == id) return {};
  // The person's own identifier need not be skipped: if it were equal to the new one, the method
  // would have returned above.
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f.persons[i].id == id) return Refused("l'identifiant " + family::QuotedId(id) + " est déjà celui d'une autre personne");
  }
  // The label is made before the change so that it shows the old identifier. Links are positions
  // and not names, so nobody else needs an update.
  const std::string label = "identifiant de " + Named(f, person);
  Transaction t(document_);
  t.Touch(person).id = std::move(id);
  return Commit(t, label);
}

// Replaces the whole list; an empty one takes all the tests away. One bad test refuses the whole
// list, so nothing is stored in part.
EditResult FamilyEditor::SetTests(Index person, std::vector<TestResult> tests) {
  if (!IsPerson(family(), person)) return Refused(NoSuchPerson(person));
  if (tests.size() > kMostTests) return Refused("une personne a " + std::to_string(kMostTests) + " tests au plus");
  for (const TestResult& test : tests) {
    if (auto problem = TestProblem(test)) return Refused(*problem);
  }
  if (At(family(), person).tests == tests) return {};
  Transaction t(document_);
  t.Touch(person).tests = std::move(tests);
  return Commit(t, "tests de " + Named(family(), person), Guard::FieldsOnly);
}

// Works on a copy and goes through SetTests, which holds the limit and the test of the values. A
// person with 100 tests is therefore refused a further one there. The index is tested here as
// well, because the list is read first.
EditResult FamilyEditor::AddTest(Index person, TestResult test) {
  if (!IsPerson(family(), person)) return Refused(NoSuchPerson(person));
  std::vector<TestResult> tests = At(family(), person).tests;
  tests.push_back(test);
  return SetTests(person, std::move(tests));
}

// An empty `copies` withdraws the known genotype, which is different from 0, a known genotype
// without the disease allele.
EditResult FamilyEditor::SetKnownGenotype(Index person, std::optional<int> copies) {
  if (!IsPerson(family(), person)) return Refused(NoSuchPerson(person));
  if (copies && (*copies < 0 || *copies > 2)) return Refused("le génotype est le nombre de copies : 0, 1 ou 2");
  if (At(family(), person).knownGenotype == copies) return {};
  Transaction t(document_);
  t.Touch(person).knownGenotype = copies;
  return Commit(t, "génotype de " + Named(family(), person), Guard::FieldsOnly);
}

// An empty name is accepted, unlike an empty identifier, because nothing refers to a family by it
// here.
EditResult FamilyEditor::SetName(std::string name) {
  if (!IsPlainText(name)) return Refused("le nom contient un caractère de contrôle ou mal codé");
  if (family().name == name) return {};
  Transaction t(document_);
  t.SetName(std::move(name));
  return Commit(t, "nom de la famille", Guard::FieldsOnly);
}

// The model is tested as given, before the values for men in the first two modes are cleared, so
// an impossible value there is refused and not silently dropped.
EditResult FamilyEditor::SetModel(Model model) {
  if (auto problem = ModelProblem(model)) return Refused(*problem);
  // The autosomal modes use no separate values for men, and the file form
  // leaves them out: they are kept at 0 so that the model reads back the same.
  for (int m = 0; m < 2; ++m) {
    for (auto& [k, p] : model.penetrance[static_cast<std::size_t>(m)]) p.male = {};
  }
  if (SameModel(document_.model, model)) return {};
  Transaction t(document_);
  t.SetModel(std::move(model));
  return Commit(t, "modèle", Guard::FieldsOnly);
}

// The upper bound is itself accepted: kSuggestedMode is a valid choice besides the modes below it.
EditResult FamilyEditor::SetMode(int mode) {
  if (mode < 0 || mode > kSuggestedMode) return Refused("mode inconnu du programme");
  if (document_.mode == mode) return {};
  Transaction t(document_);
  t.SetMode(mode);
  return Commit(t, "mode", Guard::FieldsOnly);
}

// --- Adoption and twins ------------------------------------------------------

namespace {

bool IsAdoption(family::Adoption a) {
  return a == family::Adoption::None || a == family::Adoption::In || a == family::Adoption::Out;
}

bool IsZygosity(family::Zygosity z) {
  return z == family::Zygosity::Monozygotic || z == family::Zygosity::Dizygotic || z == family::Zygosity::Unknown;
}

// Whatever is neither of the first two reads as unknown zygosity, so callers test the value with
// IsZygosity first.
const char* ZygosityLabel(family::Zygosity z) {
  return z == family::Zygosity::Monozygotic ? "vrais jumeaux"
         : z == family::Zygosity::Dizygotic ? "faux jumeaux"
                                            : "jumeaux de zygotie inconnue";
}

// Why monozygotic twins `members` cannot be: two of different sexes.
std::optional<std::string> MixedSexes(const Family& f, const std::vector<std::int32_t>& members) {
  // The group must have at least one member, since all are compared with the first. Unknown counts
  // as a sex of its own: an Unknown beside a Male is refused, two Unknowns are not.
  for (const std::int32_t m : members) {
    if (At(f, m).sex != At(f, members[0]).sex) {
      return "les vrais jumeaux " + Named(f, members[0]) + " et " + Named(f, m) + " doivent être du même sexe";
    }
  }
  return std::nullopt;
}

}  // namespace

// The answer is a position in the list of groups, or -1, and holds only until that list changes:
// when a group is dissolved, those after it move down by one.
int FamilyEditor::TwinGroupOf(Index person) const {
  const auto& twins = family().twins;
  for (std::size_t g = 0; g < twins.size(); ++g) {
    if (std::find(twins[g].members.begin(), twins[g].members.end(), person) != twins[g].members.end()) {
      return static_cast<int>(g);
    }
  }
  return -1;
}

// Only passing into or out of In has conditions attached to parents and twins; going from None to
// Out and back is free of them.
EditResult FamilyEditor::SetAdopted(Index person, family::Adoption adopted) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  if (!IsAdoption(adopted)) return Refused("adoption inconnue du programme");
  const FamilyPerson& p = At(f, person);
  if (p.adopted == adopted) return {};
  if (p.hypothetical) return Refused("un enfant à venir n'est pas adopté");
  if (adopted == family::Adoption::In && f.IsFounder(person)) {
    return Refused(Named(f, person) + " n'a pas de parents dans la famille : ajoutez d'abord ceux qui l'ont adopté");
  }
  // Twins must agree on being In or not. One twin cannot cross that line alone, and since this
  // method changes one person at a time, the whole group has to be taken apart before any member
  // crosses it.
  const bool inBefore = p.adopted == family::Adoption::In, inAfter = adopted == family::Adoption::In;
  const int group = TwinGroupOf(person);
  if (group >= 0 && inBefore != inAfter) {
    return Refused(Named(f, person) + " a des jumeaux : ils sont adoptés dans la famille tous ensemble ou aucun");
  }
  Transaction t(document_);
  FamilyPerson& changed = t.Touch(person);
  changed.adopted = adopted;
  EditResult result;
  // While In, a person may have both parents and a genotype law of its own. Once no longer In, it
  // takes its genotype from those parents, so the law is dropped in the same step and undo
  // restores it.
  if (inBefore && !f.IsFounder(person) && changed.prior) {
    changed.prior.reset();
    result.note = "la loi de génotype propre de " + Named(f, person) + ", qui n'a plus cours puisqu'il a ses parents, est retirée";
  }
  const std::string label = "adoption de " + Named(f, person);
  EditResult committed = Commit(t, label);
  return committed.ok() ? result : committed;
}

// Starts a group, extends the one that either person belongs to, or changes the zygosity when both
// share one. Two separate groups are never merged.
EditResult FamilyEditor::MakeTwins(Index person, Index other, family::Zygosity zygosity) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  if (!IsPerson(f, other)) return Refused(NoSuchPerson(other));
  if (!IsZygosity(zygosity)) return Refused("zygotie inconnue du programme");
  if (person == other) return Refused(Named(f, person) + " ne peut pas être son propre jumeau");
  const FamilyPerson& a = At(f, person);
  const FamilyPerson& b = At(f, other);
  if (a.hypothetical || b.hypothetical) return Refused("un enfant à venir n'a pas de jumeau");
  // One test is enough for both persons: the next one requires the same parents, so the other
  // cannot be a founder either.
  if (f.IsFounder(person)) return Refused(Named(f, person) + " n'a pas de parents : ajoutez d'abord ses parents");
  if (a.father != b.father || a.mother != b.mother) {
    return Refused(Named(f, person) + " et " + Named(f, other) + " n'ont pas le même père et la même mère");
  }
  if ((a.adopted == family::Adoption::In) != (b.adopted == family::Adoption::In)) {
    return Refused("les jumeaux " + Named(f, person) + " et " + Named(f, other) +
                   " doivent être adoptés tous les deux ou aucun");
  }
  int groupA = TwinGroupOf(person), groupB = TwinGroupOf(other);
  if (groupA >= 0 && groupA == groupB) {
    if (f.twins[static_cast<std::size_t>(groupA)].zygosity == zygosity) return {};
    return SetTwinZygosity(person, zygosity);
  }
  if (groupA >= 0 && groupB >= 0) {
    return Refused(Named(f, other) + " a déjà ses jumeaux : qu'il quitte d'abord son groupe");
  }
  std::vector<family::TwinGroup> twins = f.twins;
  // Exchanged so that `person` is always the one with a group. For a group of 4 and 5, a call with
  // 6 and 4 becomes 4 and 6, and 6 is added. The references `a` and `b` still mean the persons as
  // first given.
  if (groupA < 0 && groupB >= 0) {
    std::swap(groupA, groupB);
    std::swap(person, other);
  }
  if (groupA >= 0) {
    twins[static_cast<std::size_t>(groupA)].members.push_back(other);
    // Zygosity belongs to the group and not to a pair, so adding a third twin resets it for the
    // first two as well.
    twins[static_cast<std::size_t>(groupA)].zygosity = zygosity;
  } else {
    twins.push_back(family::TwinGroup{{person, other}, zygosity});
    groupA = static_cast<int>(twins.size() - 1);
  }
  if (zygosity == family::Zygosity::Monozygotic) {
    // The test covers the enlarged group and not just the two persons named, since the new
    // zygosity binds them all. Only the copy has changed so far, so refusing needs no undoing.
    if (auto fault = MixedSexes(f, twins[static_cast<std::size_t>(groupA)].members)) return Refused(*fault);
  }
  const std::string label = std::string(ZygosityLabel(zygosity)) + " : " + Named(f, person) + " et " + Named(f, other);
  Transaction t(document_);
  t.SetTwins(std::move(twins));
  return Commit(t, label);
}

// The value applies to all members of the group, whichever of them is named.
EditResult FamilyEditor::SetTwinZygosity(Index person, family::Zygosity zygosity) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  if (!IsZygosity(zygosity)) return Refused("zygotie inconnue du programme");
  const int group = TwinGroupOf(person);
  if (group < 0) return Refused(Named(f, person) + " n'a pas de jumeau");
  const family::TwinGroup& g = f.twins[static_cast<std::size_t>(group)];
  if (g.zygosity == zygosity) return {};
  if (zygosity == family::Zygosity::Monozygotic) {
    if (auto fault = MixedSexes(f, g.members)) return Refused(*fault);
  }
  std::vector<family::TwinGroup> twins = f.twins;
  twins[static_cast<std::size_t>(group)].zygosity = zygosity;
  const std::string label = "zygotie des jumeaux de " + Named(f, person);
  Transaction t(document_);
  t.SetTwins(std::move(twins));
  return Commit(t, label);
}

EditResult FamilyEditor::LeaveTwinGroup(Index person) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  const int group = TwinGroupOf(person);
  if (group < 0) return Refused(Named(f, person) + " n'a pas de jumeau");
  std::vector<family::TwinGroup> twins = f.twins;
  std::erase(twins[static_cast<std::size_t>(group)].members, person);
  // A group of 3 and 4 that loses 3 has one member left and is erased; a group of 3, 4 and 5 goes
  // on as 4 and 5 with the same zygosity.
  if (twins[static_cast<std::size_t>(group)].members.size() < 2) twins.erase(twins.begin() + group);
  const std::string label = Named(f, person) + " n'est plus jumeau";
  Transaction t(document_);
  t.SetTwins(std::move(twins));
  return Commit(t, label);
}

// --- Adding persons -----------------------------------------------------------

std::vector<Index> FamilyEditor::PartnersOf(Index person) const {
  // A couple can be joined in three ways, all gathered here: by a child who names both, by the
  // other's partner field, or by the person's own. An invalid index gives an empty list.
  const Family& f = family();
  std::vector<Index> partners;
  if (!IsPerson(f, person)) return partners;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const FamilyPerson& p = f.persons[i];
    if (p.father == person && p.mother != kNoPerson) partners.push_back(p.mother);
    if (p.mother == person && p.father != kNoPerson) partners.push_back(p.father);
    if (p.partner == person) partners.push_back(static_cast<Index>(i));
  }
  if (At(f, person).partner != kNoPerson) partners.push_back(At(f, person).partner);
  // A couple with three children is found three times, so duplicates are taken out, and
  // std::unique removes only neighbours. AddPartner also relies on the ascending order for its
  // binary search.
  std::sort(partners.begin(), partners.end());
  partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
  std::erase(partners, person);
  return partners;
}

EditResult FamilyEditor::AddParents(Index person) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  if (!f.IsFounder(person)) return Refused(Named(f, person) + " a déjà ses parents");
  if (At(f, person).hypothetical) return Refused("un enfant à venir ne reçoit pas d'autres parents");
  const std::vector<std::string> ids = FreshIdentifiers(f, 2);
  const std::string label = "parents de " + Named(f, person);
  Transaction t(document_);
  EditResult result;
  // The braces fix the order of evaluation, so the father is appended first and `added` holds
  // father, then mother.
  result.added = {t.Append(NewPerson(ids[0], Sex::Male)), t.Append(NewPerson(ids[1], Sex::Female))};
  // The child is looked up only after both have been appended: a reference taken earlier could
  // point into memory the vector has since given up.
  FamilyPerson& child = t.Touch(person);
  child.father = result.added[0];
  child.mother = result.added[1];
  // A law of its own is for a person without parents, so it cannot stay beside the new links.
  if (child.prior) {
    child.prior.reset();
    result.note = "la loi de génotype propre de " + family::QuotedId(child.id) + " cède la place à ses parents";
  }
  EditResult committed = Commit(t, label);
  return committed.ok() ? result : committed;
}

// Adds a new person who carries the link, so no room has to be made, and it works even when
// `person` already has a partner. The partner gets the opposite sex, or Unknown when the person's
// sex is.
EditResult FamilyEditor::AddPartner(Index person) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  if (At(f, person).hypothetical) return Refused("un enfant à venir n'a pas de conjoint");
  const std::vector<std::string> ids = FreshIdentifiers(f, 1);
  const std::string label = "conjoint de " + Named(f, person);
  Transaction t(document_);
  FamilyPerson partner = NewPerson(ids[0], OtherSex(At(f, person).sex));
  partner.partner = person;  // the new person's own field is free
  EditResult result;
  result.added = {t.Append(std::move(partner))};
  EditResult committed = Commit(t, label);
  return committed.ok() ? result : committed;
}

// Joins two persons who are both in the family already. The link takes one partner field, and when
// both are in use the links around them are turned to free one, without parting any couple.
EditResult FamilyEditor::AddPartner(Index person, Index partner) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  if (!IsPerson(f, partner)) return Refused(NoSuchPerson(partner));
  if (person == partner) return Refused("une personne n'est pas son propre conjoint");
  if (At(f, person).hypothetical || At(f, partner).hypothetical) return Refused("un enfant à venir n'a pas de conjoint");
  const Sex a = At(f, person).sex;
  // Two unknown sexes pass, as does an unknown beside a known one; only two equal known sexes are
  // refused.
  if (a != Sex::Unknown && a == At(f, partner).sex) {
    return Refused(Named(f, person) + " et " + Named(f, partner) + " sont du même sexe");
  }
  const std::vector<Index> partners = PartnersOf(person);
  if (std::binary_search(partners.begin(), partners.end(), partner)) {
    return Refused(Named(f, person) + " et " + Named(f, partner) + " forment déjà un couple");
  }
  // For partner fields 3 to 5, 5 to 8 and 8 empty, joining 3 and 9 gives the path 3, 5, 8. Then 8
  // names 5, 5 names 3 and 3 names 9: the couples 3 and 5, 5 and 8 remain, told from the other
  // side.
  const auto room = RoomForLink(f, person, partner, kNoPerson);
  if (!room) {
    return Refused("pas de place pour ce couple : trop de couples sans enfants autour de " + Named(f, person) + " et " +
            Named(f, partner));
  }
  // The path may start from either of the two, so the one to be named is whichever does not head
  // it.
  const Index other = room->front() == person ? partner : person;
  const std::string label = "couple " + Named(f, person) + " et " + Named(f, partner);
  Transaction t(document_);
  // Each person of the path hands its link on to the next, the last one's
  // field being free, and the first takes the new link.
  for (std::size_t k = room->size() - 1; k > 0; --k) t.Touch((*room)[k]).partner = (*room)[k - 1];
  t.Touch(room->front()).partner = other;
  return Commit(t, label);
}

// With kNoPerson as `partner`, a new partner of the opposite sex is created in the same step.
// `added` then starts with that partner, followed by the children in the order of `sexes`.
EditResult FamilyEditor::AddChildren(Index person, Index partner, std::span<const Sex> sexes) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  if (partner != kNoPerson && !IsPerson(f, partner)) return Refused(NoSuchPerson(partner));
  if (sexes.empty()) return Refused("aucun enfant demandé");
  if (!std::all_of(sexes.begin(), sexes.end(), IsSex)) return Refused("sexe inconnu du programme");
  if (f.size() + sexes.size() + 1 > family::kMostPersons) {
    return Refused("une famille compte " + std::to_string(family::kMostPersons) + " personnes au plus");
  }
  const FamilyPerson& p = At(f, person);
  if (p.hypothetical) return Refused("un enfant à venir n'a pas d'enfants");
  // Father and mother are told apart by sex, so both must be known before a child can be linked to
  // them.
  if (p.sex == Sex::Unknown) {
    return Refused(Named(f, person) + " est de sexe inconnu : une personne de sexe inconnu n'a pas d'enfants");
  }
  if (partner != kNoPerson) {
    if (partner == person) return Refused("il faut deux parents");
    const FamilyPerson& q = At(f, partner);
    if (q.hypothetical) return Refused("un enfant à venir n'a pas d'enfants");
    if (q.sex == Sex::Unknown) {
      return Refused(Named(f, partner) + " est de sexe inconnu : une personne de sexe inconnu n'a pas d'enfants");
    }
    if (q.sex == p.sex) return Refused(Named(f, person) + " et " + Named(f, partner) + " sont du même sexe");
  }
  // One identifier more when the partner is new; that one takes the first and the children the
  // following.
  std::vector<std::string> ids = FreshIdentifiers(f, sexes.size() + (partner == kNoPerson ? 1 : 0));
  const std::string label = (sexes.size() == 1 ? "enfant de " : "enfants de ") + Named(f, person);
  Transaction t(document_);
  EditResult result;
  std::size_t nextId = 0;
  Index other = partner;
  if (other == kNoPerson) {
    other = t.Append(NewPerson(ids[nextId++], OtherSex(p.sex)));
    result.added.push_back(other);
  }
  // Read again through the family, because `p` may no longer be valid after the new partner was
  // appended.
  const bool isFather = family().persons[static_cast<std::size_t>(person)].sex == Sex::Male;
  const Index father = isFather ? person : other;
  const Index mother = isFather ? other : person;
  for (const Sex sex : sexes) {
    FamilyPerson child = NewPerson(ids[nextId++], sex);
    child.father = father;
    child.mother = mother;
    result.added.push_back(t.Append(std::move(child)));
  }
  // The couple is joined by its children now: a link between them is no
  // longer needed, and freeing it leaves room for another.
  if (partner != kNoPerson) {
    if (At(family(), person).partner == partner) t.Touch(person).partner = kNoPerson;
    if (At(family(), partner).partner == person) t.Touch(partner).partner = kNoPerson;
  }
  EditResult committed = Commit(t, label);
  return committed.ok() ? result : committed;
}

// The sibling shares both parents but nothing else: it is not adopted and joins no twin group,
// even if `person` has one.
EditResult FamilyEditor::AddSibling(Index person, Sex sex) {
  const Family& f = family();
  if (!IsPerson(f, person)) return Refused(NoSuchPerson(person));
  if (f.IsFounder(person)) return Refused(Named(f, person) + " n'a pas de parents : ajoutez d'abord ses parents");
  if (!IsSex(sex)) return Refused("sexe inconnu du programme");
  const std::vector<std::string> ids = FreshIdentifiers(f, 1);
  const std::string label = "frère ou soeur de " + Named(f, person);
  Transaction t(document_);
  FamilyPerson sibling = NewPerson(ids[0], sex);
  // The parents are copied before Append, while the person can still be read, and they are
  // positions that appending does not change.
  sibling.father = At(f, person).father;
  sibling.mother = At(f, person).mother;
  EditResult result;
  result.added = {t.Append(std::move(sibling))};
  EditResult committed = Commit(t, label);
  return committed.ok() ? result : committed;
}

// Adds a child whose genotype is the question, marked hypothetical. Other operations read that
// mark to refuse it a phenotype, a partner, children, twins or adoption.
EditResult FamilyEditor::AddFutureChild(Index father, Index mother, Sex sex) {
  const Family& f = family();
  if (!IsPerson(f, father)) return Refused(NoSuchPerson(father));
  if (!IsPerson(f, mother)) return Refused(NoSuchPerson(mother));
  if (!IsSex(sex)) return Refused("sexe inconnu du programme");
  // The two parents may be given in either order. After the exchange, one test of the sexes
  // refuses two men, two women and an unknown sex alike.
  if (At(f, father).sex == Sex::Female) std::swap(father, mother);
  if (father == mother || At(f, father).sex != Sex::Male || At(f, mother).sex != Sex::Female) {
    return Refused("les parents d'un enfant à venir sont un homme et une femme");
  }
  if (At(f, father).hypothetical || At(f, mother).hypothetical) return Refused("un enfant à venir n'a pas d'enfants");
  std::string id = At(f, father).id + "+" + At(f, mother).id;
  // The child of 12 and 13 is called "12+13". A second one for the same couple finds that name
  // taken and gets a plain number instead.
  if (id.size() > family::kLongestIdentifier ||
      std::any_of(f.persons.begin(), f.persons.end(), [&](const FamilyPerson& p) { return p.id == id; })) {
    id = FreshIdentifiers(f, 1)[0];
  }
  const std::string label = "enfant à venir de " + Named(f, father) + " et " + Named(f, mother);
  Transaction t(document_);
  FamilyPerson child = NewPerson(std::move(id), sex);
  child.father = father;
  child.mother = mother;
  child.hypothetical = true;
  EditResult result;
  result.added = {t.Append(std::move(child))};
  EditResult committed = Commit(t, label);
  return committed.ok() ? result : committed;
}

// --- Deleting -------------------------------------------------------------------

DeletionPlan FamilyEditor::PlanDeletion(Index person, Index keep) const {
  // Works out what a deletion would do without changing anything, so it can be shown before Delete
  // repeats it. The result lists who would be cut off, who would lose their parents, and which
  // couple must be linked to stay together.
  const Family& f = family();
  DeletionPlan plan;
  plan.person = person;
  if (!IsPerson(f, person)) {
    plan.refusal = NoSuchPerson(person);
    return plan;
  }
  if (f.size() == 1) {
    plan.refusal = "la famille garde au moins une personne";
    return plan;
  }
  const std::size_t n = f.size();
  const FamilyPerson& gone = At(f, person);

  // The couple of its parents stays joined when it is their last child.
  if (gone.father != kNoPerson && !Linked(f, gone.father, gone.mother)) {
    bool another = false;
    for (std::size_t i = 0; i < n && !another; ++i) {
      another = static_cast<Index>(i) != person && f.persons[i].father == gone.father &&
                f.persons[i].mother == gone.mother;
    }
    // The person's own links count as free, as they go with it. Without room the couple is not
    // kept, and one of the two may end up among those cut off.
    if (!another && RoomForLink(f, gone.father, gone.mother, person)) {
      plan.keptCoupleFirst = gone.father;
      plan.keptCoupleSecond = gone.mother;
    }
  }

  // Take 0 and 1, parents of 2, who has a child 4 with 3. Deleting 2 leaves 0 and 1 as a kept
  // couple, while 3 and 4 stand alone, for 4 loses both parents. With 0 as the anchor, 3 and 4 are
  // cut off.
  Components parts(n);
  for (std::size_t i = 0; i < n; ++i) {
    const FamilyPerson& p = f.persons[i];
    const auto self = static_cast<Index>(i);
    if (self == person) continue;
    // A child of the person deleted is tied to neither parent, since its links to both are
    // cleared. The test on the father alone is enough because parents are given as a pair.
    if (p.father != kNoPerson && p.father != person && p.mother != person) {
      parts.Join(self, p.father);
      parts.Join(self, p.mother);
    }
    if (p.partner != kNoPerson && p.partner != person) parts.Join(self, p.partner);
  }
  if (plan.keptCoupleFirst != kNoPerson) parts.Join(plan.keptCoupleFirst, plan.keptCoupleSecond);

  // Decides which part survives: the one with `keep` if that is another person of the family, else
  // the one with the first proband other than the person, else that of position 0, or 1 when 0 is
  // deleted. Position 1 exists, as a family of one was refused above.
  Index anchor = kNoPerson;
  if (IsPerson(f, keep) && keep != person) anchor = keep;
  for (std::size_t i = 0; i < n && anchor == kNoPerson; ++i) {
    if (f.persons[i].proband && static_cast<Index>(i) != person) anchor = static_cast<Index>(i);
  }
  if (anchor == kNoPerson) anchor = person == 0 ? 1 : 0;
  const Index kept = parts.Find(anchor);
  for (std::size_t i = 0; i < n; ++i) {
    const auto self = static_cast<Index>(i);
    if (self == person) continue;
    if (parts.Find(self) != kept) {
      // The loop goes up through the positions, so the list is ascending, as Delete and the
      // removal need. A child who is cut off is not listed as orphaned too, since it leaves with
      // its links intact.
      plan.cutOff.push_back(self);
    } else if (f.persons[i].father == person || f.persons[i].mother == person) {
      plan.orphaned.push_back(self);
    }
  }
  // A couple outside the part that stays is removed anyway, so there is no link to make. Testing
  // one of them is enough, because they were joined above.
  if (plan.keptCoupleFirst != kNoPerson && parts.Find(plan.keptCoupleFirst) != kept) {
    plan.keptCoupleFirst = plan.keptCoupleSecond = kNoPerson;
  }
  return plan;
}

// Makes the plan afresh from the same arguments, so the outcome is what PlanDeletion shows for the
// family as it stands. All changes use the old positions, and the renumbering comes last, inside
// Commit.
EditResult FamilyEditor::Delete(Index person, Index keep) {
  const DeletionPlan plan = PlanDeletion(person, keep);
  if (!plan.ok()) return Refused(plan.refusal);
  const Family& f = family();
  // The label and the note are written now, since positions may name other persons once the
  // removal is done.
  std::string label = "suppression de " + Named(f, person);
  if (!plan.cutOff.empty()) {
    label += " et de " + std::to_string(plan.cutOff.size()) + (plan.cutOff.size() == 1 ? " autre" : " autres");
  }
  EditResult result;
  if (plan.keptCoupleFirst != kNoPerson) {
    result.note = Named(f, plan.keptCoupleFirst) + " et " + Named(f, plan.keptCoupleSecond) +
                  " restent un couple sans enfants";
  }
  // The path is found before any field changes, with the person's own links
  // counted as free, as the plan found it.
  std::optional<std::vector<Index>> room;
  if (plan.keptCoupleFirst != kNoPerson) room = RoomForLink(f, plan.keptCoupleFirst, plan.keptCoupleSecond, person);

  Transaction t(document_);
  for (const Index child : plan.orphaned) {
    FamilyPerson& c = t.Touch(child);
    // Both links go, even when the other parent stays, so that no child is left with a single
    // parent.
    c.father = kNoPerson;
    c.mother = kNoPerson;
  }
  if (room) {
    const Index first = room->front();
    const Index other = first == plan.keptCoupleFirst ? plan.keptCoupleSecond : plan.keptCoupleFirst;
    // The last person on the path may still name the one being deleted; it is overwritten here,
    // before Remove clears whatever links to that person remain.
    for (std::size_t k = room->size() - 1; k > 0; --k) t.Touch((*room)[k]).partner = (*room)[k - 1];
    t.Touch(first).partner = other;
  }
  std::vector<Index> removed = plan.cutOff;
  // Inserted at its sorted place, as the list must stay ascending. The plan never puts the person
  // itself among those cut off, so there is no duplicate.
  removed.insert(std::lower_bound(removed.begin(), removed.end(), person), person);
  t.Remove(std::move(removed));
  EditResult committed = Commit(t, label);
  return committed.ok() ? result : committed;
}

}  // namespace sylvane::family_edit
