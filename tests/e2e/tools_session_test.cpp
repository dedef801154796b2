// Whole-program sessions of the tools menu's settings: the parameters
// dialog, whose values reach "sylvane.cfg" and the next calculation, the
// sound switch, which changes the beeps but not the file, and Escape.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "e2e/session.h"

namespace sylvane::testing {
namespace {

constexpr int kBeepHz = 300;

// From the main menu on its first item into the tools menu, which opens on
// "Archives".
void OpenTools(Session& s) {
  s.Down(3);
  s.Enter();
}

void LeaveToolsAndQuit(Session& s) {
  s.Escape();  // "Retour"
  s.Escape();  // "Sortie"
  s.AnswerConfirmation();
}

int BeepCount(const HeadlessHost& host) {
  int beeps = 0;
  for (const RecordedTone& tone : host.Tones()) beeps += tone.hz == kBeepHz ? 1 : 0;
  return beeps;
}

// "Paramètres" from the defaults: "Nb arbres" from 1000 down to 20 (hundreds)
// in 49 steps of 20, Right to "precision", from 10 down to 0, Enter, and
// "Valeurs satisfaisantes ?" confirmed. The lower bounds apply when a pass
// starts, so 2000 trees and no maximum error are kept.
void SetTwoThousandTreesAndNoMaximumError(Session& s) {
  s.Down(2);
  s.Enter();  // "Paramètres"
  s.Down(49);
  s.Right();
  s.Down(10);
  s.Enter();
  s.AnswerConfirmation();
}

TEST(ToolsSession, ParametersAreSavedAndRuleTheNextCalculations) {
  Session s;
  OpenTools(s);
  SetTwoThousandTreesAndNoMaximumError(s);
  s.Escape();  // back in the main menu, on "outils"
  s.Up(2);
  s.Enter();  // "Lance le calcul"
  s.LetTheRunEnd();
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  EXPECT_TRUE(s.host.ScriptEmpty());

  EXPECT_EQ(s.program.settings.treeCount, 2000);
  EXPECT_EQ(s.program.settings.maxError, 0.0);
  // 2000 = D0 07 00 00; a six-byte real 0 has exponent byte 0; "On" kept.
  const std::vector<std::uint8_t> bytes = FileBytes(s.SettingsPath());
  ASSERT_EQ(bytes.size(), 61u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 13),
            (std::vector<std::uint8_t>{0xD0, 0x07, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0x02, 'O', 'n'}));
  // "Sans nom" agrees with every tree and no error stops the run: all
  // 2000 trees are drawn and kept.
  const ModeResult& result = s.program.simulation.modeResults[AutosomalRecessive];
  EXPECT_TRUE(result.possible);
  EXPECT_DOUBLE_EQ(result.probabilityIndex, 2000.0 / 2000.001);
  const Person& founder = s.program.currentPedigree.grid.At(1, 1);
  EXPECT_EQ(founder.genotypeCount[0] + founder.genotypeCount[1] + founder.genotypeCount[2], 2000);

  // A fresh start in the same directory runs with the saved values.
  Session next;
  next.StartIn(s);
  next.ChooseCalculation();
  next.Run();
  ASSERT_TRUE(next.waitingForInput);
  EXPECT_EQ(FileBytes(next.SettingsPath()), bytes);
  EXPECT_DOUBLE_EQ(next.program.simulation.modeResults[AutosomalRecessive].probabilityIndex, 2000.0 / 2000.001);
}

// The switch is the second item of the tools menu. Every confirmation
// beeps while the sound is on, the quit question included; switching on
// beeps at once.
TEST(ToolsSession, SoundSwitchChangesTheBeepsButNotTheFile) {
  struct Case {
    const char* name;
    int toggles;
    const char* switchAfter;
    int beeps;  // the switching on, then the quit question
  };
  const Case cases[] = {
      {"untouched", 0, "On", 1},
      {"off", 1, "Off", 0},
      {"off and on again", 2, "On", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    OpenTools(s);
    if (c.toggles > 0) {
      s.Down();
      for (int i = 0; i < c.toggles; ++i) s.Enter();
    }
    LeaveToolsAndQuit(s);
    s.Run();
    ASSERT_FALSE(s.waitingForInput);
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.program.toolkit.soundSwitch, c.switchAfter);
    EXPECT_EQ(BeepCount(s.host), c.beeps);
    EXPECT_EQ(s.host.Tones().size(), static_cast<std::size_t>(c.beeps));

    // The file still holds the defaults written at start-up, "On"
    // included, and the next start takes it.
    const SettingsRecord defaults = EncodeSettings(Settings{});
    EXPECT_EQ(FileBytes(s.SettingsPath()), std::vector<std::uint8_t>(defaults.begin(), defaults.end()));
    Session next;
    next.StartIn(s);
    next.Escape();
    next.AnswerConfirmation();
    next.Run();
    EXPECT_EQ(next.program.toolkit.soundSwitch, "On");
    EXPECT_EQ(BeepCount(next.host), 1);
  }
}

// Switched off in the tools menu, the sound reaches the file with the next
// save of the parameters.
TEST(ToolsSession, ParametersSaveTheSoundSwitchedOff) {
  Session s;
  OpenTools(s);
  s.Down();
  s.Enter();  // "Son = On" becomes "Son = Off"
  s.Down();
  s.Enter();  // "Paramètres"
  s.Enter();  // "Nb arbres" kept
  s.AnswerConfirmation();
  LeaveToolsAndQuit(s);
  s.Run();
  ASSERT_FALSE(s.waitingForInput);
  EXPECT_TRUE(s.host.Tones().empty());
  const std::vector<std::uint8_t> bytes = FileBytes(s.SettingsPath());
  ASSERT_EQ(bytes.size(), 61u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 10, bytes.begin() + 14),
            (std::vector<std::uint8_t>{0x03, 'O', 'f', 'f'}));

  Session next;
  next.StartIn(s);
  next.Escape();
  next.AnswerConfirmation();
  next.Run();
  EXPECT_EQ(next.program.toolkit.soundSwitch, "Off");
  EXPECT_TRUE(next.host.Tones().empty());
}

// Escape in the tools menu chooses "Retour": the main menu comes back on
// "outils", so Enter opens the tools menu again, where the sound is
// switched off; the quit question after it is silent.
TEST(ToolsSession, EscapeReturnsToTheMainMenu) {
  Session s;
  OpenTools(s);
  s.Escape();
  s.Enter();  // "outils" again
  s.Down();
  s.Enter();  // "Son = On" becomes "Son = Off"
  LeaveToolsAndQuit(s);
  s.Run();
  ASSERT_FALSE(s.waitingForInput);
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.program.toolkit.soundSwitch, "Off");
  EXPECT_TRUE(s.host.Tones().empty());
}

}  // namespace
}  // namespace sylvane::testing
