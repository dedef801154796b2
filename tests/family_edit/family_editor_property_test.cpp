// Random sequences of editing operations, undo and redo on random
// families. After every step: the family passes the readers' checks, its
// JSON form reads back as the same family and model, a refused operation
// changed nothing, undo gives back exactly the family before the step and
// redo the one after it, and "changed" says whether the saved state is the
// one shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "family/check.h"
#include "family/family_generators.h"
#include "family/family_json.h"
#include "family_edit/family_editor.h"
#include "same_document.h"
#include "text/cp437.h"

namespace sylvane::family_edit {
namespace {

using family::Sex;
using test::DocumentDifference;
using test::Lines;

class RandomSession {
 public:
  RandomSession(std::uint64_t seed, FamilyEditor editor) : random_(seed), editor_(std::move(editor)) {
    states_.push_back(editor_.document());
  }

  void Run(int steps) {
    for (int step = 0; step < steps && !::testing::Test::HasFatalFailure(); ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      Step();
    }
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
  Sex AnySex() { return static_cast<Sex>(Below(3)); }

  // Mostly a person of the family, now and then one out of range.
  Index AnyPerson() {
    const int n = static_cast<int>(editor_.family().size());
    if (Below(20) == 0) return Below(2) == 0 ? -1 : n;
    return Below(n);
  }

  // Zygosities of the program, now and then one out of range.
  family::Zygosity AnyZygosity() { return static_cast<family::Zygosity>(Below(20) == 0 ? 3 : Below(3)); }

  // A brother or sister of the same two parents when there is one, so that
  // twins are made often; the person itself otherwise.
  Index AnySibling(Index person) {
    const auto& persons = editor_.family().persons;
    if (person < 0 || static_cast<std::size_t>(person) >= persons.size()) return person;
    const family::FamilyPerson& p = persons[static_cast<std::size_t>(person)];
    std::vector<Index> siblings;
    for (std::size_t i = 0; i < persons.size(); ++i) {
      if (static_cast<Index>(i) != person && p.father != kNoPerson && persons[i].father == p.father &&
          persons[i].mother == p.mother) {
        siblings.push_back(static_cast<Index>(i));
      }
    }
    return siblings.empty() ? person : siblings[static_cast<std::size_t>(Below(static_cast<int>(siblings.size())))];
  }

  // Mostly one of the twins when there are some.
  Index AnyTwin() {
    const auto& twins = editor_.family().twins;
    if (twins.empty() || Below(4) == 0) return AnyPerson();
    const auto& members = twins[static_cast<std::size_t>(Below(static_cast<int>(twins.size())))].members;
    return members[static_cast<std::size_t>(Below(static_cast<int>(members.size())))];
  }

  std::string AnyIdentifier() {
    if (Below(4) == 0) return editor_.family().persons[static_cast<std::size_t>(Below(static_cast<int>(editor_.family().size())))].id;
    if (Below(10) == 0) return "";
    return "p" + std::to_string(Below(40)) + (Below(5) == 0 ? " é" : "");
  }

  family::Model AnyModel() {
    family::Model model;
    model.alleleFrequency = Below(10) == 0 ? 0.0 : 0.001 + 0.5 * Uniform();
    model.penetrance[static_cast<std::size_t>(Below(4))][1 + Below(3)].female = {Uniform(), Uniform(), Uniform()};
    if (Below(10) == 0) model.penetrance[static_cast<std::size_t>(Below(4))].erase(1);
    return model;
  }

  EditResult Operation(std::string& what) {
    FamilyEditor& e = editor_;
    switch (Below(22)) {
      case 0: what = "sex"; return e.SetSex(AnyPerson(), AnySex());
      case 1: what = "phenotype"; return e.SetPhenotype(AnyPerson(), static_cast<family::Phenotype>(Below(3)));
      case 2: what = "class"; return e.SetLiabilityClass(AnyPerson(), Below(5));
      case 3: what = "proband"; return e.SetProband(AnyPerson(), Below(2) == 0);
      case 4: what = "deceased"; return e.SetDeceased(AnyPerson(), Below(2) == 0);
      case 5: what = "identifier"; return e.SetIdentifier(AnyPerson(), AnyIdentifier());
      case 6: what = "test"; return Below(4) == 0 ? e.SetTests(AnyPerson(), {}) : e.AddTest(AnyPerson(), {Below(2) == 0, Uniform(), Below(8) == 0 ? 1.2 : Uniform()});
      case 7: what = "genotype"; return e.SetKnownGenotype(AnyPerson(), Below(4) == 0 ? std::nullopt : std::optional<int>(Below(4)));
      case 8: what = "name"; return e.SetName(Below(8) == 0 ? "a\tb" : "famille " + std::to_string(Below(5)));
      case 9: what = "model"; return e.SetModel(AnyModel());
      case 10: what = "parents"; return e.AddParents(AnyPerson());
      case 11: what = "new partner"; return e.AddPartner(AnyPerson());
      case 12: what = "partner"; return e.AddPartner(AnyPerson(), AnyPerson());
      case 13: {
        what = "children";
        std::vector<Sex> sexes(static_cast<std::size_t>(Below(4)));
        for (Sex& sex : sexes) sex = AnySex();
        return e.AddChildren(AnyPerson(), Below(3) == 0 ? kNoPerson : AnyPerson(), sexes);
      }
      case 14: what = "sibling"; return e.AddSibling(AnyPerson(), AnySex());
      case 15: what = "future child"; return e.AddFutureChild(AnyPerson(), AnyPerson(), AnySex());
      case 16: what = "mode"; return e.SetMode(Below(7) - 1);
      case 17: what = "twins"; {
        const Index person = AnyPerson();
        return e.MakeTwins(person, Below(4) == 0 ? AnyPerson() : AnySibling(person), AnyZygosity());
      }
      case 18: what = "zygosity"; return e.SetTwinZygosity(AnyTwin(), AnyZygosity());
      case 19: what = "leave twins"; return e.LeaveTwinGroup(AnyTwin());
      case 20: what = "adopted"; return e.SetAdopted(AnyPerson(), static_cast<family::Adoption>(Below(4)));
      default: {
        what = "delete";
        const Index person = AnyPerson();
        const DeletionPlan plan = editor_.PlanDeletion(person, Below(3) == 0 ? AnyPerson() : kNoPerson);
        if (plan.ok()) {
          EXPECT_EQ(std::find(plan.cutOff.begin(), plan.cutOff.end(), person), plan.cutOff.end());
          EXPECT_TRUE(std::is_sorted(plan.cutOff.begin(), plan.cutOff.end()));
        }
        return editor_.Delete(person, Below(3) == 0 ? AnyPerson() : kNoPerson);
      }
    }
  }

  void Step() {
    const int roll = Below(10);
    if (roll == 0 && editor_.CanUndo()) {
      ASSERT_TRUE(editor_.Undo());
      --position_;
      ExpectAt("undo");
    } else if (roll == 1 && editor_.CanRedo()) {
      ASSERT_TRUE(editor_.Redo());
      ++position_;
      ExpectAt("redo");
    } else if (roll == 2) {
      editor_.MarkSaved();
      saved_ = position_;
    } else {
      std::string what;
      const std::size_t before = editor_.StepsDone();
      ASSERT_EQ(before, position_);
      const EditResult result = Operation(what);
      SCOPED_TRACE(what + (result.ok() ? "" : " refused: " + result.refusal));
      std::string cp437;
      EXPECT_TRUE(TryCp437(result.refusal, cp437)) << result.refusal;
      if (!result.ok() || editor_.StepsDone() == before) {
        EXPECT_EQ(editor_.StepsDone(), before);
        EXPECT_TRUE(result.added.empty());
        ExpectAt("unchanged");
        return;
      }
      for (const Index added : result.added) EXPECT_LT(static_cast<std::size_t>(added), editor_.family().size());
      // A new step drops the ones undone, and with them a saved state
      // among them.
      states_.resize(position_ + 1);
      if (saved_ && *saved_ > position_) saved_.reset();
      states_.push_back(editor_.document());
      ++position_;
      ++done_;
      ExpectSoundAndReadBack();
    }
  }

  void ExpectAt(const char* how) {
    ASSERT_EQ(editor_.StepsDone(), position_) << how;
    ASSERT_EQ(DocumentDifference(editor_.document(), states_[position_], Lines::Compared), "") << how;
    EXPECT_EQ(editor_.Changed(), saved_ != position_) << how;
  }

  void ExpectSoundAndReadBack() {
    const auto fault = family::CheckFamily(editor_.family());
    ASSERT_FALSE(fault) << *fault;
    EXPECT_EQ(editor_.Changed(), saved_ != position_);
    const family::FamilyFileRead read = family::ReadFamilyJson(family::FamilyJsonText(editor_.family(), editor_.model()));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.families.size(), 1u);
    ASSERT_TRUE(read.families[0].ok()) << read.families[0].error;
    // The file form holds no mode: the screen keeps it.
    const EditedFamily reopened{read.families[0].family, *read.families[0].model, editor_.document().mode};
    ASSERT_EQ(DocumentDifference(editor_.document(), reopened, Lines::Ignored), "");
  }

