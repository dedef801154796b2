// The window host. Only these tests open a window: with the dummy video
// driver that the test runner sets, and under Xvfb in continuous
// integration, where a key sent with xdotool must arrive as its byte.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/sdl_host.h"

namespace sylvane {
namespace {

bool UsingRealDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0' && (driver == nullptr || std::string(driver) == "x11");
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
  // The library turns a termination request into the same quit event as the
  // window's close button: the wait returns, the key reading gives way.
  EXPECT_FALSE(host.CloseRequested());
  std::raise(SIGTERM);
  host.WaitForInput();
  EXPECT_TRUE(host.CloseRequested());
  EXPECT_EQ(host.ReadKey(), kNoKey);
  host.ClearCloseRequest();
  EXPECT_FALSE(host.CloseRequested());
  host.EnterTextMode();
  host.console().Write("Au revoir");
  host.PresentNow();
  host.Delay(5);
  host.CloseGraphics();
  EXPECT_FALSE(host.InGraphicsMode());
}

// Runs xdotool against the window; true when it succeeded.
bool XdoTool(const std::string& arguments) {
  return std::system(("xdotool search --sync --name '^Sylvane$' " + arguments + " >/dev/null 2>&1").c_str()) == 0;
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
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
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

}  // namespace
}  // namespace sylvane
