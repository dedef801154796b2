#include "platform/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/sdl_keys.h"
#include "platform/sdl_speaker.h"
#include "platform/viewport.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

using Clock = std::chrono::steady_clock;

// Frames closer together than this are merged.
constexpr auto kFrameInterval = std::chrono::milliseconds(16);
// Where showing a frame is slow (a display server without acceleration
// sharing the processor), frames asked for without a wait are spaced so
// that showing them takes at most about a fortieth of the time, and still
// come several times a second: a calculation keeps its speed on any display.
constexpr int kFrameCostShare = 40;
constexpr auto kSlowestFrameInterval = std::chrono::milliseconds(250);
// KeyWaiting looks at the window's events at most this often, so a
// calculation that asks once per tree pays almost nothing.
constexpr auto kPumpInterval = std::chrono::milliseconds(4);
// KeyWaiting reads the clock only every this many calls.
constexpr unsigned kCallsPerClockRead = 32;

constexpr std::array<std::uint32_t, 256> ArgbTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Rgb& c = kPaletteRgb[i & 0x0F];
    table[i] = 0xFF000000u | (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
  }
  return table;
}

// The colour of every byte value, so conversion is one look-up per pixel.
constexpr std::array<std::uint32_t, 256> kArgb = ArgbTable();

// Writes rows [first, last] of the palette indices into the streaming
// texture as 32-bit pixels; the rest of the texture keeps what it shows.
// False when the texture could not be written.
bool Upload(SDL_Texture* texture, const std::uint8_t* indices, int width, int first, int last) {
  void* target = nullptr;
  int pitch = 0;
  const SDL_Rect band{0, first, width, last - first + 1};
  if (SDL_LockTexture(texture, &band, &target, &pitch) != 0) return false;
  for (int y = first; y <= last; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target) +
                                                 static_cast<std::ptrdiff_t>(y - first) * pitch);
    const std::uint8_t* in = indices + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = 0; x < width; ++x) row[x] = kArgb[in[x]];
  }
  SDL_UnlockTexture(texture);
  return true;
}

bool Upload(SDL_Texture* texture, const std::uint8_t* indices, int width, int height) {
  return Upload(texture, indices, width, 0, height - 1);
}

// While the window library looks for a display or a sound device, the
// libraries under it write their own complaints to standard error (the
// Wayland client without XDG_RUNTIME_DIR, an X server that refuses the
// connection, the sound library on a machine without a sound card). The
// program says in its own words when no display could be opened, and goes on
// silently without sound, so for those moments standard error goes nowhere;
// it is put back as it was afterwards.
class StandardErrorMuted {
 public:
  StandardErrorMuted() {
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~StandardErrorMuted() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  StandardErrorMuted(const StandardErrorMuted&) = delete;
  StandardErrorMuted& operator=(const StandardErrorMuted&) = delete;

 private:
  int saved_ = -1;
};

// The termination signal received, 0 while none. The handler only stores
// it: a lock-free atomic is all a signal handler may touch. The waits of the
// host look at it at least every kSignalCheckMs.
std::atomic<int> receivedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
constexpr int kSignalCheckMs = 50;

extern "C" void NoteTerminationSignal(int number) { receivedSignal.store(number, std::memory_order_relaxed); }

// SIGTERM and SIGINT, caught while a host lives. The handler goes back to
// the default once it has run (SA_RESETHAND): a second signal ends a
// program that could not end by itself at once.
class TerminationSignals {
 public:
  TerminationSignals() {
    receivedSignal.store(0);
    struct sigaction action {};
    action.sa_handler = &NoteTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < kSignals.size(); ++i) installed_[i] = sigaction(kSignals[i], &action, &saved_[i]) == 0;
  }
  ~TerminationSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      if (installed_[i]) sigaction(kSignals[i], &saved_[i], nullptr);
    }
  }
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  static bool Received() { return receivedSignal.load(std::memory_order_relaxed) != 0; }

 private:
  static constexpr std::array<int, 2> kSignals{SIGTERM, SIGINT};
  std::array<struct sigaction, 2> saved_{};
  std::array<bool, 2> installed_{};
};

