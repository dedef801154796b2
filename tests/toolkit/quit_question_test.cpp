#include <gtest/gtest.h>

#include "support/console_dump.h"
#include "text/cp437.h"
#include "toolkit_fixture.h"

namespace sylvane {
namespace {

const MenuItems kItems{"un", "deux", "trois"};

// The screen of a run of the menu with Down and Enter and no close request.
Image ScreenAfterDownEnter() {
  HeadlessHost host;
  Toolkit tk(host);
  EXPECT_TRUE(InitScreenToolkit(tk));
  Menu menu(tk);
  menu.Init(150, 250, 6, 30, kItems, "Titre");
  host.QueueKey(Key::Down);
  host.QueueBytes("\r");
  EXPECT_EQ(menu.Run(), 2);
  return host.canvas().ToImage();
}

TEST_F(ToolkitTest, ClosingThenAnnulationPutsTheScreenBackAndCarriesOn) {
  tk.soundSwitch = "On";
  Menu menu(tk);
  menu.Init(150, 250, 6, 30, kItems, "Titre");
  host.QueueCloseRequest();
  host.QueueBytes("\r");  // "Annulation" is preselected
  host.QueueKey(Key::Down);
  host.QueueBytes("\r");
  EXPECT_EQ(menu.Run(), 2);
  EXPECT_TRUE(host.ScriptEmpty());
  EXPECT_FALSE(host.CloseRequested());
  EXPECT_EQ(host.Tones().size(), 1u);  // the question beeped
  EXPECT_TRUE(host.canvas().ToImage() == ScreenAfterDownEnter());
  EXPECT_FALSE(host.MouseVisible());
}

TEST_F(ToolkitTest, ClosingThenConfirmationThrowsQuitRequested) {
  Menu menu(tk);
  menu.Init(150, 250, 6, 30, kItems, "Titre");
  host.QueueCloseRequest();
  host.QueueKey(Key::Up);
  host.QueueBytes("\r");
  EXPECT_THROW(menu.Run(), QuitRequested);
  EXPECT_FALSE(tk.quitQuestionOpen);
}

TEST_F(ToolkitTest, ClosingAgainWhileTheQuestionIsOpenConfirmsIt) {
  host.QueueCloseRequest();
  host.QueueCloseRequest();
  EXPECT_THROW(ReadKey(tk), QuitRequested);
  EXPECT_FALSE(tk.quitQuestionOpen);
}

// A termination signal is answered without the question: the first wait
// that sees it throws, whether it waits for a key or for any input.
TEST_F(ToolkitTest, ATerminationThrowsQuitRequestedWithoutAsking) {
  tk.soundSwitch = "On";
  Menu menu(tk);
  menu.Init(150, 250, 6, 30, kItems, "Titre");
  host.QueueTermination();
  EXPECT_THROW(menu.Run(), QuitRequested);
  EXPECT_TRUE(host.Tones().empty());  // no question beeped
  EXPECT_FALSE(tk.quitQuestionOpen);
  // It stays: a later wait ends the same way.
  EXPECT_THROW(ReadKey(tk), QuitRequested);
  EXPECT_THROW(WaitForInput(tk), QuitRequested);
}

TEST_F(ToolkitTest, ClosingDuringTheLineEditorInTextModeKeepsWhatWasTyped) {
  UseTextMode();
  WideConsolePanel panel(tk);
  panel.Init(50, 150);
  panel.Redraw();
  host.QueueBytes("ab");
  host.QueueCloseRequest();
  host.QueueBytes("\x1b");  // Escape answers "Annulation"
  host.QueueBytes("c\r");
  EXPECT_EQ(panel.ReadLine("Nom"), "abc");
  // The question was drawn in the middle of the screen and is gone.
  const std::string screen = DumpConsole(host.console());
  EXPECT_EQ(screen.find("quitter"), std::string::npos);
  EXPECT_EQ(screen.find("Annulation"), std::string::npos);
  EXPECT_EQ(ConsoleRow(host.console(), 7), "  │Nom:abc" + std::string(41, '*') + "│");
  EXPECT_EQ(host.console().Attribute(), 0x0E);
}

TEST_F(ToolkitTest, ClosingAsksTheQuestionOverTheScreen) {
  UseTextMode();
  host.QueueCloseRequest();
  EXPECT_THROW(ReadKey(tk), HeadlessScriptEnded);
  const std::string screen = DumpConsole(host.console());
  EXPECT_NE(screen.find("Vous êtes sûr de vouloir quitter ?"), std::string::npos);
  EXPECT_NE(screen.find("[Annulation]"), std::string::npos);
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// A calculation polls EscapePressed once per tree and never waits; a close
// of the window during the run is still answered at once.
TEST_F(ToolkitTest, ClosingDuringACalculationIsAnsweredByTheEscapeTest) {
  const Image before = host.canvas().ToImage();
  host.QueueCloseRequest();
  host.QueueBytes("\r");  // "Annulation": the run goes on
  EXPECT_FALSE(EscapePressed(tk));
  EXPECT_FALSE(host.CloseRequested());
  EXPECT_TRUE(host.canvas().ToImage() == before);

  host.QueueCloseRequest();
  host.QueueKey(Key::Up);
  host.QueueBytes("\r");  // "Confirmation"
  EXPECT_THROW(EscapePressed(tk), QuitRequested);
}

}  // namespace
}  // namespace sylvane
