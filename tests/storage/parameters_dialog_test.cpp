/*
 * Tests the dialog that edits the tree count and the maximum error on two gauges. The unit
 * functions are checked first: they turn settings into whole gauge entries and back. The dialog
 * tests then drive the tools menu through a ToolsSession with queued keys. Ending a gauge entry
 * puts the values into the settings in memory, and only a confirmed question writes them to the
 * file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "storage/parameters_dialog.h"
#include "storage/real48.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "tools_session.h"

namespace sylvane::testing {
namespace {

namespace fs = std::filesystem;

// The flag gives the direction: false turns a setting into a gauge entry, true turns an entry into
// a setting. One tree entry stands for 100 trees, one error entry for 0.001.
TEST(ParametersUnits, ConvertBothWays) {
  EXPECT_DOUBLE_EQ(UnitConvert(100000, kTreesUnit, false), 1000.0);
  EXPECT_DOUBLE_EQ(UnitConvert(1000, kTreesUnit, true), 100000.0);
  EXPECT_DOUBLE_EQ(UnitConvert(0.01, kErrorUnit, false), 10.0);
  EXPECT_DOUBLE_EQ(UnitConvert(10, kErrorUnit, true), 0.01);
}

// 99999 trees are 999.99 entries and give 999. A value that an entry can hold passes even when it
// lies off the gauge, such as 500 or -50. One too large for an entry becomes the end of the gauge
// instead: 2000 for trees, 100 or 0 for the error.
TEST(ParametersUnits, GaugeEntriesTruncateAndStayInAnEntrysRange) {
  const struct {
    const char* name;
    double setting;
    int k;
    int entry;
  } cases[] = {
      {"default trees", 100000, kTreesUnit, 1000},
      {"99999 trees", 99999, kTreesUnit, 999},
      {"default error", 0.01, kErrorUnit, 10},
      {"an error just below a thousandth", 0.0109999, kErrorUnit, 10},
      {"0.011 as the settings file keeps it", DecodeReal48(EncodeReal48(0.011)), kErrorUnit, 11},
      {"0.017 as the settings file keeps it", DecodeReal48(EncodeReal48(0.017)), kErrorUnit, 17},
      {"the most trees an int holds", 2147483647.0, kTreesUnit, 2000},
      {"a huge error", 1e30, kErrorUnit, 100},
      {"a hugely negative error", -1e30, kErrorUnit, 0},
      {"an error above the gauge but within an entry", 0.5, kErrorUnit, 500},
      {"a negative count", -5000, kTreesUnit, -50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GaugeEntry(c.setting, c.k), c.entry);
  }
}

// Without that tolerance, an error could drop by one step when saved and loaded again.
TEST(ParametersUnits, EveryThousandthSavedComesBackAsItWas) {
  for (int entry = 0; entry <= 100; ++entry) {
    const double stored = DecodeReal48(EncodeReal48(UnitConvert(entry, kErrorUnit, true)));
    EXPECT_EQ(GaugeEntry(stored, kErrorUnit), entry);
  }
}

TEST(ParametersUnits, LineWithTheDefaultsIsFiftyCharacters) {
  const std::string line = ParametersLine(Settings{});
  EXPECT_EQ(line, "Nombre d arbres testés= 100000 Erreur max=  0.100%"_cp);
  // Counted in code page 437, where the "é" is one byte; in UTF-8 the line would have 51.
  EXPECT_EQ(line.size(), 50u);
}

// One pass through the dialog: the settings before it, the keys, and the settings expected in
// memory and in the file.
struct DialogCase {
  const char* name;
  std::int32_t treeCount;
  double maxError;
  std::function<void(ToolsSession&)> keys;  // from the first gauge to the last answer
  std::int32_t expectedTrees;
  double expectedError;
};

// Opens "Paramètres" from the tools menu, runs `keys`, leaves the tools
// menu, and checks the settings in memory and in the file.
void RunDialogCase(const DialogCase& c) {
  SCOPED_TRACE(c.name);
  // A new session for each case, so that no settings or file carry over.
  ToolsSession s;
  s.settings.treeCount = c.treeCount;
  s.settings.maxError = c.maxError;
  // Set on the toolkit only; the record compared below must hold this switch.
  s.tk.soundSwitch = "Off";
  s.Down(2);
  s.Enter();
  c.keys(s);
  s.Escape();
  ASSERT_TRUE(s.RunTools());
  // Shows that the dialog and the menu took exactly the keys the case describes.
  EXPECT_TRUE(s.host.ScriptEmpty());
  EXPECT_EQ(s.settings.treeCount, c.expectedTrees);
  EXPECT_DOUBLE_EQ(s.settings.maxError, c.expectedError);
  const Settings saved{c.expectedTrees, c.expectedError, "Off"};
  const SettingsRecord record = EncodeSettings(saved);
  // The whole record is compared, so the unused bytes after the text count too.
  EXPECT_EQ(ReadBytes(s.SettingsFile()), Bytes(record.begin(), record.end()));
}

TEST(ParametersDialog, GaugesSetTheSettingsAndTheConfirmationSavesThem) {
  const DialogCase cases[] = {
      {"defaults open at 1000 and 10", 100000, 0.01,
       [](ToolsSession& s) {
         s.Enter();
         s.AnswerConfirmation();
       },
       100000, 0.01},
      {"each Up on Nb arbres is 2000 trees", 100000, 0.01,
       [](ToolsSession& s) {
         // One step is 20 entries: 1000 + 3 * 20 = 1060, which is 106000 trees.
         s.Up(3);
         s.Enter();
         s.AnswerConfirmation();
       },
       106000, 0.01},
      {"lowering to 0 and confirming stores 0", 100000, 0.01,
       [](ToolsSession& s) {
         // Sixty steps would be 1200 entries down from 1000; the gauge stops at 0.
         s.Down(60);
         s.Enter();
         s.AnswerConfirmation();
       },
       0, 0.01},
      {"Annulation brings the entry back to 10", 100000, 0.01,
       [](ToolsSession& s) {
         s.Down(60);
         s.Enter();
         // Cancelling opens the gauges again from the settings, now 0 trees. Opening raises that
         // to the lower bound of 10, so the next Enter gives 1000 trees.
         s.AnswerCancel();
         s.Enter();
         s.AnswerConfirmation();
       },
       1000, 0.01},
      {"Right switches to precision, one Up is 0.001", 100000, 0.01,
       [](ToolsSession& s) {
         // On this gauge a step is one entry: 10 + 2 = 12, which is 0.012.
         s.host.QueueKey(Key::Right);
         s.Up(2);
         s.Enter();
         s.AnswerConfirmation();
       },
       100000, 0.012},
      {"Left and Right both switch, values kept", 100000, 0.01,
       [](ToolsSession& s) {
         // Trees go to 1020, the error goes to 9, and back on the first gauge trees go to 1040.
         // With two gauges, Left and Right both lead to the other one.
         s.Up();
         s.host.QueueKey(Key::Left);
         s.Down();
         s.host.QueueKey(Key::Right);
         s.Up();
         s.Enter();
         s.AnswerConfirmation();
       },
       104000, 0.009},
      {"Escape ends an entry like Enter and keeps the value", 100000, 0.01,
       [](ToolsSession& s) {
         s.Up();
         s.Escape();
         s.AnswerConfirmation();
       },
       102000, 0.01},
      {"the digit 8 and the letter h read as Up", 100000, 0.01,
       [](ToolsSession& s) {
         s.host.QueueBytes("8h");
         s.Enter();
         s.AnswerConfirmation();
       },
       104000, 0.01},
      {"settings below the bounds open at 10 and 1", 0, 0.0,
       [](ToolsSession& s) {
         // Enter alone changes both settings, because the bounds were applied when the gauges
         // opened.
         s.Enter();
         s.AnswerConfirmation();
       },
       1000, 0.001},
      {"precision stops at its top of 100", 100000, 0.099,
       [](ToolsSession& s) {
         s.host.QueueKey(Key::Right);
         s.Up(5);
         s.Enter();
         s.AnswerConfirmation();
       },
       100000, 0.1},
      {"an error above the gauge is kept while its gauge is not used", 5000000, 0.5,
       [](ToolsSession& s) {
         // The tree count comes down to the gauge's top, 2000 entries or 200000 trees, but the
         // unused error stays at 0.5. Compare the case with 0.0, where an unused error below the
         // gauge is raised.
         s.Enter();
         s.AnswerConfirmation();
       },
       200000, 0.5},
  };
  for (const DialogCase& c : cases) RunDialogCase(c);
}

TEST(ParametersDialog, UnconfirmedPassesChangeTheSettingsButWriteNothing) {
  ToolsSession s;
  s.Down(2);
  s.Enter();
  s.Up();
  s.Enter();
  s.AnswerCancel();
  ASSERT_FALSE(s.RunTools());  // waits on the gauge again
  // The value reached memory before the question was asked, so cancelling does not take it back.
  EXPECT_EQ(s.settings.treeCount, 102000);
  EXPECT_FALSE(fs::exists(s.SettingsFile()));
}

TEST(ParametersDialog, SavesTheToolkitsSoundSwitch) {
  ToolsSession s;
  s.settings.soundSwitch = "On";
  // The two switches differ, so the loaded value shows which one was saved.
  s.tk.soundSwitch = "Off";
  s.Down(2);
  s.Enter();
  s.Enter();
  s.AnswerConfirmation();
  s.Escape();
  ASSERT_TRUE(s.RunTools());
  Settings loaded;
  ASSERT_EQ(LoadSettings(s.dir.path(), loaded), SettingsLoad::FromFile);
  EXPECT_EQ(loaded.soundSwitch, "Off");
}

TEST(ParametersDialog, WriteProtectedSettingsFileIsReported) {
  ToolsSession s;
  ASSERT_TRUE(SaveSettings(s.dir.path(), Settings{}));
  // Reading stays allowed, so the bytes can be compared before and after.
  fs::permissions(s.SettingsFile(), fs::perms::owner_read);
  const Bytes before = ReadBytes(s.SettingsFile());
  s.Down(2);
  s.Enter();
  s.Up();
  s.Enter();
  s.AnswerConfirmation();
  // The script ends after the confirmation, which leaves the failure message on the screen.
  ASSERT_FALSE(s.RunTools());
  EXPECT_TRUE(ScreenShowsMessage(s.host, SettingsWriteFailedText()));
  EXPECT_EQ(ReadBytes(s.SettingsFile()), before);
  EXPECT_EQ(s.settings.treeCount, 102000);  // the settings in memory hold
}

TEST(ParametersDialog, ScreenAtTheQuestion) {
  ToolsSession s;
  s.Down(2);
  s.Enter();
  s.Up();
  s.host.QueueKey(Key::Right);
  s.Down();
  s.Enter();
  // The question is left unanswered, so the canvas still shows it, with trees at 102000 and the
  // error at 0.009.
  ASSERT_FALSE(s.RunTools());
  ExpectMatchesGolden(s.host.canvas(), "storage_parameters_question");
}

}  // namespace
}  // namespace sylvane::testing
