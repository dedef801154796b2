// The window host. Only these tests open a window: with the dummy video
// driver that the test runner sets, and under Xvfb in continuous
// integration, where a key sent with xdotool must arrive as its byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/keyboard.h"
#include "platform/sdl_host.h"
#include "platform/sdl_keys.h"
#include "support/x_window.h"

namespace sylvane {
namespace {

// Control alone with Y or Z gives the keys of "Rétablit" and "Annule";
// with Alt too, or on another letter, nothing. (The window library's key
// codes of letters are their lowercase characters.)
TEST(SdlKeys, ControlYAndZAloneGiveTheirKeys) {
  struct Case {
    int keycode;
    bool control, alt;
    Key key;
  } cases[] = {
      {'z', true, false, Key::ControlZ}, {'y', true, false, Key::ControlY}, {'z', false, false, Key::Other},
      {'z', true, true, Key::Other},     {'a', true, false, Key::Other},    {'h', true, false, Key::Other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyFromSdlKeyPress(c.keycode, c.control, c.alt), c.key) << static_cast<char>(c.keycode);
  }
}

TEST(SdlHost, NoDisplayGivesANegativeStartResult) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
  {
    SdlHost host(640, 480);
    EXPECT_LT(host.StartGraphics(), 0);
    EXPECT_FALSE(host.EnterGraphicsMode());
    EXPECT_FALSE(host.KeyWaiting());
    EXPECT_FALSE(host.MouseReset());
    host.ToneOn(300);  // silent, not an error
    host.ToneOff();
  }
  if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

// Without a display and without a driver asked for by name, the library
// would fall back to one that shows nothing and never delivers a key; the
// program would then wait forever. The host refuses that fallback.
TEST(SdlHost, NoDisplayAndNoDriverAskedGivesANegativeStartResult) {
  const std::string names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i].c_str());
    had[i] = v != nullptr;
    saved[i] = v ? v : "";
    unsetenv(names[i].c_str());
  }
  {
    SdlHost host(640, 480);
    EXPECT_LT(host.StartGraphics(), 0);
    EXPECT_FALSE(host.EnterGraphicsMode());
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(names[i].c_str(), saved[i].c_str(), 1);
  }
}

TEST(SdlHost, OpensPresentsAndClosesWithTheDummyDriver) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  SdlHost host(640, 480);
  if (host.StartGraphics() != 0) GTEST_SKIP() << "the dummy video driver cannot open a window here";
  ASSERT_TRUE(host.EnterGraphicsMode());
  EXPECT_TRUE(host.InGraphicsMode());
  const long before = host.FramesShown();
  host.canvas().SetColour(Yellow);
  host.canvas().Line(0, 0, 639, 479);
  host.PresentNow();
  EXPECT_GT(host.FramesShown(), before);
  // Presents closer together than a frame are merged.
  const long shown = host.FramesShown();
  for (int i = 0; i < 100; ++i) {
    host.canvas().PutPixel(i, 1, White);
    host.Present();
  }
  EXPECT_LE(host.FramesShown() - shown, 2);
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(host.KeyWaiting());
  // A termination signal is a close request that nobody can take back: the
  // wait returns, the key reading gives way, and clearing the close request
  // leaves it standing.
  EXPECT_FALSE(host.CloseRequested());
  EXPECT_FALSE(host.TerminationRequested());
  std::raise(SIGTERM);
  const auto signalled = std::chrono::steady_clock::now();
  host.WaitForInput();
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(5)) << "the wait did not see the signal";
  EXPECT_TRUE(host.CloseRequested());
  EXPECT_TRUE(host.TerminationRequested());
  EXPECT_EQ(host.ReadKey(), kNoKey);
  host.ClearCloseRequest();
  EXPECT_TRUE(host.CloseRequested());
  EXPECT_TRUE(host.TerminationRequested());
  // Delay returns at once rather than make an ending program wait.
  const auto delayed = std::chrono::steady_clock::now();
  host.Delay(10000);
  EXPECT_LT(std::chrono::steady_clock::now() - delayed, std::chrono::seconds(5));
  host.EnterTextMode();
  host.console().Write("Au revoir");
  host.PresentNow();
  host.Delay(5);
  host.CloseGraphics();
  EXPECT_FALSE(host.InGraphicsMode());
}

