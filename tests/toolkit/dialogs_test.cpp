/*
 * Exercises the dialogs: the confirmation question, the message that insists on being confirmed,
 * and the status and message boxes that only display. Confirm runs a two-item menu, so it is
 * answered by keys or by a click, and the script for the answer must be queued before the call.
 * The sound checks use the host's recorded tones and simulated clock. The boxes are compared as
 * characters in text mode and as stored images in graphics mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_dump.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "toolkit_fixture.h"

namespace sylvane {
namespace {

// The confirmation menu at (50, 600): left 3, top 25 in graphics mode;
// "Confirmation" is hit on cell row 26, "Annulation" on row 27.
void QueueConfirmClick(HeadlessHost& host, const Toolkit& tk, int item) {
  // The 5 pixels put the click inside the cell instead of on its upper edge. With cells 18 pixels
  // high, item 1 is clicked at y = 26 * 18 + 5 = 473.
  host.QueueClick(10 * tk.cellWidth, (25 + item) * tk.cellHeight + 5);
}

// The question opens on Annulation, so a hasty Enter refuses. With only two items, Up and Down
// both lead to Confirmation, Down by wrapping round.
TEST_F(ToolkitTest, ConfirmAnswers) {
  const struct {
    const char* name;
    std::vector<Key> keys;
    int click;  // 0 none, else the item clicked
    const char* bytes;
    bool result;
  } cases[] = {
      {"enter at once answers Annulation", {}, 0, "\r", false},
      {"up then enter", {Key::Up}, 0, "\r", true},
      {"down wraps to Confirmation", {Key::Down}, 0, "\r", true},
      {"escape", {}, 0, "\x1b", false},
      {"click on Confirmation", {}, 1, "", true},
      {"click on Annulation", {}, 2, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (Key k : c.keys) host.QueueKey(k);
    if (c.click != 0) QueueConfirmClick(host, tk, c.click);
    host.QueueBytes(c.bytes);
    EXPECT_EQ(Confirm(tk, "En êtes vous sûr ?"_cp), c.result);
    // An unread key would answer the next case's question, since the host is shared.
    EXPECT_TRUE(host.ScriptEmpty());
  }
}

TEST_F(ToolkitTest, ConfirmBeepsOnlyWhenTheSwitchIsNotExactlyOff) {
  const struct {
    const char* sound;
    bool beeps;
  } cases[] = {{"Off", false}, {"On", true}, {"off", true}, {"", true}, {"Off ", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sound);
    // A new host for each case starts with no recorded tones and its clock at 0, which the exact
    // checks below depend on.
    HeadlessHost quiet;
    Toolkit t(quiet);
    ASSERT_TRUE(InitScreenToolkit(t));
    // The comparison is exact: "off" in small letters and "Off " with a trailing space both leave
    // the sound on.
    t.soundSwitch = c.sound;
    quiet.QueueBytes("\r");
    Confirm(t, "Question");
    if (c.beeps) {
      // The extra parentheses keep the commas inside the braces from being read as separate macro
      // arguments.
      EXPECT_EQ(quiet.Tones(), (std::vector<RecordedTone>{{300, 0, 40}}));
      EXPECT_EQ(quiet.ElapsedMs(), 140);
    } else {
      EXPECT_TRUE(quiet.Tones().empty());
      EXPECT_EQ(quiet.ElapsedMs(), 0);
    }
  }
}

// Both ways of refusing bring the question back, so three answers are needed and each question
// sounds its own tone. The starts are 140 ms apart, the time one beep adds to the clock.
TEST_F(ToolkitTest, ShowMessageAsksAgainUntilConfirmed) {
  tk.soundSwitch = "On";
  host.QueueBytes("\x1b");  // Annulation
  host.QueueBytes("\r");    // Annulation
  host.QueueKey(Key::Up);
  host.QueueBytes("\r");  // Confirmation
  ShowMessage(tk, "Pas de courbe en mémoire"_cp);
  EXPECT_TRUE(host.ScriptEmpty());
  // This must hold before the next line indexes the tones, hence an assertion that stops the test.
  ASSERT_EQ(host.Tones().size(), 3u);
  EXPECT_EQ(host.Tones()[1].startMs - host.Tones()[0].startMs, 140);
}

TEST_F(ToolkitTest, TextStatusBoxIsThirtyCellsWithTheTextDashedToTwentySeven) {
  UseTextMode();
  ShowStatus(tk, 450, 500, "Calcul en co");
  // (450, 500) is cell (35, 12); the text replaces the left border.
  const std::string pad(34, ' ');
  EXPECT_EQ(ConsoleRow(host.console(), 12), pad + "┌────────────────────────────┐");
  // The 12 characters of the text get 15 dashes to make 27; two blanks and the right border
  // complete the 30 cells.
  EXPECT_EQ(ConsoleRow(host.console(), 13), pad + "Calcul en co---------------  │");
  EXPECT_EQ(ConsoleRow(host.console(), 14), pad + "└────────────────────────────┘");

  ShowStatus(tk, 450, 500, "un texte bien plus long que la boîte"_cp);
  // The second status is drawn over the first at the same place. Its text is cut after exactly 27
  // characters, so the right border survives.
  EXPECT_EQ(ConsoleRow(host.console(), 13), pad + "un texte bien plus long que  │");
}

TEST_F(ToolkitTest, TextMessageBoxIsThreeCellsWiderThanItsText) {
  UseTextMode();
  ShowMessageBox(tk, 150, 520, "Fichier vide");
  // (150, 520) is cell (11, 12).
  EXPECT_EQ(ConsoleRow(host.console(), 12), std::string(10, ' ') + "┌─────────────┐");
  // 12 characters of text, two blanks and the border make 15 cells, and the border above has the
  // same 15.
  EXPECT_EQ(ConsoleRow(host.console(), 13), std::string(10, ' ') + "Fichier vide  │");
}

TEST_F(ToolkitTest, GraphicsStatusBoxMatchesTheReference) {
  ShowStatus(tk, 450, 500, "en cours: autosomal dominant");
  // Both boxes are drawn on one canvas, so a single reference image covers the two positions.
  ShowStatus(tk, 500, 955, "Clic gauche: fiche");
  ExpectMatchesGolden(host.canvas(), "toolkit_status_box");
}

TEST_F(ToolkitTest, GraphicsConfirmationShowsAnnulationHighlighted) {
  // The empty script ends the wait for the answer, with the question shown.
  EXPECT_THROW(Confirm(tk, "Vous êtes sûr de vouloir quitter ?"_cp), HeadlessScriptEnded);
  ExpectMatchesGolden(host.canvas(), "toolkit_confirm");
}

}  // namespace
}  // namespace sylvane
