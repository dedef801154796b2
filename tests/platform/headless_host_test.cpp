/*
 * Checks the scripted host that stands in for a screen, keyboard, mouse and speaker. Tests queue
 * input in advance, and the host hands it out in queue order as the code under test polls or
 * waits. When the script runs out, waiting or reading a key throws HeadlessScriptEnded, so a loop
 * that would hang ends instead. Tones and elapsed time are recorded from the calls made, and
 * screenshots come from whichever screen is in force.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless_host.h"
#include "platform/png.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

// Gives a host already in graphics mode. The checks are EXPECT and not ASSERT because a fatal
// assertion can only be used in a function returning void.
HeadlessHost StartedHost(int w = 640, int h = 480) {
  HeadlessHost host(w, h);
  EXPECT_EQ(host.StartGraphics(), 0);
  EXPECT_TRUE(host.EnterGraphicsMode());
  return host;
}

TEST(HeadlessHost, ModesAndStartUpResult) {
  HeadlessHost host(640, 480);
  EXPECT_FALSE(host.InGraphicsMode());  // starts in text mode
  EXPECT_FALSE(host.EnterGraphicsMode());  // not before a successful start
  // A failed start must leave graphics mode refused; a later start with result 0 makes it
  // available.
  host.SetStartResult(-2);
  EXPECT_EQ(host.StartGraphics(), -2);
  EXPECT_FALSE(host.EnterGraphicsMode());
  EXPECT_FALSE(host.InGraphicsMode());
  host.SetStartResult(0);
  EXPECT_EQ(host.StartGraphics(), 0);
  host.canvas().SetColour(Red);
  host.canvas().PutPixel(1, 1, Red);
  EXPECT_TRUE(host.EnterGraphicsMode());  // clears and resets the state
  EXPECT_EQ(host.canvas().GetPixel(1, 1), Black);
  EXPECT_EQ(host.canvas().Colour(), White);
  host.console().SetTextColour(Yellow);
  host.console().Write("x");
  host.EnterTextMode();
  EXPECT_FALSE(host.InGraphicsMode());
  // Entering text mode wipes both the "x" and the yellow: the first cell is a blank with attribute
  // 0x07, light grey on black.
  EXPECT_EQ(host.console().Cell(1, 1), (ConsoleCell{' ', 0x07}));
  host.CloseGraphics();
  EXPECT_TRUE(host.GraphicsClosed());
  // Closing is final here, although the last start succeeded.
  EXPECT_FALSE(host.EnterGraphicsMode());
}

TEST(HeadlessHost, KeysArriveInOrderWithExtendedKeysAsTwoBytes) {
  HeadlessHost host = StartedHost();
  host.QueueBytes("a");
  host.QueueKey(Key::Down);
  // The euro sign has no code page 437 form and is dropped, so only 130 for the accented letter
  // reaches the reader.
  host.QueueText("é€");
  host.QueueKey(Key::Escape);
  std::vector<int> read;
  while (host.KeyWaiting()) read.push_back(host.ReadKey());
  // The key waiting test hands out one scripted press at a time.
  EXPECT_EQ(read, (std::vector<int>{'a', 0, 80, 130, 27}));
  EXPECT_THROW(host.ReadKey(), HeadlessScriptEnded);
}

TEST(HeadlessHost, WaitingWithAnEmptyScriptEndsTheTest) {
  HeadlessHost host = StartedHost();
  EXPECT_FALSE(host.KeyWaiting());  // polling never throws ...
  EXPECT_THROW(host.WaitForInput(), HeadlessScriptEnded);  // ... waiting does
  EXPECT_THROW(host.ReadKey(), HeadlessScriptEnded);
  // A calculation that only asks whether a key waits runs on.
  for (int i = 0; i < 3 * HeadlessHost::kIdlePollLimit; ++i) ASSERT_FALSE(host.KeyWaiting());
}

TEST(HeadlessHost, PollingTheMouseWithoutWaitingEndsToo) {
  HeadlessHost host = StartedHost();
  // Polls mouse and keyboard in turn without ever waiting. With nothing queued neither return is
  // reached, so only the host's exception can end the loop.
  const auto spin = [&] {
    for (;;) {
      if (host.MouseState().buttons != 0) return;
      if (host.KeyWaiting()) return;
    }
  };
  EXPECT_THROW(spin(), HeadlessScriptEnded);
}

TEST(HeadlessHost, AClickHoldsItsButtonForOnePoll) {
  HeadlessHost host = StartedHost();
  host.QueueClick(100, 50);
  host.QueueClick(30, 40, 2);
  MouseStatus m = host.MouseState();
  EXPECT_EQ(m.x, 100);
  EXPECT_EQ(m.y, 50);
  EXPECT_TRUE(m.Left());
  EXPECT_FALSE(m.Right());
  m = host.MouseState();  // released, still at the place
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.x, 100);
  // The second click appears only now, since the poll before was spent on the release of the
  // first. Without that, two clicks in a row could look like one long press.
  m = host.MouseState();
  EXPECT_TRUE(m.Right());
  EXPECT_EQ(m.x, 30);
  EXPECT_EQ(host.MouseState().buttons, 0);
}

TEST(HeadlessHost, MouseEventsWaitForTheKeysBeforeThem) {
  HeadlessHost host = StartedHost();
  host.QueueBytes("\r");
  host.QueueClick(10, 10);
  // This poll must not use up the click: it is still there once the key has been read.
  EXPECT_EQ(host.MouseState().buttons, 0);  // the key comes first
  ASSERT_TRUE(host.KeyWaiting());
  EXPECT_EQ(host.ReadKey(), 13);
  EXPECT_TRUE(host.MouseState().Left());
}

TEST(HeadlessHost, AMenuLoopThatWaitsBetweenPollsSeesEveryEvent) {
  // The toolkit's loops: poll the mouse and the keyboard, wait when idle.
  HeadlessHost host = StartedHost();
  host.QueueMove(5, 6);
  host.QueueBytes("x");
  host.QueueClick(7, 8);
  std::vector<std::string> seen;
  try {
    // The move adds nothing to the list because no button is down. Once the script is used up,
    // WaitForInput throws, which is the expected way out of this endless loop.
    for (;;) {
      const MouseStatus m = host.MouseState();
      if (m.buttons) seen.push_back("click " + std::to_string(m.x) + "," + std::to_string(m.y));
      if (host.KeyWaiting()) seen.push_back(std::string("key ") + static_cast<char>(host.ReadKey()));
      host.WaitForInput();
    }
  } catch (const HeadlessScriptEnded&) {
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"key x", "click 7,8"}));
  EXPECT_GT(host.WaitCount(), 0);
}

TEST(HeadlessHost, AKeyboardLoopIsNotStuckBehindAClick) {
  // A line editor reads keys only; the click before the key happens unseen.
  HeadlessHost host = StartedHost();
  host.QueueClick(3, 3);
  host.QueueBytes("k");
  // ReadKey passes over the click to reach the key, as nothing in a keyboard loop would ever poll
  // the mouse.
  EXPECT_EQ(host.ReadKey(), 'k');
  // A loop that only asks whether a key waits gets there too.
  HeadlessHost other = StartedHost();
  other.QueueClick(3, 3);
  other.QueueBytes("\x1B");
  int polls = 0;
  while (!other.KeyWaiting()) ASSERT_LT(++polls, 2 * HeadlessHost::kIdlePollLimit);
  EXPECT_EQ(other.ReadKey(), 27);
  // Nor behind the release of a click that nobody polls.
  HeadlessHost third = StartedHost();
  third.QueueClick(3, 3);
  third.QueueBytes("\x1B");
  // Takes the press only, so the release is what stands before the Escape. The loop below must get
  // past it within the poll bound.
  ASSERT_TRUE(third.MouseState().Left());
  polls = 0;
  while (!third.KeyWaiting()) ASSERT_LT(++polls, 2 * HeadlessHost::kIdlePollLimit);
  EXPECT_EQ(third.ReadKey(), 27);
}

TEST(HeadlessHost, ACloseRequestWakesTheWaitAndReadKey) {
  HeadlessHost host = StartedHost();
  host.QueueCloseRequest();
  host.QueueBytes("o");
  host.WaitForInput();
  EXPECT_TRUE(host.CloseRequested());
  // While the close request is pending, ReadKey returns kNoKey and leaves the "o" in the script;
  // clearing the request lets the next read have it.
  EXPECT_EQ(host.ReadKey(), kNoKey);  // the program can ask its quit question
  host.ClearCloseRequest();
  EXPECT_EQ(host.ReadKey(), 'o');
}

TEST(HeadlessHost, MouseInTextModeUsesTheVirtualGrid) {
  HeadlessHost host = StartedHost(1024, 768);
  host.QueueMove(1000, 700);
  EXPECT_EQ(host.MouseState().x, 1000);
  host.EnterTextMode();
  // Text mode counts 8 mouse units per cell from zero, so column 10 is x = 72, and 72 / 8 gives 9.
  host.QueueMove(8 * 9, 8 * 4);  // column 10, row 5
  const MouseStatus m = host.MouseState();
  EXPECT_EQ(m.x / 8, 9);
  EXPECT_EQ(m.y / 8, 4);
  host.QueueMove(5000, 5000);  // brought inside the grid
  const MouseStatus edge = host.MouseState();
  // The grid is 80 columns by 25 rows, 640 by 200 units, so the largest position is 639, 199.
  EXPECT_EQ(edge.x, 639);
  EXPECT_EQ(edge.y, 199);
  HeadlessHost none = StartedHost();
  none.SetMousePresent(false);
  EXPECT_FALSE(none.MouseReset());
  none.QueueClick(1, 1);
  // With no mouse present, a queued click is never reported as a pressed button.
  EXPECT_EQ(none.MouseState().buttons, 0);
}

TEST(HeadlessHost, TonesAreRecordedWithTheirDurations) {
  HeadlessHost host = StartedHost();
  host.ToneOn(300);
  host.Delay(40);
  host.ToneOff();
  host.Delay(100);
  host.ToneOn(440);
  host.ToneOn(880);  // a new tone ends the one before
  host.Delay(5);
  host.ToneOff();
  // Each record holds pitch, start and length in milliseconds. The first tone lasts 40, the
  // silence 100, so the next starts at 140; it is replaced before any delay and gets length 0, and
  // the last runs for 5, ending at 145.
  EXPECT_EQ(host.Tones(), (std::vector<RecordedTone>{{300, 0, 40}, {440, 140, 0}, {880, 140, 5}}));
  EXPECT_EQ(host.ElapsedMs(), 145);
}

TEST(HeadlessHost, ScreenshotsShowTheScreenInForce) {
  HeadlessHost host = StartedHost(64, 48);
  host.canvas().PutPixel(3, 4, LightGreen);
  const std::string path = (std::filesystem::temp_directory_path() / "sylvane-headless-shot.png").string();
  ASSERT_TRUE(host.SavePng(path));
  Image read;
  ASSERT_TRUE(ReadPng(path, read));
  EXPECT_EQ(read, host.canvas().ToImage());
  host.EnterTextMode();
  host.console().Write("A");
  ASSERT_TRUE(host.SavePng(path));
  ASSERT_TRUE(ReadPng(path, read));
  // The same path is written again, so a match with the console shows that the picture followed
  // the change of mode.
  EXPECT_EQ(read, host.console().Render());
  std::filesystem::remove(path);
  host.WriteStdout("Au revoir"_cp);
  EXPECT_EQ(host.StdoutLines(), (std::vector<std::string>{"Au revoir"}));
}

}  // namespace
}  // namespace sylvane
