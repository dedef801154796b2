// The family screen's editing without a screen: the document follows the
// editor through changes, undo and redo and knows when it is unsaved; a
// new family is saved under a name no file has; and what the person's
// menu reads from typed text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "family_screen/family_editing.h"
#include "family_screen/person_edit_menu.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

using family::Sex;

// Parents are given as indices into persons, so the man must stay at 0 and the woman at 1 for the
// child's links to hold. The tests below address the child as person 2. Model and mode are left at
// their defaults, 0.01 and 4, which the model test counts on when it undoes everything.
FamilyDocument OneCouple() {
  FamilyDocument document;
  document.family.name = "Couple";
  family::FamilyPerson man;
  man.id = "M";
  man.sex = Sex::Male;
  family::FamilyPerson woman;
  woman.id = "F";
  woman.sex = Sex::Female;
  family::FamilyPerson child;
  child.id = "C";
  child.father = 0;
  child.mother = 1;
  document.family.persons = {man, woman, child};
  return document;
}

TEST(FamilyEditing, TheDocumentFollowsChangesUndoAndRedo) {
  FamilyDocument document = OneCouple();
  FamilyEditing editing(document);
  ASSERT_TRUE(editing.editor().AddSibling(2, Sex::Female).ok());
  // Until Sync the document is as it was: the screen syncs after each change.
  EXPECT_EQ(document.family.size(), 3u);
  // Sync carries the editor's family into the document, from three persons to four, and raises the
  // unsaved flag. Undo and Redo below need no such call: they bring the document up to date
  // themselves.
  editing.Sync();
  EXPECT_EQ(document.family.size(), 4u);
  EXPECT_TRUE(document.unsaved);
  EXPECT_TRUE(editing.Undo());
  EXPECT_EQ(document.family.size(), 3u);
  EXPECT_FALSE(document.unsaved);  // back where it was opened
  EXPECT_TRUE(editing.Redo());
  EXPECT_EQ(document.family.size(), 4u);
  // Only one step had been undone, so a second Redo has nothing left to bring back.
  EXPECT_FALSE(editing.Redo());
  // Saved moves the clean point from the opening state to the present one. The three-person state,
  // clean a moment ago, now counts as a change.
  editing.Saved();
  EXPECT_FALSE(document.unsaved);
  EXPECT_TRUE(editing.Undo());
  EXPECT_TRUE(document.unsaved);  // the saved state has four persons
}

TEST(FamilyEditing, ADocumentOpenedUnsavedStaysUnsavedUntilWritten) {
  FamilyDocument document = OneCouple();
  // The flag has to be set before FamilyEditing is built over the document. Going back to the
  // opening state then does not clear it, unlike in the test above, because that state was never
  // written either.
  document.unsaved = true;
  FamilyEditing editing(document);
  ASSERT_TRUE(editing.editor().SetProband(2, true).ok());
  editing.Sync();
  EXPECT_TRUE(editing.Undo());
  EXPECT_TRUE(document.unsaved);
  editing.Saved();
  EXPECT_FALSE(document.unsaved);
}

TEST(FamilyEditing, TheModelDialogsChangesAreStepsAndARefusedModelIsPutBack) {
  FamilyDocument document = OneCouple();
  FamilyEditing editing(document);
  // Both values are written straight into the document, past the editor. AdoptModelAndMode
  // compares them with what the editor holds and records one step for the model and one for the
  // mode, hence two.
  document.model.alleleFrequency = 0.05;
  document.mode = 1;
  EXPECT_EQ(editing.AdoptModelAndMode(), "");
  EXPECT_EQ(editing.editor().StepsDone(), 2u);
  EXPECT_TRUE(document.unsaved);
  // Nothing changed: no step.
  EXPECT_EQ(editing.AdoptModelAndMode(), "");
  EXPECT_EQ(editing.editor().StepsDone(), 2u);
  // A frequency above 1 is refused with a message, and the document gets back the last accepted
  // value, 0.05, not the 0.01 it was opened with. The refusal leaves no step, as the two undos
  // below reach the opening state.
  document.model.alleleFrequency = 1.5;
  EXPECT_NE(editing.AdoptModelAndMode(), "");
  EXPECT_DOUBLE_EQ(document.model.alleleFrequency, 0.05);
  // Steps come off in reverse order: the mode was recorded last, so it returns to 4 first, and the
  // frequency follows.
  EXPECT_TRUE(editing.Undo());
  EXPECT_EQ(document.mode, 4);
  EXPECT_TRUE(editing.Undo());
  EXPECT_DOUBLE_EQ(document.model.alleleFrequency, 0.01);
  EXPECT_FALSE(document.unsaved);
}

