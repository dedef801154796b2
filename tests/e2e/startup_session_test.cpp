// Whole-program sessions around start-up and the way out.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/screen_checks.h"
#include "e2e/session.h"
#include "support/console_dump.h"
#include "support/golden.h"
#include "text/cp437.h"

namespace sylvane::testing {
namespace {

const std::vector<std::string> kGreetingAndExitLines{"bonjour", "Sortie de \"Sylvane\" ", "Au revoir"};

TEST(StartUpSession, ShowsTheTitleLinesAndTheMainMenu) {
  Session s;
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  EXPECT_TRUE(s.host.InGraphicsMode());
  ExpectMatchesGolden(s.host.Screenshot(), "app_main_menu");
  EXPECT_EQ(s.host.StdoutLines(), std::vector<std::string>{"bonjour"});
}

TEST(StartUpSession, StartsWithTheNewPedigreeInModeZero) {
  Session s;
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  Pedigree fresh;
  NewPedigree(fresh);
  EXPECT_EQ(s.program.currentPedigree, fresh);
  EXPECT_EQ(s.program.currentPedigree.Name(), "Sans nom");
  EXPECT_EQ(s.program.simulation.referenceGrid, fresh.grid);
  EXPECT_EQ(s.program.simulation.currentMode, AutosomalRecessive);
  EXPECT_EQ(s.program.simulation.modeResults, ModeResults{});
  ASSERT_TRUE(s.program.progressGauge.has_value());
  EXPECT_EQ(s.program.progressGauge->title(), "% fin de tâche"_cp);
  EXPECT_EQ(s.program.progressGauge->maxValue(), 100);
}

// Escape in the main menu chooses "Sortie"; the quit question then decides.
TEST(StartUpSession, EscapeThenConfirmationEndsWithTheExitLines) {
  Session s;
  s.Escape();
  s.AnswerConfirmation();
  s.Run();
  ASSERT_FALSE(s.waitingForInput);
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_FALSE(s.host.InGraphicsMode());
  EXPECT_TRUE(s.host.GraphicsClosed());
  EXPECT_EQ(s.host.StdoutLines(), kGreetingAndExitLines);
  EXPECT_EQ(DumpConsole(s.host.console()), "Sortie de \"Sylvane\"\nAu revoir\n");
  // The blank after the closing quote is part of the line.
  EXPECT_EQ(s.host.console().RowText(1).substr(0, 20), "Sortie de \"Sylvane\" ");
}

TEST(StartUpSession, CancellingTheQuitQuestionBringsBackTheMenuOnAClearedScreen) {
  Session s;
  s.Escape();
  s.AnswerCancel();
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  // The same picture as at start-up: the quit question is gone and both
  // title lines are back.
  ExpectMatchesGolden(s.host.Screenshot(), "app_main_menu");
}

TEST(StartUpSession, SortieAskedTwiceLeavesAtTheSecondConfirmation) {
  Session s;
  s.Down(4);
  s.Enter();  // "Sortie"
  s.AnswerCancel();
  s.Escape();
  s.AnswerConfirmation();
  s.Run();
  ASSERT_FALSE(s.waitingForInput);
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.host.StdoutLines(), kGreetingAndExitLines);
}

TEST(StartUpSession, ClosingTheWindowAsksTheQuitQuestion) {
  Session s;
  s.host.QueueCloseRequest();
  s.AnswerConfirmation();
  s.Run();
  ASSERT_FALSE(s.waitingForInput);
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.host.StdoutLines(), kGreetingAndExitLines);
}

// A termination signal has nobody to answer the question: the program ends
// at once, as after "Confirmation", in the main menu and in the editor
// alike, without beeping the question.
TEST(StartUpSession, ATerminationSignalEndsTheProgramAsAConfirmedQuit) {
  for (const char* before : {"", "\r"}) {  // the main menu; "Accède à l arbre"
    SCOPED_TRACE(*before == '\0' ? "main menu" : "editor");
    Session s;
    s.host.QueueBytes(before);
    s.host.QueueTermination();
    s.Run();
    ASSERT_FALSE(s.waitingForInput);
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.host.StdoutLines(), kGreetingAndExitLines);
    EXPECT_TRUE(s.host.Tones().empty());
  }
}

// Escape leaves the editor and the tools menu alike, back to the main
// menu, where Escape is "Sortie".
TEST(StartUpSession, EscapeLeavesTheEditorAndTheToolsMenu) {
  for (int item : {1, 4}) {
    Session s;
    s.Down(item - 1);
    s.Enter();
    s.Escape();
    s.Escape();
    s.AnswerConfirmation();
    s.Run();
    ASSERT_FALSE(s.waitingForInput) << item;
    EXPECT_EQ(s.exitCode, 0);
    Pedigree fresh;
    NewPedigree(fresh);
    EXPECT_EQ(s.program.currentPedigree, fresh);
    EXPECT_FALSE(std::filesystem::exists(s.dir.path() / "Fcourbes.doc"));
  }
}