// SIGINT is answered as SIGTERM is, and a host made after one that saw a
// signal starts without it.
TEST(SdlHost, AnInterruptIsATerminationAndANewHostStartsWithoutOne) {
  {
    SdlHost host(640, 480);
    EXPECT_FALSE(host.TerminationRequested());
    std::raise(SIGINT);
    EXPECT_TRUE(host.TerminationRequested());
    EXPECT_TRUE(host.CloseRequested());
  }
  SdlHost again(640, 480);
  EXPECT_FALSE(again.TerminationRequested());
  EXPECT_FALSE(again.CloseRequested());
}

// A calculation polls the keyboard once per tree and never waits. The
// window still shows what it draws as it draws it, but at most one picture
// per frame interval, and none while nothing changes.
TEST(SdlHost, APollingRunIsShownAtABoundedRate) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  SdlHost host(640, 480);
  if (host.StartGraphics() != 0) GTEST_SKIP() << "the dummy video driver cannot open a window here";
  ASSERT_TRUE(host.EnterGraphicsMode());
  host.PresentNow();
  using std::chrono::steady_clock;
  const long before = host.FramesShown();
  long polls = 0, keys = 0;
  const steady_clock::time_point start = steady_clock::now();
  steady_clock::time_point now = start;
  while (now - start < std::chrono::seconds(1)) {
    for (int i = 0; i < 1000; ++i, ++polls) {
      // Every tenth tree moves something on the screen, as the gauge does.
      if (polls % 10 == 0) host.canvas().PutPixel(static_cast<int>(polls / 10 % 640), 10, static_cast<int>(polls % 15) + 1);
      if (host.KeyWaiting()) ++keys;
    }
    now = steady_clock::now();
  }
  const long frames = host.FramesShown() - before;
  const double ms = std::chrono::duration<double, std::milli>(now - start).count();
  EXPECT_EQ(keys, 0);
  // Several a second, even where showing a frame looks slow because the
  // test was held up meanwhile (frames are then spaced up to 250 ms).
  EXPECT_GE(frames, 3) << "over " << ms << " ms";
  EXPECT_LE(frames, static_cast<long>(ms / 16.0) + 1) << "over " << ms << " ms";
  EXPECT_GT(polls, 1000 * frames);
  // A last change is shown at the next chance; after it, nothing changes
  // on the screen and nothing more is presented.
  const auto pollFor = [&host](std::chrono::milliseconds span) {
    const steady_clock::time_point from = steady_clock::now();
    while (steady_clock::now() - from < span) {
      for (int i = 0; i < 1000; ++i) host.KeyWaiting();
    }
  };
  host.canvas().PutPixel(0, 20, White);
  const long last = host.FramesShown();
  pollFor(std::chrono::milliseconds(300));
  EXPECT_EQ(host.FramesShown(), last + 1);
  pollFor(std::chrono::milliseconds(100));
  EXPECT_EQ(host.FramesShown(), last + 1);
  host.CloseGraphics();
}

// Waits up to a few seconds for `count` key bytes.
std::string ReadBytes(SdlHost& host, std::size_t count) {
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
    if (host.KeyWaiting()) bytes += static_cast<char>(host.ReadKey());
    else host.Delay(10);
  }
  return bytes;
}

TEST(SdlHostXvfb, WindowShowsTheScreenAndKeysArriveAsBytes) {
  if (!UsingRealDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run with SDL_VIDEODRIVER=x11)";
  if (!HaveXdoTool()) GTEST_SKIP() << "xdotool is missing";
  SdlHost host;
  ASSERT_EQ(host.StartGraphics(), 0);
  ASSERT_TRUE(host.EnterGraphicsMode());
  host.canvas().SetFill(SolidFill, Blue);
  host.canvas().Bar(100, 100, 300, 200);
  host.PresentNow();
  EXPECT_GT(host.FramesShown(), 0);
  ASSERT_TRUE(XdoTool("windowfocus --sync %1"));
  host.Delay(100);
  ASSERT_TRUE(XdoTool("key --delay 20 a Down Return KP_Enter Escape"));
  EXPECT_EQ(ReadBytes(host, 6), std::string("a\0\x50\r\r\x1B", 6));
  // The pointer in the window's middle is the screen's middle.
  ASSERT_TRUE(XdoTool("mousemove --window %1 512 384"));
  MouseStatus mouse;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    host.Delay(10);
    mouse = host.MouseState();
  } while ((mouse.x != 512 || mouse.y != 384) && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(mouse.x, 512);
  EXPECT_EQ(mouse.y, 384);
  // A click sent at once, down and up with no pause between, comes in
  // between two polls; it is still seen pressed by one poll, then released.
  host.Delay(50);
  ASSERT_TRUE(XdoTool("click 3"));
  bool seen = false;
  const auto clickDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!seen && std::chrono::steady_clock::now() < clickDeadline) {
    host.Delay(50);
    seen = host.MouseState().Right();
  }
  EXPECT_TRUE(seen);
  EXPECT_FALSE(host.MouseState().Right());
  host.EnterTextMode();
  host.PresentNow();
  host.Delay(10);
  mouse = host.MouseState();  // the same place on the text grid
  EXPECT_EQ(mouse.x, 320);
  EXPECT_EQ(mouse.y, 100);
  host.CloseGraphics();
}

