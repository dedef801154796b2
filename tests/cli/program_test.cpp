// The built program sylvane-cli, run as a user runs it: in a directory of
// its own, with the archive of the current directory.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cli_fixture.h"

namespace sylvane {
namespace {

// code stays at -1 when the program could not be started or was ended by a signal. Exit codes run
// from 0 to 255, so -1 can't be mistaken for one.
struct ProgramRun {
  int code = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const std::filesystem::path& file) {
  const auto bytes = testing::ReadBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

// Runs the program in `dir` with its outputs in two files there, or its
// standard output on `stdoutFile` when one is given.
ProgramRun RunProgram(const std::filesystem::path& dir, const std::vector<std::string>& args,
                      const char* stdoutFile = nullptr, const std::string& program = SYLVANE_CLI_PROGRAM) {
  const std::filesystem::path out = stdoutFile != nullptr ? std::filesystem::path(stdoutFile) : dir / "out.txt";
  const std::filesystem::path err = dir / "err.txt";
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    std::string path = program;
    argv.push_back(path.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || chdir(dir.c_str()) != 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.code = WEXITSTATUS(status);
  if (stdoutFile == nullptr) {
    run.out = ReadText(out);
    std::filesystem::remove(out);
  }
  run.err = ReadText(err);
  std::filesystem::remove(err);
  return run;
}

class ProgramTest : public testing::CliTest {};

TEST_F(ProgramTest, WorksOnTheArchiveOfTheCurrentDirectory) {
  // No archive is named here, so the program has to find it in the directory it runs in.
  const ProgramRun listed = RunProgram(dir_.path(), {"list"});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out, Run({"list"}).out);
  EXPECT_EQ(listed.err, "");

  const ProgramRun first = RunProgram(dir_.path(), {"simulate", "1", "--trees", "1000"});
  ASSERT_EQ(first.code, 0) << first.err;
  // The seed the program printed gives the same run again.
  const std::size_t at = first.out.find("Graine : ");
  ASSERT_NE(at, std::string::npos);
  // "Graine : " is 9 bytes long and the seed ends at the next space. With "Graine : 8 ; ..." at
  // position 0, the space is found at 10 and the length is 10 - 9 - 0 = 1, which gives "8".
  const std::string seed = first.out.substr(at + 9, first.out.find(' ', at + 9) - at - 9);
  const ProgramRun again = RunProgram(dir_.path(), {"simulate", "1", "--trees", "1000", "--seed", seed});
  EXPECT_EQ(again.out, first.out);
}

TEST_F(ProgramTest, ExitCodesAndHelp) {
  const ProgramRun help = RunProgram(dir_.path(), {"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("Codes de sortie"), std::string::npos);
  // A file that cannot be written (an export, the archive, standard output) is code 1 too.
  EXPECT_NE(help.out.find("  1  l'archive, une entrée ou un fichier ne peut être lu ou écrit"), std::string::npos)
      << help.out;
  for (const char* command : {"list", "show", "exact", "risk", "simulate"}) {
    const ProgramRun commandHelp = RunProgram(dir_.path(), {command, "--help"});
    EXPECT_EQ(commandHelp.code, 0) << command;
    EXPECT_NE(commandHelp.out.find(std::string("Utilisation: sylvane-cli ") + command), std::string::npos)
        << commandHelp.out;
  }
  const ProgramRun version = RunProgram(dir_.path(), {"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("sylvane-cli ") + kCliVersion + "\n");

  // The archive has two entries, so 7 is an entry that can't be read: code 1. A tree count of 0
  // below is a wrong command line: code 2, with nothing on standard output.
  EXPECT_EQ(RunProgram(dir_.path(), {"show", "7"}).code, 1);
  const ProgramRun usage = RunProgram(dir_.path(), {"simulate", "1", "--trees", "0"});
  EXPECT_EQ(usage.code, 2);
  EXPECT_EQ(usage.out, "");
  // Nothing was created beside the archive.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "sylvane.cfg"));
}

TEST_F(ProgramTest, AFullDiskForStandardOutputIsAnError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // A command's output, and the help or the version alike.
  for (const char* arg : {"list", "--help", "--version"}) {
    SCOPED_TRACE(arg);
    const ProgramRun run = RunProgram(dir_.path(), {arg}, "/dev/full");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "sylvane-cli : écriture impossible sur la sortie standard\n");
  }
  // Results written as they are computed: the first that cannot be written
  // ends the work, with the same message, in every format.
  std::string families;
  for (int k = 0; k < 3000; ++k) families += "f" + std::to_string(k) + " a 0 0 1 2\n";
  std::ofstream(dir_.path() / "many.ped") << families;
  for (const char* format : {"json", "csv", "text"}) {
    SCOPED_TRACE(format);
    const ProgramRun exact = RunProgram(dir_.path(), {"exact", "many.ped", "--format", format}, "/dev/full");
    EXPECT_EQ(exact.code, 1);
    EXPECT_EQ(exact.err, "sylvane-cli : écriture impossible sur la sortie standard\n");
  }
}

// The example family file the README draws, in every figure format and
// in a report, by the built program: each ends with code 0 and nothing on
// standard error (under the sanitizers too, where a leak would make the
// code 1), and each file is of its format.
TEST_F(ProgramTest, TheExampleFamilyIsDrawnInEveryFormatAndReported) {
  std::filesystem::copy_file(std::filesystem::path(SYLVANE_SOURCE_DIR) / "docs/examples/roux.ped", dir_.path() / "roux.ped");
  struct Case {
    std::vector<std::string> args;
    std::string file;
    std::string magic;
  } cases[] = {
      {{"export", "roux.ped", "roux.png", "--dpi", "90"}, "roux.png", "\x89PNG\r\n"},
      {{"export", "roux.ped", "roux.svg"}, "roux.svg", "<?xml"},
      {{"export", "roux.ped", "roux.pdf"}, "roux.pdf", "%PDF-"},
      {{"report", "roux.ped", "rapport.pdf"}, "rapport.pdf", "%PDF-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ProgramRun run = RunProgram(dir_.path(), c.args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadText(dir_.path() / c.file).substr(0, c.magic.size()), c.magic);
  }
}

TEST_F(ProgramTest, AMissingArchiveIsAnErrorNotANewFile) {
  testing::TempDir empty;
  const ProgramRun run = RunProgram(empty.path(), {"list"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "sylvane-cli : Fcourbes.doc : fichier introuvable (aucune archive n'est créée)\n");
  // This holds only because RunProgram has already removed its two output files from the
  // directory.
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

// The installed program links no drawing library: the commands that draw,
// and every command line its own commands do not take, run in the whole
// program, with the same outputs and exit codes as the commands run
// in-process.
TEST_F(ProgramTest, TheCommandsThatDrawRunInTheWholeProgram) {
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"--help"},
      {"--version"},
      {"bogus"},
      {"export", "--help"},
      {"--archive", "x.doc", "report", "--help"},
      {"export", "1"},
      {"report", "1", "r.txt"},
      {"exact", "--help"},
      {"exact", "1", "--mode", "ar"},
  };
  for (const std::vector<std::string>& args : lines) {
    std::vector<std::string> inProcess = args;
    if (std::find(args.begin(), args.end(), "--archive") == args.end()) {
      inProcess.insert(inProcess.end(), {"--archive", "Fcourbes.doc"});
    }
    std::vector<std::string> program = inProcess;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    const testing::CliResult expected = testing::RunCliWith(inProcess);
    std::filesystem::current_path(here);
    const ProgramRun run = RunProgram(dir_.path(), program);
    const std::string shown = args.empty() ? "(none)" : args.front() + " " + (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(run.code, expected.code) << shown;
    EXPECT_EQ(run.out, expected.out) << shown;
    EXPECT_EQ(run.err, expected.err) << shown;
  }
  const ProgramRun figure = RunProgram(dir_.path(), {"export", "1", "figure.svg"});
  ASSERT_EQ(figure.code, 0) << figure.err;
  EXPECT_EQ(ReadText(dir_.path() / "figure.svg").substr(0, 5), "<?xml");
  const ProgramRun report = RunProgram(dir_.path(), {"report", "1", "rapport.pdf"});
  ASSERT_EQ(report.code, 0) << report.err;
  EXPECT_EQ(ReadText(dir_.path() / "rapport.pdf").substr(0, 5), "%PDF-");
}

// Without the whole program beside it or where the package puts it, a
// command that draws says so and fails; the everyday commands still run.
TEST_F(ProgramTest, AMissingWholeProgramIsAnError) {
  testing::TempDir alone;
  const std::filesystem::path copy = alone.path() / "sylvane-cli";
  std::filesystem::copy_file(SYLVANE_CLI_PROGRAM, copy);
  const ProgramRun figure = RunProgram(dir_.path(), {"export", "1", "figure.svg"}, nullptr, copy.string());
  EXPECT_EQ(figure.code, 1);
  EXPECT_NE(figure.err.find("sylvane-cli : le programme des figures et des rapports, "), std::string::npos)
      << figure.err;
  EXPECT_NE(figure.err.find("sylvane-cli-figures, ne peut être lancé : "), std::string::npos) << figure.err;
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "figure.svg"));
  const ProgramRun listed = RunProgram(dir_.path(), {"list"}, nullptr, copy.string());
  EXPECT_EQ(listed.code, 0) << listed.err;
}

}  // namespace
}  // namespace sylvane