TEST(FamilyEditing, ANewFamilyIsSavedWhereNoFileIs) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sylvane-new-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  EXPECT_EQ(FreeSavePath(dir, "Dupont"), dir / "Dupont.json");
  std::ofstream(dir / "Dupont.json") << "{}";
  std::ofstream(dir / "Dupont-2.json") << "{}";
  EXPECT_EQ(FreeSavePath(dir, "Dupont"), dir / "Dupont-3.json");
  // The slash, the blank and the leading dot each become an underscore, so a typed name cannot
  // lead out of the folder.
  EXPECT_EQ(FreeSavePath(dir, "../x y"), dir / "_._x_y.json");

  FamilyDocument document = OneCouple();
  FamilyEditing editing(document);
  ASSERT_TRUE(editing.editor().SetProband(2, true).ok());
  editing.Sync();
  // The pending proband change goes with the old family and its history, so a caller that wants to
  // keep it must save first. The two files made above are still there, which is why the path is
  // Dupont-3.
  editing.StartNewFamily("Dupont", Sex::Female, dir);
  EXPECT_EQ(document.family.name, "Dupont");
  ASSERT_EQ(document.family.size(), 1u);
  EXPECT_EQ(document.family.persons[0].sex, Sex::Female);
  EXPECT_EQ(document.savePath, dir / "Dupont-3.json");
  EXPECT_TRUE(document.file.empty());
  EXPECT_FALSE(document.unsaved);
  EXPECT_FALSE(editing.Undo());  // the history starts again
  std::filesystem::remove_all(dir);
}

TEST(PersonEditMenu, TypedSexesAndDecimals) {
  struct SexCase {
    std::string typed;
    // Case and blanks do not matter, and both ? and i give an unknown sex. One letter that is not
    // understood voids the whole entry: mx gives no sexes at all, not a single male.
    std::vector<Sex> sexes;
  } sexCases[] = {
      {"mff", {Sex::Male, Sex::Female, Sex::Female}},
      {"M F ?", {Sex::Male, Sex::Female, Sex::Unknown}},
      {"g i", {Sex::Male, Sex::Unknown}},
      {"mx", {}},
      {"  ", {}},
  };
  for (const SexCase& c : sexCases) EXPECT_EQ(SexesFromLetters(c.typed), c.sexes) << c.typed;
  struct DecimalCase {
    std::string typed;
    // -1 stands for text that is refused, which works because a typed -1 is refused too. Comma and
    // point both serve as the decimal mark, but a second mark or an exponent is not accepted.
    double value;
  } decimalCases[] = {{"0,95", 0.95}, {"0.9", 0.9}, {"1", 1.0}, {",5", 0.5}, {"", -1},
                      {"1,2,3", -1},  {"-1", -1},   {"abc", -1}, {",", -1},  {"1e3", -1}};
  for (const DecimalCase& c : decimalCases) EXPECT_DOUBLE_EQ(TypedDecimal(c.typed), c.value) << c.typed;
}

TEST(PersonEditMenu, FieldTextsShowTheValuesWithinFiftyCharacters) {
  family::FamilyPerson person;
  person.id = "Élise";
  person.sex = Sex::Female;
  person.phenotype = family::Phenotype::Affected;
  person.liabilityClass = 3;
  person.proband = true;
  person.tests = {{true, 0.9, 0.95}, {false, 1, 1}};
  person.knownGenotype = 1;
  person.adopted = family::Adoption::Out;
  const std::vector<std::string> expected = {
      "Sexe : féminin", "Phénotype : atteint", "Classe : 3", "Cas index : oui", "Décédé : non",
      "Identifiant : Élise", "Tests : 2", "Génotype connu : 1 copie", "Adopté : hors de la famille"};
  const std::vector<std::string> texts = PersonFieldTexts(person);
  ASSERT_EQ(texts.size(), expected.size());
  // The menu's texts are in CP437, one byte a character, while the expected ones are written in
  // UTF-8 and must be converted first. That is also why size() can be held against a limit of
  // fifty characters below.
  for (std::size_t k = 0; k < texts.size(); ++k) EXPECT_EQ(texts[k], Cp437(expected[k]));
  person.id = std::string(200, 'x') + "«»";
  for (const std::string& text : PersonFieldTexts(person)) EXPECT_LE(text.size(), 50u);
  EXPECT_EQ(EditText("« 2 » est"), "\" 2 \" est");
}

}  // namespace
}  // namespace sylvane