// Waits until the pointer, moved to (wx, wy) in the window, reads (sx, sy).
MouseStatus PointerAt(SdlHost& host, int wx, int wy, int sx, int sy) {
  XdoTool("mousemove --window %1 " + std::to_string(wx) + " " + std::to_string(wy));
  MouseStatus mouse;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    host.Delay(10);
    mouse = host.MouseState();
  } while ((mouse.x != sx || mouse.y != sy) && std::chrono::steady_clock::now() < deadline);
  return mouse;
}

TEST(SdlHostXvfb, TypedAccentsArriveAndASmallerWindowKeepsPointerAndLines) {
  if (!UsingRealDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run with SDL_VIDEODRIVER=x11)";
  if (!HaveXdoTool()) GTEST_SKIP() << "xdotool is missing";
  SdlHost host;
  ASSERT_EQ(host.StartGraphics(), 0);
  ASSERT_TRUE(host.EnterGraphicsMode());
  // One-pixel lines, one on an even and one on an odd column: shown at half
  // size, taking the nearest pixel keeps only one of the two.
  host.canvas().SetColour(White);
  host.canvas().Line(100, 0, 100, 767);
  host.canvas().Line(201, 0, 201, 767);
  host.PresentNow();
  ASSERT_TRUE(XdoTool("windowfocus --sync %1"));
  host.Delay(100);
  // Accented letters typed with any keyboard come as their code-page-437
  // bytes, as the names of the archives are typed.
  // xdotool types a letter that has no key of its own by lending it a key
  // for a moment; the host must read the key while it is lent, so xdotool
  // runs beside the reading. Typed to the focused window, as a keyboard
  // types: synthetic events sent to the window would carry no text for it.
  ASSERT_EQ(std::system("xdotool type --delay 30 'aé è' >/dev/null 2>&1 &"), 0);
  EXPECT_EQ(ReadBytes(host, 4), std::string("a\x82 \x8A"));
  // A calculation asks for a key once per tree and never waits: an Escape
  // pressed meanwhile still arrives.
  ASSERT_EQ(std::system("(sleep 0.2; xdotool key Escape) >/dev/null 2>&1 &"), 0);
  bool escape = false;
  const auto escapeDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!escape && std::chrono::steady_clock::now() < escapeDeadline) {
    if (host.KeyWaiting()) escape = host.ReadKey() == kByteEscape;
  }
  EXPECT_TRUE(escape);
  // Half the size: the pointer still reads screen pixels.
  ASSERT_TRUE(XdoTool("windowsize --sync %1 512 384"));
  MouseStatus mouse = PointerAt(host, 256, 192, 512, 384);
  EXPECT_EQ(mouse.x, 512);
  EXPECT_EQ(mouse.y, 384);
  mouse = PointerAt(host, 50, 300, 100, 600);
  EXPECT_EQ(mouse.x, 100);
  EXPECT_EQ(mouse.y, 600);
  host.PresentNow();
  host.Delay(100);
  const double evenLine = Brightest(47, 100, 6, 20), oddLine = Brightest(98, 100, 6, 20);
  if (evenLine < 0 || oddLine < 0) {
    host.CloseGraphics();
    GTEST_SKIP() << "xwd or convert cannot capture the window";
  }
  EXPECT_GT(evenLine, 0.2);
  EXPECT_GT(oddLine, 0.2);
  EXPECT_EQ(Brightest(300, 100, 20, 20), 0.0);  // and black stays black
  host.CloseGraphics();
}