 public:
  int done() const { return done_; }

 private:
  std::mt19937_64 random_;
  FamilyEditor editor_;
  std::vector<EditedFamily> states_;  // states_[k]: the document after k steps
  std::size_t position_ = 0;
  std::optional<std::size_t> saved_ = 0;
  int done_ = 0;
};

TEST(FamilyEditorPropertyTest, RandomSessionsOnNewFamilies) {
  int done = 0;
  for (std::uint64_t seed = 1; seed <= 150 && !HasFatalFailure(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomSession session(seed, FamilyEditor::NewFamily("nouvelle", static_cast<Sex>(seed % 3)));
    session.Run(80);
    done += session.done();
  }
  // The sequences must mostly do things, not only be refused.
  EXPECT_GT(done, 150 * 20);
}

TEST(FamilyEditorPropertyTest, RandomSessionsOnLoopedFamilies) {
  int done = 0;
  for (std::uint64_t seed = 1; seed <= 150 && !HasFatalFailure(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Opened as the program opens it, from its file. A man's prior from
    // the generator may give two copies on the X, which a file cannot hold:
    // such a prior is left out.
    family::Family generated = family::test::RandomSmallFamily(seed, 14);
    for (family::FamilyPerson& p : generated.persons) {
      if (p.sex == Sex::Male && p.prior && ((*p.prior)[2][2] != 0.0 || (*p.prior)[3][2] != 0.0)) p.prior.reset();
    }
    family::FamilyFileRead read = family::ReadFamilyJson(family::FamilyJsonText(generated, family::test::RandomModel(seed)));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_TRUE(read.families[0].ok()) << read.families[0].error;
    EditedFamily document{std::move(read.families[0].family), *read.families[0].model, kSuggestedMode};
    RandomSession session(seed * 7919, FamilyEditor(std::move(document)));
    session.Run(60);
    done += session.done();
  }
  EXPECT_GT(done, 150 * 15);
}

}  // namespace
}  // namespace sylvane::family_edit