bool StartVideo() {
  // The host answers the termination signals itself; the window library
  // must neither catch them nor put its own handlers back when it ends.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const StandardErrorMuted muted;
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

struct SdlHost::State {
  State(int width, int height) : canvas(width, height) {}

  TerminationSignals signals;
  Canvas canvas;
  TextConsole console;
  KeyQueue keys;
  SdlSpeaker speaker;

  bool videoInitialised = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* canvasTexture = nullptr;
  SDL_Texture* consoleTexture = nullptr;

  bool graphics = false;
  bool started = false;
  // The window library's dummy and off-screen drivers cannot sleep until an
  // event; waits then poll every few milliseconds instead of every one.
  bool pollingDriver = false;
  bool fullScreen = false;
  bool closeRequested = false;
  bool closeAnnounced = false;
  bool keyReadSinceWait = false;
  bool mouseVisible = false;
  int pointerX = 0;  // in window points
  int pointerY = 0;
  int buttons = 0;
  // Buttons pressed since the last MouseState. A quick click can go down
  // and up between two polls of a program's loop; it is still reported as
  // pressed once, as the headless host reports a scripted click.
  int pressedSinceRead = 0;

  // Presenting.
  bool presentPending = false;
  bool windowNeedsFrame = true;  // exposed, resized or first frame
  std::uint64_t shownCanvas = ~std::uint64_t{0};
  // The canvas as its texture holds it. During a calculation only the gauge
  // and the lamp change between two frames: only the rows that differ are
  // converted again.
  std::vector<std::uint8_t> canvasInTexture;
  std::uint64_t shownConsole = ~std::uint64_t{0};
  bool shownGraphics = false;
  Clock::time_point lastFrame{};
  Clock::duration lastFrameCost{};  // how long showing the last frame took
  Clock::time_point lastPump{};
  unsigned callsSinceClock = 0;
  long frames = 0;

  bool HasWindow() const { return window != nullptr && renderer != nullptr; }
  // The close button, or a termination signal.
  bool CloseWanted() const { return closeRequested || TerminationSignals::Received(); }

  void OpenTextures() {
    canvasInTexture.clear();
    // The window's own layout when it is one of the two the pixels are
    // written in (they differ only in the unused top byte): copying a
    // frame to the window is then a plain copy, not a conversion.
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    const Uint32 format = windowFormat == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    canvasTexture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, canvas.Width(), canvas.Height());
    consoleTexture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, TextConsole::kPixelWidth,
                                       TextConsole::kPixelHeight);
  }

  // The window closes after the sound (see CloseGraphics): the events
  // still queued are dropped first, then the textures, the renderer and the
  // window go, and the video part of the library ends as it was started,
  // with its events.
  void CloseWindow() {
    if (window) {
      SDL_StopTextInput();
      SDL_PumpEvents();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    if (consoleTexture) SDL_DestroyTexture(consoleTexture);
    if (canvasTexture) SDL_DestroyTexture(canvasTexture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    consoleTexture = canvasTexture = nullptr;
    renderer = nullptr;
    window = nullptr;
    if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoInitialised = false;
  }

  // Converts the screen in force to the texture when it changed since it
  // was last converted.
  SDL_Texture* UpdateTexture() {
    if (graphics) {
      if (canvas.ChangeCount() != shownCanvas) {
        UploadCanvas();
        shownCanvas = canvas.ChangeCount();
      }
      shownGraphics = true;
      return canvasTexture;
    }
    if (console.ChangeCount() != shownConsole || shownGraphics) {
      const Image image = console.Render();
      Upload(consoleTexture, image.pixels.data(), image.width, image.height);
      shownConsole = console.ChangeCount();
    }
    shownGraphics = false;
    return consoleTexture;
  }

  // Converts the rows of the canvas that differ from the texture's.
  void UploadCanvas() {
    const std::span<const std::uint8_t> pixels = canvas.Pixels();
    const int width = canvas.Width(), height = canvas.Height();
    if (canvasInTexture.size() != pixels.size()) {
      if (Upload(canvasTexture, pixels.data(), width, height)) canvasInTexture.assign(pixels.begin(), pixels.end());
      return;
    }
    const auto rowDiffers = [&](int y) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      return std::memcmp(pixels.data() + at, canvasInTexture.data() + at, static_cast<std::size_t>(width)) != 0;
    };
    int first = 0;
    while (first < height && !rowDiffers(first)) ++first;
    if (first == height) return;
    int last = height - 1;
    while (!rowDiffers(last)) --last;
    if (!Upload(canvasTexture, pixels.data(), width, first, last)) return;
    const std::size_t begin = static_cast<std::size_t>(first) * static_cast<std::size_t>(width);
    const std::size_t end = static_cast<std::size_t>(last + 1) * static_cast<std::size_t>(width);
    std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(begin), pixels.begin() + static_cast<std::ptrdiff_t>(end),
              canvasInTexture.begin() + static_cast<std::ptrdiff_t>(begin));
  }

  bool ScreenChanged() const {
    if (windowNeedsFrame || graphics != shownGraphics) return true;
    return graphics ? canvas.ChangeCount() != shownCanvas : console.ChangeCount() != shownConsole;
  }

  void PresentNow() {
    presentPending = false;
    if (!HasWindow()) return;
    const Clock::time_point began = Clock::now();
    SDL_Texture* texture = UpdateTexture();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const ViewRect view = FitFourByThree(outW, outH);
    const bool smooth = graphics ? NeedsSmoothing(view, canvas.Width(), canvas.Height())
                                 : NeedsSmoothing(view, TextConsole::kPixelWidth, TextConsole::kPixelHeight);
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The black bars; a picture that fills the window covers every pixel.
    if (view.x != 0 || view.y != 0 || view.w != outW || view.h != outH) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
    }
    const SDL_Rect dst{view.x, view.y, view.w, view.h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
    windowNeedsFrame = false;
    lastFrame = Clock::now();
    lastFrameCost = lastFrame - began;
    ++frames;
  }

  // Shows the screen if it changed and the last frame is old enough; else
  // remembers to show it later.
  void PresentLimited() {
    if (!ScreenChanged()) {
      presentPending = false;
      return;
    }
    const Clock::duration interval =
        std::clamp<Clock::duration>(lastFrameCost * kFrameCostShare, kFrameInterval, kSlowestFrameInterval);
    if (Clock::now() - lastFrame >= interval) PresentNow();
    else presentPending = true;
  }

  // The frame a program is about to wait in front of.
  void PresentBeforeWait() {
    if (ScreenChanged() || presentPending) PresentNow();
  }

  MouseStatus Mouse() const {
    MouseStatus status;
    status.buttons = buttons;
    if (!HasWindow()) return status;
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    const ViewRect view = FitFourByThree(winW, winH);
    const MousePoint p = graphics ? PointerToScreen(pointerX, pointerY, view, canvas.Width(), canvas.Height())
                                  : PointerToScreen(pointerX, pointerY, view, kTextMouseWidth, kTextMouseHeight);
    status.x = p.x;
    status.y = p.y;
    return status;
  }

  void ToggleFullScreen() {
    fullScreen = !fullScreen;
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    windowNeedsFrame = true;
  }

  // Handles one event; true when it is input the program may be waiting
  // for (a key, a mouse change, a close request).
  bool Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        closeRequested = true;
        closeAnnounced = false;
        return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          closeRequested = true;
          closeAnnounced = false;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED) {
          windowNeedsFrame = true;
        }
        return false;
      case SDL_KEYDOWN: {
        const Key key = KeyFromSdlKeyPress(e.key.keysym.sym, (e.key.keysym.mod & KMOD_CTRL) != 0,
                                           (e.key.keysym.mod & KMOD_ALT) != 0);
        if (key == Key::F11) {
          if (!e.key.repeat) ToggleFullScreen();
          return false;
        }
        const std::string bytes = TranslateKeyEvent(
            KeyEvent{key, (e.key.keysym.mod & KMOD_NUM) != 0, (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0});
        keys.Push(bytes);
        return !bytes.empty();
      }
      case SDL_TEXTINPUT: {
        const std::string bytes = TranslateTextInput(e.text.text);
        keys.Push(bytes);
        return !bytes.empty();
      }
      case SDL_MOUSEMOTION:
        pointerX = e.motion.x;
        pointerY = e.motion.y;
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
        if (bit == 0) return false;
        pointerX = e.button.x;
        pointerY = e.button.y;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          buttons |= bit;
          pressedSinceRead |= bit;
        } else {
          buttons &= ~bit;
        }
        return true;
      }
      default:
        return false;
    }
  }

  // Takes the events that came in; true when one of them is input.
  bool Pump() {
    if (!HasWindow()) return false;
    bool input = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) input = Handle(e) || input;
    lastPump = Clock::now();
    // A program that polls without waiting (a calculation, a menu watching
    // the mouse) is shown as it draws, at the bounded picture rate; a window
    // resized or uncovered meanwhile is drawn again.
    PresentLimited();
    return input;
  }

  // Sleeps until an event that is input arrives, or the timeout passes
  // (negative: no timeout). True when input arrived.
  bool WaitForEvent(int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
      // A termination signal wakes no event wait: it is seen at the end of
      // a slice.
      if (TerminationSignals::Received()) return true;
      int slice = kSignalCheckMs;
      if (timeoutMs >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        slice = static_cast<int>(std::min<long long>(left, kSignalCheckMs));
      }
      SDL_Event e;
      if (pollingDriver) {
        if (!SDL_PollEvent(&e)) {
          SDL_Delay(static_cast<Uint32>(std::min(slice, 10)));
          continue;
        }
        bool input = Handle(e);
        while (SDL_PollEvent(&e)) input = Handle(e) || input;
        lastPump = Clock::now();
        if (windowNeedsFrame) PresentNow();
        if (input) return true;
        continue;
      }
      if (SDL_WaitEventTimeout(&e, slice)) {
        bool input = Handle(e);
        while (SDL_PollEvent(&e)) input = Handle(e) || input;
        lastPump = Clock::now();
        if (windowNeedsFrame) PresentNow();
        if (input) return true;
      }
    }
  }
};