// A calculation of many trees polls the keyboard once per tree and never
// waits. While it runs, the window shows the calculation's screen, not the
// menu shown before it, and follows the gauge's bar as it rises; a window
// resized meanwhile is drawn again at its new size.
TEST(SdlHostXvfb, APollingRunIsSeenAsItDraws) {
  if (!UsingRealDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run with SDL_VIDEODRIVER=x11)";
  if (!HaveXdoTool()) GTEST_SKIP() << "xdotool is missing";
  SdlHost host;
  ASSERT_EQ(host.StartGraphics(), 0);
  ASSERT_TRUE(host.EnterGraphicsMode());
  // Half the screen's size in the corner, so the whole window is on even a
  // small virtual screen and can be captured.
  ASSERT_TRUE(XdoTool("windowsize --sync %1 512 384"));
  ASSERT_TRUE(XdoTool("windowmove --sync %1 0 0"));
  Canvas& canvas = host.canvas();
  // The menu: a white box where the run's screen is black.
  canvas.SetFill(SolidFill, White);
  canvas.Bar(100, 100, 400, 300);
  host.Delay(300);  // the menu waits for a key: it is shown
  const double menu = Brightest(60, 60, 80, 80);
  if (menu < 0) {
    host.CloseGraphics();
    GTEST_SKIP() << "xwd or convert cannot capture the window";
  }
  ASSERT_GT(menu, 0.5);

  // Captures taken while the run goes on, beside it.
  const std::string dir = ::testing::TempDir() + "sylvane-run-" + std::to_string(::getpid());
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "' && rm -f '" + dir + "'/*").c_str()), 0);
  const std::string first = dir + "/first.xwd", second = dir + "/second.xwd", third = dir + "/third.xwd";
  const std::string done = dir + "/done";
  const std::string capture = CaptureWindowCommand();
  const std::string script = "(sleep 0.6; " + capture + " > '" + first + "'; sleep 0.6; " + capture + " > '" + second +
                             "'; xdotool search --name '^Sylvane$' windowsize --sync %1 400 300;" + " sleep 0.3; " +
                             capture + " > '" + third + "'; touch '" + done + "') >/dev/null 2>&1 &";
  ASSERT_EQ(std::system(script.c_str()), 0);

  // The run: the screen cleared, the status box, then tree after tree with
  // the bar rising, and never a wait nor a request for a frame.
  canvas.Clear();
  canvas.SetFill(SolidFill, White);
  canvas.Bar(450, 500, 700, 540);
  using std::chrono::steady_clock;
  const steady_clock::time_point start = steady_clock::now();
  steady_clock::time_point lastLook = start;
  long trees = 0;
  bool finished = false;
  while (!finished && steady_clock::now() - start < std::chrono::seconds(10)) {
    for (int i = 0; i < 1000; ++i, ++trees) host.KeyWaiting();
    const steady_clock::time_point now = steady_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
    canvas.SetFill(SolidFill, Yellow);
    canvas.Bar(100, 700, 100 + static_cast<int>(std::min<long long>(800, ms / 5)), 740);
    canvas.SetFill(SolidFill, trees / 1000 % 2 == 0 ? Red : Yellow);  // the lamp
    canvas.Bar(950, 700, 990, 740);
    if (now - lastLook >= std::chrono::milliseconds(20)) {
      lastLook = now;
      finished = std::system(("test -e '" + done + "'").c_str()) == 0;
    }
  }
  ASSERT_TRUE(finished) << "the captures did not end";
  EXPECT_GT(trees, 100000);

  const std::string cat = "cat '";
  // At half size: the menu's place is black, the status box white.
  for (const std::string* capture : {&first, &second}) {
    SCOPED_TRACE(*capture);
    EXPECT_LT(Statistic(cat + *capture + "'", "maxima", 60, 60, 80, 80), 0.1);
    EXPECT_GT(Statistic(cat + *capture + "'", "mean", 230, 255, 115, 10), 0.8);
  }
  // The bar rose between the two captures.
  const double barFirst = Statistic(cat + first + "'", "mean", 50, 355, 400, 10);
  const double barSecond = Statistic(cat + second + "'", "mean", 50, 355, 400, 10);
  EXPECT_GT(barFirst, 0.02);
  EXPECT_GT(barSecond, barFirst + 0.05);
  // Resized during the run to 400 x 300: the same screen at the new scale,
  // the bar higher still.
  EXPECT_LT(Statistic(cat + third + "'", "maxima", 50, 50, 55, 55), 0.1);
  EXPECT_GT(Statistic(cat + third + "'", "mean", 185, 200, 80, 6), 0.8);
  EXPECT_GT(Statistic(cat + third + "'", "mean", 40, 278, 310, 6), barFirst + 0.05);
  host.CloseGraphics();
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace sylvane
