// The mode-choice menu: its items with the mark, and the mode it leaves.

#include <gtest/gtest.h>

#include "app/mode_menu.h"
#include "platform/headless_host.h"
#include "support/golden.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

TEST(ModeMenuItems, MarkTheCurrentModeOnly) {
  const struct {
    TransmissionMode mode;
    int markedItem;
  } cases[] = {{AutosomalRecessive, 1}, {XLinkedDominant, 4}, {Suggest, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markedItem);
    const MenuItems items = ModeMenuItems(c.mode);
    for (int i = 1; i <= kModeCount; ++i) {
      const std::string expected = (i == c.markedItem ? "*" : " ") + modeNames[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(items[static_cast<std::size_t>(i - 1)], expected);
    }
    EXPECT_EQ(items[5], "  Retour");
  }
  EXPECT_EQ(ModeMenuItems(XLinkedRecessive)[2], "*lié au sexe récessif"_cp);
}

class ChooseModeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InitScreenToolkit(tk)); }
  void Down(int n) {
    for (int i = 0; i < n; ++i) host.QueueKey(Key::Down);
  }
  void Enter() { host.QueueBytes("\r"); }
  void Escape() { host.QueueBytes("\x1b"); }

  HeadlessHost host;
  Toolkit tk{host};
};

TEST_F(ChooseModeTest, SuggereThenRetourLeavesModeFour) {
  TransmissionMode mode = AutosomalRecessive;
  Down(4);
  Enter();
  Down(1);  // "  Retour"
  Enter();
  ChooseMode(tk, mode);
  EXPECT_EQ(mode, Suggest);
}

TEST_F(ChooseModeTest, EscapeChangesNothing) {
  TransmissionMode mode = XLinkedRecessive;
  Escape();
  ChooseMode(tk, mode);
  EXPECT_EQ(mode, XLinkedRecessive);
}

// Each choice takes effect at once; the last one stays.
TEST_F(ChooseModeTest, EveryChoiceMakesItsModeCurrent) {
  TransmissionMode mode = AutosomalRecessive;
  Down(2);
  Enter();  // "lié au sexe récessif"
  Enter();  // the same again
  host.QueueKey(Key::Up);
  Enter();  // "autosomal dominant"
  Escape();
  ChooseMode(tk, mode);
  EXPECT_EQ(mode, AutosomalDominant);
}

// The mark follows the choice at the next pass: the script ends while the
// menu waits again, so the screen shows the menu as drawn after the choice.
TEST_F(ChooseModeTest, TheMarkMovesToTheModeChosen) {
  TransmissionMode mode = AutosomalRecessive;
  EXPECT_THROW(ChooseMode(tk, mode), HeadlessScriptEnded);
  ExpectMatchesGolden(host.Screenshot(), "app_mode_menu");

  HeadlessHost chosen;
  Toolkit chosenTk{chosen};
  ASSERT_TRUE(InitScreenToolkit(chosenTk));
  for (int i = 0; i < 3; ++i) chosen.QueueKey(Key::Down);
  chosen.QueueBytes("\r");
  EXPECT_THROW(ChooseMode(chosenTk, mode), HeadlessScriptEnded);
  EXPECT_EQ(mode, XLinkedDominant);
  ExpectMatchesGolden(chosen.Screenshot(), "app_mode_menu_marked");
}

}  // namespace
}  // namespace sylvane