TEST(StartUpSession, CreatesTheSettingsFileWithTheDefaults) {
  Session s;
  s.Escape();
  s.AnswerConfirmation();
  s.Run();
  const std::vector<std::uint8_t> bytes = FileBytes(s.SettingsPath());
  ASSERT_EQ(bytes.size(), 61u);
  const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 13);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{0xA0, 0x86, 0x01, 0x00, 0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23, 0x02,
                                             0x4F, 0x6E}));
  EXPECT_EQ(s.program.settings.treeCount, 100000);
  EXPECT_EQ(s.program.toolkit.soundSwitch, "On");
  // With the sound on, the quit question beeps.
  EXPECT_FALSE(s.host.Tones().empty());
}

TEST(StartUpSession, TakesTheSettingsFromTheFile) {
  Session s;
  s.WriteSettings(Settings{2500, 0.5, "Off"});
  const std::vector<std::uint8_t> before = FileBytes(s.SettingsPath());
  s.Escape();
  s.AnswerConfirmation();
  s.Run();
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.program.settings.treeCount, 2500);
  EXPECT_EQ(s.program.settings.maxError, 0.5);
  EXPECT_EQ(s.program.toolkit.soundSwitch, "Off");
  EXPECT_TRUE(s.host.Tones().empty());
  EXPECT_EQ(FileBytes(s.SettingsPath()), before);
}

// A directory where the settings cannot be written: the defaults are used
// and the user is told once, before the main menu.
TEST(StartUpSession, SaysSoWhenTheSettingsCannotBeWritten) {
  Session s;
  s.program.directory = s.dir.path() / "gone";
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  EXPECT_EQ(s.program.settings.treeCount, 100000);
  ExpectMatchesGolden(s.host.Screenshot(), "app_settings_not_saved");

  Session answered;
  answered.program.directory = answered.dir.path() / "gone";
  answered.AnswerConfirmation();  // "Message vu ?"
  answered.Run();
  ASSERT_TRUE(answered.waitingForInput);
  ExpectMatchesGolden(answered.host.Screenshot(), "app_main_menu");
}

// A hand-made or damaged settings file: each value out of its range gives
// way to its default, the others are taken, the user is told once before
// the main menu, and the file is left as it is.
TEST(StartUpSession, SettingsOutOfTheirRangeGiveAWarningAndTheDefaults) {
  struct Case {
    const char* what;
    Settings inFile;
    std::int32_t treeCount;
    double maxError;
    bool warned;
  };
  const Case cases[] = {
      {"minus 5 trees", {-5, 0.5, "Off"}, 100000, 0.5, true},
      {"no tree", {0, 0.5, "Off"}, 100000, 0.5, true},
      {"the lowest count", {INT32_MIN, 0.5, "Off"}, 100000, 0.5, true},
      {"a negative error", {2500, -0.25, "Off"}, 2500, 0.01, true},
      {"an error above 100", {2500, 150.0, "Off"}, 2500, 0.01, true},
      {"a huge error", {2500, 1e30, "Off"}, 2500, 0.01, true},
      {"both", {-1, -1.0, "Off"}, 100000, 0.01, true},
      {"one tree and no error: the edges are in range", {1, 0.0, "Off"}, 1, 0.0, false},
      {"an error of 100", {2500, 100.0, "Off"}, 2500, 100.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.WriteSettings(c.inFile);
    const std::vector<std::uint8_t> before = FileBytes(s.SettingsPath());
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    EXPECT_EQ(ScreenShowsMessage(s.host, SettingsOutOfRangeText()), c.warned);
    EXPECT_EQ(s.program.settings.treeCount, c.treeCount);
    EXPECT_EQ(s.program.settings.maxError, c.maxError);
    EXPECT_EQ(s.program.toolkit.soundSwitch, "Off");
    EXPECT_EQ(FileBytes(s.SettingsPath()), before);
  }
  EXPECT_LE(SettingsOutOfRangeText().size(), 50u);
}

TEST(StartUpSession, EndsWithCodeOneWhenGraphicsCannotStart) {
  Session s;
  s.host.SetStartResult(kGraphicsNotDetected);
  s.Run();
  ASSERT_FALSE(s.waitingForInput);
  EXPECT_EQ(s.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(s.SettingsPath()));
  EXPECT_NE(DumpConsole(s.host.console()).find(Utf8FromCp437(kGraphicsNotInitialised)), std::string::npos);
}

}  // namespace
}  // namespace sylvane::testing
