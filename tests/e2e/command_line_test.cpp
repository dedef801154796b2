// The built window program at its edges, run as a user runs it from a
// terminal with no display to open: `--help` and `--version` answer without
// trying to open a window, and without a display the program says so in one
// line of its own, with nothing from the libraries below it, and ends with
// code 1. None of these runs leaves a file behind.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/session.h"

namespace sylvane::testing {
namespace {

struct ProgramRun {
  int code = -1;  // -1: killed after the time limit, or did not end normally
  std::string out;
  std::string err;
};

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `build/sylvane ARGS` in `dir` with exactly the environment `env`
// (none of the display variables unless the test gives one), its outputs
// kept in files outside `dir`. A program still running after 20 s has
// opened a window somewhere: it is killed and the run fails.
// Standard output goes to `stdoutFile` when one is given.
ProgramRun RunWindowProgram(const std::filesystem::path& dir, const std::filesystem::path& outputs,
                     std::vector<std::string> args, std::vector<std::string> env,
                     const std::filesystem::path& stdoutFile = {}) {
  const std::filesystem::path out = stdoutFile.empty() ? outputs / "out.txt" : stdoutFile;
  const std::filesystem::path err = outputs / "err.txt";
  std::string program = SYLVANE_WINDOW_PROGRAM;
  std::vector<char*> argv{program.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  env.push_back("PATH=/usr/bin:/bin");
  env.push_back("HOME=" + dir.string());
  // Under the leak checker: the desktop-bus library that the window library
  // opens while it looks for an X display keeps a buffer to the end, which
  // is its own and no fault of the program's.
  const std::filesystem::path suppressions = outputs / "leaks.supp";
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  env.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions.string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int o = open(out.c_str(), stdoutFile.empty() ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || chdir(dir.c_str()) != 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  pid_t ended = 0;
  while (child > 0 && (ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (child > 0 && ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  } else if (ended == child && WIFEXITED(status)) {
    run.code = WEXITSTATUS(status);
  }
  if (stdoutFile.empty()) run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

bool IsEmptyDirectory(const std::filesystem::path& dir) {
  return std::filesystem::directory_iterator(dir) == std::filesystem::directory_iterator();
}

class WindowProgramEdges : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = temp_.path() / "work";
    outputs_ = temp_.path() / "outputs";
    std::filesystem::create_directories(work_);
    std::filesystem::create_directories(outputs_);
  }
  ScratchDir temp_;
  std::filesystem::path work_, outputs_;
};

constexpr const char* kNoDisplayAtAll =
    "Sylvane : aucun affichage n'a pu être ouvert (ni DISPLAY ni WAYLAND_DISPLAY n'est défini)\n";

TEST_F(WindowProgramEdges, HelpAndVersionAnswerWithoutAWindow) {
  const std::string version = std::string("sylvane ") + SYLVANE_VERSION + "\n";
  struct Case {
    std::vector<std::string> args;
    std::string expectedStart;
  } cases[] = {
      {{"--help"}, "Sylvane : conseil génétique"},
      {{"-h"}, "Sylvane : conseil génétique"},
      {{"--version"}, version},
      // Whatever else stands beside them is not read.
      {{"--inconnu", "--version"}, version},
      {{"famille.ped", "--help"}, "Sylvane : conseil génétique"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    // No display can be opened here: a run that tried would end with code 1.
    const ProgramRun run = RunWindowProgram(work_, outputs_, c.args, {});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.rfind(c.expectedStart, 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(IsEmptyDirectory(work_));
  }
  const ProgramRun help = RunWindowProgram(work_, outputs_, {"--help"}, {});
  EXPECT_NE(help.out.find("Utilisation: sylvane [--help | --version | FICHIER]"), std::string::npos);
  EXPECT_NE(help.out.find("Fcourbes.doc:NOM"), std::string::npos);
  EXPECT_NE(help.out.find("Codes de sortie"), std::string::npos);
  EXPECT_EQ(RunWindowProgram(work_, outputs_, {"--version"}, {}).out, version);
}

TEST_F(WindowProgramEdges, WithoutADisplayOneLineOfItsOwnAndCodeOne) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string expectedError;
  } cases[] = {
      // XDG_RUNTIME_DIR is missing too, which the Wayland client library
      // complains of on its own.
      {{}, {}, kNoDisplayAtAll},
      {{}, {"DISPLAY=", "WAYLAND_DISPLAY="}, kNoDisplayAtAll},
      // A display named where no server listens.
      {{},
       {"DISPLAY=:4711"},
       "Sylvane : aucun affichage n'a pu être ouvert (DISPLAY=:4711, WAYLAND_DISPLAY non défini)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env.empty() ? "no display variables" : c.env.front());
    const ProgramRun run = RunWindowProgram(work_, outputs_, c.args, c.env);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, c.expectedError);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(IsEmptyDirectory(work_));
  }
}

// Options the program does not know, and a second file (it opens one
// family at a time), are refused before any window is looked for: code 2,
// the fault and the usage on standard error, as the companion refuses them.
TEST_F(WindowProgramEdges, UnknownOptionsAndASecondFileAreRefusedWithCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string fault;
  } cases[] = {
      {{"--bogus"}, "option inconnue : --bogus"},
      {{"-x", "famille.ped"}, "option inconnue : -x"},
      {{"a.ped", "b.ped"}, "un seul FICHIER à la fois : b.ped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    // A display variable that names a server: a program that did not refuse
    // would try to open it and fail with code 1.
    const ProgramRun run = RunWindowProgram(work_, outputs_, c.args, {"DISPLAY=:4711"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "Sylvane : " + c.fault +
                           "\nUtilisation: sylvane [--help | --version | FICHIER]\nPour en savoir plus : sylvane --help\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(IsEmptyDirectory(work_));
  }
}

// The help and the version written to a full disk are a failure: code 1
// and the reason on standard error.
TEST_F(WindowProgramEdges, HelpAndVersionToAFullDiskEndWithCodeOne) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const ProgramRun run = RunWindowProgram(work_, outputs_, {option}, {}, "/dev/full");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "Sylvane : écriture impossible sur la sortie standard\n");
  }
}

}  // namespace
}  // namespace sylvane::testing