SdlHost::SdlHost(int width, int height) : state_(std::make_unique<State>(width, height)) {}

SdlHost::~SdlHost() {
  state_->speaker.Close();
  state_->CloseWindow();
  // Also releases what the library keeps for the whole process (its
  // desktop-bus connection among others).
  SDL_Quit();
}

int SdlHost::StartGraphics() {
  State& s = *state_;
  if (s.HasWindow()) return kGraphicsOk;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!StartVideo()) return kGraphicsNotDetected;
  s.videoInitialised = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  s.pollingDriver = driver != nullptr && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen");
  // With no display SDL falls back to a driver that shows nothing and can
  // never deliver a key: the program would wait forever behind an invisible
  // screen. Such a driver is only taken when it was asked for by name.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (s.pollingDriver && (asked == nullptr || std::string_view(asked) != driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.videoInitialised = false;
    return kGraphicsNotDetected;
  }
  s.window = SDL_CreateWindow("Sylvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.canvas.Width(),
                              s.canvas.Height(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (s.window) {
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (s.renderer) s.OpenTextures();
  if (!s.window || !s.renderer || !s.canvasTexture || !s.consoleTexture) {
    s.CloseWindow();
    return kGraphicsNotDetected;
  }
  SDL_SetWindowMinimumSize(s.window, 320, 240);
  SDL_StartTextInput();
  SDL_ShowCursor(SDL_DISABLE);
  {
    const StandardErrorMuted muted;
    s.speaker.Open();
  }
  s.started = true;
  s.windowNeedsFrame = true;
  s.PresentNow();
  return kGraphicsOk;
}

bool SdlHost::EnterGraphicsMode() {
  State& s = *state_;
  if (!s.started) return false;
  s.graphics = true;
  s.canvas.ResetGraphicsState();
  s.PresentLimited();
  return true;
}

void SdlHost::EnterTextMode() {
  State& s = *state_;
  s.graphics = false;
  s.console.Reset();
  s.PresentLimited();
}

void SdlHost::CloseGraphics() {
  State& s = *state_;
  s.graphics = false;
  s.started = false;
  // The sound first: once its threads have ended, nothing but this thread
  // can post an event or wake the window while it is destroyed.
  s.speaker.Close();
  s.CloseWindow();
}

bool SdlHost::InGraphicsMode() const { return state_->graphics; }
Canvas& SdlHost::canvas() { return state_->canvas; }
TextConsole& SdlHost::console() { return state_->console; }

bool SdlHost::KeyWaiting() {
  State& s = *state_;
  if (!s.keys.Empty()) return true;
  if (++s.callsSinceClock < kCallsPerClockRead) return false;
  s.callsSinceClock = 0;
  if (Clock::now() - s.lastPump >= kPumpInterval) s.Pump();
  return !s.keys.Empty();
}

int SdlHost::ReadKey() {
  State& s = *state_;
  if (s.keys.Empty()) s.Pump();
  while (s.keys.Empty()) {
    if (s.CloseWanted()) return kNoKey;
    // Without a window no key can come; Escape lets the program's loops
    // end instead of waiting forever.
    if (!s.HasWindow()) return kByteEscape;
    s.PresentBeforeWait();
    s.WaitForEvent(-1);
  }
  s.keyReadSinceWait = true;
  return s.keys.Pop();
}

bool SdlHost::MouseReset() {
  State& s = *state_;
  s.mouseVisible = false;
  if (s.HasWindow()) SDL_ShowCursor(SDL_DISABLE);
  return s.HasWindow();
}

void SdlHost::ShowMouse() {
  state_->mouseVisible = true;
  if (state_->HasWindow()) SDL_ShowCursor(SDL_ENABLE);
}

void SdlHost::HideMouse() {
  state_->mouseVisible = false;
  if (state_->HasWindow()) SDL_ShowCursor(SDL_DISABLE);
}

MouseStatus SdlHost::MouseState() {
  State& s = *state_;
  if (Clock::now() - s.lastPump >= kPumpInterval) s.Pump();
  MouseStatus status = s.Mouse();
  status.buttons |= s.pressedSinceRead;
  s.pressedSinceRead = 0;
  return status;
}

void SdlHost::ToneOn(int hz) {
  if (state_->speaker.IsOpen()) state_->speaker.On(hz);
}

void SdlHost::ToneOff() {
  if (state_->speaker.IsOpen()) state_->speaker.Off();
}

void SdlHost::Delay(int ms) {
  State& s = *state_;
  s.PresentBeforeWait();
  if (ms <= 0) return;
  if (!s.HasWindow()) {
    SDL_Delay(static_cast<Uint32>(ms));
    return;
  }
  // The window keeps answering while the program waits.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < deadline && !TerminationSignals::Received()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    s.WaitForEvent(static_cast<int>(left));
  }
}

void SdlHost::WaitForInput() {
  State& s = *state_;
  s.PresentBeforeWait();
  if (!s.HasWindow()) {
    SDL_Delay(10);
    return;
  }
  if (TerminationSignals::Received()) return;
  if (s.Pump()) {
    s.keyReadSinceWait = false;
    if (s.closeRequested) s.closeAnnounced = true;
    return;
  }
  if (!s.keys.Empty() && s.keyReadSinceWait) {
    s.keyReadSinceWait = false;
    return;
  }
  s.keyReadSinceWait = false;
  if (s.closeRequested && !s.closeAnnounced) {
    s.closeAnnounced = true;
    return;
  }
  s.WaitForEvent(-1);
  if (s.closeRequested) s.closeAnnounced = true;
  s.PresentBeforeWait();
}

void SdlHost::Present() { state_->PresentLimited(); }
void SdlHost::PresentNow() { state_->PresentNow(); }
long SdlHost::FramesShown() const { return state_->frames; }
bool SdlHost::CloseRequested() const { return state_->CloseWanted(); }
bool SdlHost::TerminationRequested() const { return TerminationSignals::Received(); }

void SdlHost::ClearCloseRequest() {
  state_->closeRequested = false;
  state_->closeAnnounced = false;
}

void SdlHost::WriteStdout(std::string_view cp437line) {
  const std::string line = Utf8FromCp437(cp437line) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace sylvane
