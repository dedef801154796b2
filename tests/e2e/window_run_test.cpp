// The built window program itself on a real X display (a virtual one in
// continuous integration): keys sent with xdotool, the window's pixels read
// back as the X server shows them. Skipped without a display, so the suite
// stays headless.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "e2e/session.h"
#include "storage/settings_file.h"
#include "support/x_window.h"

namespace sylvane::testing {
namespace {

using Clock = std::chrono::steady_clock;

// `build/sylvane` started in `directory`, what it writes kept in a file
// there. Whatever the test does, the program is killed and reaped when this
// object goes, so that no window outlives a failed test.
// `environment` holds NAME=VALUE settings added to the test's own.
class WindowProgram {
 public:
  // `arguments` follow the program's name on its command line.
  explicit WindowProgram(const std::filesystem::path& directory, std::vector<std::string> environment = {},
                         std::vector<std::string> arguments = {})
      : output_(directory / "stdout.txt") {
    // Everything the child needs is made before the fork: after it, only
    // the calls a forked child may make.
    std::vector<std::string> settings;
    for (char** e = environ; *e != nullptr; ++e) settings.emplace_back(*e);
    for (std::string& e : environment) settings.push_back(std::move(e));
    std::vector<char*> envp;
    for (std::string& e : settings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = SYLVANE_WINDOW_PROGRAM;
    std::vector<char*> argv{program.data()};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      const int out = open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (chdir(directory.c_str()) != 0 || out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0) {
        _exit(126);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  ~WindowProgram() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  // True while the program has not ended.
  bool Running() {
    if (status_ || pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return !status_;
  }
  // The exit code once the program has ended by itself within `limit`.
  std::optional<int> ExitCode(std::chrono::seconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    while (Running() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
    return WEXITSTATUS(*status_);
  }
  // Sends the running program a signal.
  bool Signal(int number) { return Running() && kill(pid_, number) == 0; }
  std::string Output() const {
    std::ifstream in(output_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path output_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A rectangle of the window, in its pixels (the window opens at the
// screen's size, 1024 x 768, one window pixel per screen pixel).
struct Area {
  int x, y, w, h;
};
// The main menu's frame with its items.
constexpr Area kMenuFrame{142, 178, 654, 113};
// Inside the status box "en cours: " and the mode's name.
constexpr Area kStatusText{456, 379, 390, 18};
// The gauge "% fin de tâche" with its frame, scale and lamp.
constexpr Area kGauge{726, 453, 192, 273};
// The middle of the gauge's lamp.
constexpr Area kLamp{763, 599, 6, 6};
// The question "On arrête" with its two answers.
constexpr Area kQuestion{38, 449, 523, 57};
// The results table's fourth panel, right of the third one's border:
// "  exact" and the exact likelihood of each mode listed.
constexpr Area kExactPanel{730, 525, 180, 100};
// The first row of the person card's third box, "exact": right of the
// second box's border and above the main menu's frame, which the card
// covers in part.
constexpr Area kCardExactHeader{383, 108, 125, 20};

// One capture of the window, kept in a file so that several areas are read
// from the same moment.
class Grab {
 public:
  explicit Grab(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    taken_ = std::system((CaptureWindowCommand() + " > '" + file_.string() + "' 2>/dev/null").c_str()) == 0;
    taken_ = taken_ && std::filesystem::file_size(file_, ec) > 0 && !ec;
  }
  bool taken() const { return taken_; }
  double Value(const std::string& statistic, Area a) const {
    return taken_ ? Statistic("cat '" + file_.string() + "'", statistic, a.x, a.y, a.w, a.h) : -1.0;
  }
  // The calculation's screen: the status box and the gauge where the main
  // menu was, and the menu gone.
  bool ShowsTheCalculation() const {
    return Value("maxima", kStatusText) > 0.9 && Value("mean", kStatusText) > 0.05 &&
           Value("maxima", kGauge) > 0.9 && Value("maxima", kMenuFrame) < 0.1;
  }
  bool ShowsTheMainMenu() const { return Value("maxima", kMenuFrame) > 0.9 && Value("maxima", kStatusText) < 0.1; }

 private:
  std::filesystem::path file_;
  bool taken_ = false;
};

// Takes captures until `seen` holds for one of them, or `limit` passes. A
// capture that fails (a window not yet mapped) is taken again.
bool GrabUntil(const std::filesystem::path& file, std::chrono::seconds limit,
               const std::function<bool(const Grab&)>& seen) {
  const Clock::time_point deadline = Clock::now() + limit;
  do {
    if (const Grab grab(file); grab.taken() && seen(grab)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (Clock::now() < deadline);
  return false;
}

// A run of a great many trees never waits: it polls the keyboard once per
// tree. While it goes on, the window shows the calculation's screen and not
// the main menu that started it, and the lamp is seen changing between red
// and yellow. Escape then asks "On arrête"; the stopped run's table has its
// exact column, and in the editor a click on the founder shows her card with
// its exact box. The program is then left by its menus.
TEST(SdlWindowXvfb, ARunOfManyTreesIsSeenWhileItGoesOn) {
  if (!UsingRealDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run with SDL_VIDEODRIVER=x11)";
  if (!HaveXdoTool()) GTEST_SKIP() << "xdotool is missing";
  if (std::system("command -v xwd >/dev/null 2>&1 && command -v convert >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xwd or convert is missing";
  }
  ScratchDir dir;
  // No maximum error: the run would draw every one of its trees, far more
  // than the test lasts, and ends only when it is stopped.
  ASSERT_TRUE(SaveSettings(dir.path(), Settings{2000000000, 0.0, "Off"}));
  const std::filesystem::path capture = dir.path() / "capture.xwd";

  WindowProgram program(dir.path());
  ASSERT_TRUE(program.Started());
  // The window has been seen once and then not found by the next search a
  // moment later: what counts is that it was seen, since every step below
  // waits for it or takes its capture again until one succeeds.
  const Clock::time_point opening = Clock::now() + std::chrono::seconds(30);
  bool opened = false;
  while (!(opened = WindowExists()) && program.Running() && Clock::now() < opening) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(opened) << "no window; the program " << (program.Running() ? "runs" : "ended")
                      << " and wrote: " << program.Output();
  ASSERT_TRUE(GrabUntil(capture, std::chrono::seconds(30), [](const Grab& g) { return g.ShowsTheMainMenu(); }))
      << "the main menu was never shown";

  ASSERT_TRUE(XdoTool("windowfocus --sync %1"));
  ASSERT_TRUE(XdoTool("key --delay 50 Down Return"));  // "Lance le calcul"
  ASSERT_TRUE(GrabUntil(capture, std::chrono::seconds(20), [](const Grab& g) { return g.ShowsTheCalculation(); }))
      << "the calculation's screen was never shown";

  // The lamp follows the trees, red for seventy of every hundred, yellow for
  // the rest: captures taken while the run goes on see both.
  bool red = false, yellow = false;
  EXPECT_TRUE(GrabUntil(capture, std::chrono::seconds(30), [&red, &yellow](const Grab& g) {
    if (!g.ShowsTheCalculation()) return false;
    const double r = g.Value("mean.r", kLamp), green = g.Value("mean.g", kLamp);
    red = red || (r > 0.5 && green < 0.1);
    yellow = yellow || (r > 0.9 && green > 0.9);
    return red && yellow;
  })) << "lamp seen red: " << red << ", yellow: " << yellow;
  ASSERT_TRUE(program.Running());

  // Escape asks whether to stop; "Confirmation" stops the run.
  ASSERT_TRUE(XdoTool("key Escape"));
  EXPECT_TRUE(GrabUntil(capture, std::chrono::seconds(20), [](const Grab& g) {
    return g.Value("maxima", kQuestion) > 0.9 && g.Value("maxima", kGauge) > 0.9;
  })) << "\"On arrête\" was never shown";
  ASSERT_TRUE(XdoTool("key --delay 50 Up Return"));
  // The results under the main menu, which Escape leaves after the quit
  // question.
  EXPECT_TRUE(GrabUntil(capture, std::chrono::seconds(20), [](const Grab& g) {
    return g.Value("maxima", kMenuFrame) > 0.9 && g.Value("maxima", kQuestion) < 0.1;
  })) << "the main menu did not come back";
  EXPECT_TRUE(GrabUntil(capture, std::chrono::seconds(20), [](const Grab& g) {
    return g.Value("maxima", kExactPanel) > 0.9;
  })) << "the results table has no exact column";

  // "Accède à l arbre", one item above the calculation the menu reopens on.
  const Point founder = TreePixel(1, 1);
  const Area founderSymbol{founder.x - 3, founder.y - 3, 6, 6};
  ASSERT_TRUE(XdoTool("key --delay 50 Up Return"));
  ASSERT_TRUE(GrabUntil(capture, std::chrono::seconds(20), [&founderSymbol](const Grab& g) {
    return g.Value("maxima", founderSymbol) > 0.9;
  })) << "the editor's tree was never shown";
  EXPECT_LT(Grab(capture).Value("maxima", kCardExactHeader), 0.1) << "a card before any click";
  ASSERT_TRUE(XdoTool("mousemove --window %1 " + std::to_string(founder.x) + " " + std::to_string(founder.y) +
                      " click 1"));
  EXPECT_TRUE(GrabUntil(capture, std::chrono::seconds(20), [](const Grab& g) {
    return g.Value("maxima", kCardExactHeader) > 0.9;
  })) << "the card's exact box was never shown";
  // Escape leaves the editor for the main menu.
  ASSERT_TRUE(XdoTool("key Escape"));
  EXPECT_TRUE(GrabUntil(capture, std::chrono::seconds(20), [](const Grab& g) { return g.ShowsTheMainMenu(); }))
      << "the main menu did not come back after the editor";
  ASSERT_TRUE(XdoTool("key --delay 50 Escape"));
  ASSERT_TRUE(XdoTool("key --delay 50 Up Return"));
  const std::optional<int> code = program.ExitCode(std::chrono::seconds(30));
  ASSERT_TRUE(code.has_value()) << "the program did not end";
  EXPECT_EQ(*code, 0) << program.Output();
  EXPECT_NE(program.Output().find("Au revoir"), std::string::npos) << program.Output();
}

// Sound through a real audio driver of the library, one that writes what
// it plays to a file in `dir`: its threads run as those of a sound server
// would, which the dummy driver has none of.
std::vector<std::string> DiskAudio(const std::filesystem::path& dir) {
  return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (dir / "sound.raw").string()};
}

// Starts the program in `dir` with sound through the disk driver and waits
// until its main menu is seen; false when it never was.
bool StartToTheMainMenu(WindowProgram& program, const std::filesystem::path& dir) {
  if (!program.Started()) return false;
  const Clock::time_point opening = Clock::now() + std::chrono::seconds(30);
  bool opened = false;
  while (!(opened = WindowExists()) && program.Running() && Clock::now() < opening) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return opened &&
         GrabUntil(dir / "capture.xwd", std::chrono::seconds(30), [](const Grab& g) { return g.ShowsTheMainMenu(); });
}

// The exit lines, on the terminal after the window has gone.
bool HasTheExitLines(const std::string& output) {
  return output.find("Sortie de \"Sylvane\" \nAu revoir\n") != std::string::npos;
}

bool CanCaptureTheWindow() {
  return UsingRealDisplay() && HaveXdoTool() &&
         std::system("command -v xwd >/dev/null 2>&1 && command -v convert >/dev/null 2>&1") == 0;
}

// With sound on through a real audio driver, the quit question beeps and
// "Confirmation" ends the program, every time, with code 0 and the exit
// lines: no event of the sound's threads reaches the window once it is
// destroyed, which would end the process with a display error instead.
TEST(SdlWindowXvfb, AConfirmedQuitWithSoundEndsWithTheExitLinesEveryTime) {
  if (!CanCaptureTheWindow()) GTEST_SKIP() << "needs an X display, xdotool, xwd and convert";
  for (int run = 1; run <= 6; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ScratchDir dir;
    ASSERT_TRUE(SaveSettings(dir.path(), Settings{}));  // sound "On"
    WindowProgram program(dir.path(), DiskAudio(dir.path()));
    ASSERT_TRUE(StartToTheMainMenu(program, dir.path())) << program.Output();
    ASSERT_TRUE(XdoTool("windowfocus --sync %1"));
    ASSERT_TRUE(XdoTool("key --delay 50 Escape"));
    ASSERT_TRUE(XdoTool("key --delay 50 Up Return"));
    const std::optional<int> code = program.ExitCode(std::chrono::seconds(30));
    ASSERT_TRUE(code.has_value()) << "the program did not end: " << program.Output();
    EXPECT_EQ(*code, 0) << program.Output();
    EXPECT_TRUE(HasTheExitLines(program.Output())) << program.Output();
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(dir.path() / "sound.raw", ec), 0u) << "the disk driver played nothing";
  }
}

// SIGTERM and SIGINT end the program as a confirmed quit does, since
// nobody is there to answer the question: in the main menu, and with the
// quit question already open.
TEST(SdlWindowXvfb, TerminationSignalsEndItAsAConfirmedQuit) {
  if (!CanCaptureTheWindow()) GTEST_SKIP() << "needs an X display, xdotool, xwd and convert";
  struct Case {
    int signal;
    const char* name;
    bool questionOpen;
  } cases[] = {{SIGTERM, "SIGTERM", false}, {SIGINT, "SIGINT", false}, {SIGTERM, "SIGTERM, question open", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    ASSERT_TRUE(SaveSettings(dir.path(), Settings{}));
    WindowProgram program(dir.path(), DiskAudio(dir.path()));
    ASSERT_TRUE(StartToTheMainMenu(program, dir.path())) << program.Output();
    if (c.questionOpen) {
      ASSERT_TRUE(XdoTool("windowfocus --sync %1"));
      ASSERT_TRUE(XdoTool("key --delay 50 Escape"));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(program.Signal(c.signal));
    const std::optional<int> code = program.ExitCode(std::chrono::seconds(20));
    ASSERT_TRUE(code.has_value()) << "the program did not end after the signal: " << program.Output();
    EXPECT_EQ(*code, 0) << program.Output();
    EXPECT_TRUE(HasTheExitLines(program.Output())) << program.Output();
  }
}

// The family screen's results panel, its "a posteriori" column, and the
// numeral "I" of the tree's top row, left of where the main menu stands.
constexpr Area kFamilyPosteriorPanel{716, 525, 205, 85};
constexpr Area kFamilyTopNumeral{18, 38, 14, 22};

// Starts the program on the fixture `name` copied into `dir` and waits
// until the family screen is seen; false when it never was.
bool StartOnAFamily(WindowProgram& program, const std::filesystem::path& dir) {
  if (!program.Started()) return false;
  const Clock::time_point opening = Clock::now() + std::chrono::seconds(30);
  bool opened = false;
  while (!(opened = WindowExists()) && program.Running() && Clock::now() < opening) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return opened && GrabUntil(dir / "capture.xwd", std::chrono::seconds(30), [](const Grab& g) {
           return g.Value("maxima", kFamilyPosteriorPanel) > 0.9 && g.Value("maxima", kFamilyTopNumeral) > 0.9;
         });
}

std::filesystem::path CopyCousins(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "cousins.json";
  std::filesystem::copy_file(std::filesystem::path(SYLVANE_SOURCE_DIR) / "tests/family_screen/families/cousins.json",
                             file);
  return file;
}

// A family file given as the argument opens the family screen at once;
// leaving it leads to the main menu, and the program ends the normal way.
TEST(SdlWindowXvfb, AFamilyFileGivenAsArgumentOpensTheFamilyScreen) {
  if (!CanCaptureTheWindow()) GTEST_SKIP() << "needs an X display, xdotool, xwd and convert";
  ScratchDir dir;
  const std::filesystem::path file = CopyCousins(dir.path());
  WindowProgram program(dir.path(), {}, {file.string()});
  ASSERT_TRUE(StartOnAFamily(program, dir.path())) << "the family screen was never shown: " << program.Output();
  ASSERT_TRUE(XdoTool("windowfocus --sync %1"));
  // Escape opens the family's menu, Escape again chooses its "Sortie".
  ASSERT_TRUE(XdoTool("key --delay 100 Escape Escape"));
  EXPECT_TRUE(GrabUntil(dir.path() / "capture.xwd", std::chrono::seconds(20),
                        [](const Grab& g) { return g.ShowsTheMainMenu(); }))
      << "the main menu did not come after the family screen";
  ASSERT_TRUE(XdoTool("key --delay 50 Escape"));
  ASSERT_TRUE(XdoTool("key --delay 50 Up Return"));
  const std::optional<int> code = program.ExitCode(std::chrono::seconds(30));
  ASSERT_TRUE(code.has_value()) << "the program did not end";
  EXPECT_EQ(*code, 0) << program.Output();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "cousins.sauvegarde.json"));
}

// A termination signal while the family screen holds a change not saved:
// the change is written beside the file as NOM.sauvegarde.json, its path
// printed, the file itself left as it was, and the program ends as a
// confirmed quit does.
TEST(SdlWindowXvfb, ASignalWritesTheUnsavedFamilyBesideItsFile) {
  if (!CanCaptureTheWindow()) GTEST_SKIP() << "needs an X display, xdotool, xwd and convert";
  ScratchDir dir;
  const std::filesystem::path file = CopyCousins(dir.path());
  const std::vector<std::uint8_t> before = FileBytes(file);
  WindowProgram program(dir.path(), {}, {file.string()});
  ASSERT_TRUE(StartOnAFamily(program, dir.path())) << program.Output();
  ASSERT_TRUE(XdoTool("windowfocus --sync %1"));
  // Enter on the selection (the first of the top row, who has a partner):
  // its menu, "Enfant à venir".
  ASSERT_TRUE(XdoTool("key --delay 100 Return Down Return"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(program.Signal(SIGTERM));
  const std::optional<int> code = program.ExitCode(std::chrono::seconds(20));
  ASSERT_TRUE(code.has_value()) << "the program did not end after the signal: " << program.Output();
  EXPECT_EQ(*code, 0) << program.Output();
  const std::filesystem::path rescue = dir.path() / "cousins.sauvegarde.json";
  EXPECT_TRUE(std::filesystem::exists(rescue)) << program.Output();
  EXPECT_NE(program.Output().find("Famille non enregistrée écrite dans " + rescue.string()), std::string::npos)
      << program.Output();
  EXPECT_EQ(FileBytes(file), before);
  EXPECT_NE(FileBytes(rescue), before);
}

}  // namespace
}  // namespace sylvane::testing
