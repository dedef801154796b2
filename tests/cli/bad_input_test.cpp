/*
 * Runs the companion program in-process on bad archives, bad family files and bad command lines,
 * and checks how it fails. The main test is driven by a table: for each row it builds a fresh
 * directory, lets the row damage it, puts real paths in place of the row's placeholder words, runs
 * the command, then compares exit code, messages and directory contents. The later tests use the
 * fixture's own directory, which holds two entries, for the situations where a damaged archive is
 * still listed or is repaired by saving. The last one replaces standard output with a stream that
 * refuses every character.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "cli_fixture.h"
#include "storage/archive_scan.h"

namespace sylvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;
using testing::WriteBytes;

using Snapshot = std::map<std::string, Bytes>;

// Every file of the directory with its bytes.
Snapshot Take(const std::filesystem::path& dir) {
  // A map keyed by file name, so two snapshots compare equal whatever order the directory is
  // walked in.
  Snapshot files;
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    // Pipes, folders and the link to a device are recorded by name with empty bytes.
    // is_regular_file follows links, so zero.ped counts as the device it points to; reading it or
    // a pipe here would hang the test itself.
    files[item.path().filename().string()] = item.is_regular_file() ? ReadBytes(item.path()) : Bytes{};
  }
  return files;
}

// Takes its bytes by value, so the caller's copy stays whole. A size beyond the end would pad with
// zeros instead of cutting.
Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// One row of the table. prepare runs on a directory that already holds the two entries, the pipes
// and the folders, so it only has to add its own damage.
struct BadCase {
  const char* what;
  // Changes the fixture's directory before the run.
  std::function<void(const std::filesystem::path& dir)> prepare;
  std::vector<std::string> args;  // "ARCHIVE" stands for the archive's path
  int code;
  // A raw pointer: the text must outlive the row, as string literals do.
  const char* message;  // a piece of standard error
};

// Inherits the two saved entries, Run and dir_, and gives these tests a suite name of their own.
class BadInputTest : public testing::CliTest {};

// The rows expect 1 when a file or an entry cannot be used and 2 when the command line itself is
// wrong. In both cases standard output stays empty and the directory is unchanged.
TEST_F(BadInputTest, EachGivesItsExitCodeAndMessageAndTouchesNoFile) {
  const auto none = [](const std::filesystem::path&) {};
  const auto damage = [](const std::filesystem::path& dir) {
    // Entry 1 whole, entry 2 cut short.
    const auto file = ArchivePath(dir);
    WriteBytes(file, Cut(ReadBytes(file), kArchiveRecordSize + 500));
  };
  // A third entry with the name of the second. The command asks for "Dupont" while the stored name
  // is "Dupont----", and the message must list both numbers, 2 and 3.
  const auto duplicate = [](const std::filesystem::path& dir) {
    ASSERT_EQ(WriteEntry(dir, 3, testing::Couple("Dupont----")).outcome, WriteOutcome::Written);
  };
  // WriteEntry stores the inconsistent grid and reports it as written, so the command has to find
  // the damage when it reads the entry.
  const auto breakGrid = [](const std::filesystem::path& dir) {
    Pedigree broken = testing::FamilyDu();
    broken.grid.At(1, 1).childCount = 9;  // families that do not add up
    ASSERT_EQ(WriteEntry(dir, 1, broken).outcome, WriteOutcome::Written);
  };
  // Makes a prepare function for one risk value. The inner lambda captures risk by copy because it
  // runs long after this call has returned. With 0 to 100 accepted, 101 is the first value above
  // the range, and -50 and 30000 lie well outside it.
  const auto riskOf = [](std::int16_t risk) {
    return [risk](const std::filesystem::path& dir) {
      Pedigree damaged = testing::FamilyDu();
      damaged.grid.At(1, 2).carrierRisk = risk;
      ASSERT_EQ(WriteEntry(dir, 1, damaged).outcome, WriteOutcome::Written);
    };
  };
  // Turns the fixture's counter of 20 into -20, leaving the rest of the family valid, so the
  // message can only concern this counter.
  const auto negativeCounter = [](const std::filesystem::path& dir) {
    Pedigree damaged = testing::FamilyDu();
    damaged.grid.At(1, 1).genotypeCount[1] = -20;
    ASSERT_EQ(WriteEntry(dir, 1, damaged).outcome, WriteOutcome::Written);
  };
  // A named string declared before the table, since one row keeps only its c_str() and the loop
  // reads it later.
  const std::string entries = "entrées : 1 Famille Du, 2 Dupont----";
  const std::vector<BadCase> cases = {
      {"missing archive", none, {"list", "--archive", "NOWHERE"}, 1, "nowhere.doc : fichier introuvable (aucune archive n'est créée)"},
      {"missing archive, show", none, {"show", "1", "--archive", "NOWHERE"}, 1, "fichier introuvable"},
      {"a folder for an archive", none, {"list", "--archive", "FOLDER"}, 1,
       "folder : fichier illisible : ce n'est pas un fichier ordinaire"},
      {"a pipe for an archive", none, {"list", "--archive", "PIPE"}, 1,
       "pipe : fichier illisible : ce n'est pas un fichier ordinaire"},
      {"a device for an archive", none, {"show", "1", "--archive", "/dev/null"}, 1,
       "/dev/null : fichier illisible : ce n'est pas un fichier ordinaire"},
      {"a pipe for the file import reads", none, {"import", "PIPE_JSON", "--archive", "ARCHIVE"}, 1,
       "pipe.json : ce n'est pas un fichier ordinaire"},
      {"a pipe for the archive import writes", none, {"import", "GOOD", "--archive", "PIPE"}, 1,
       "pipe : fichier illisible : ce n'est pas un fichier ordinaire ; rien n'est écrit"},
      {"a pipe for a family file", none, {"exact", "PIPE_PED"}, 1, "pipe.ped : ce n'est pas un fichier ordinaire"},
      {"a device for a family file", none, {"exact", "ZERO_PED"}, 1, "zero.ped : ce n'est pas un fichier ordinaire"},
      // A folder or a device as the file of a command is not an entry name.
      {"a folder for a family file", none, {"exact", "FOLDER_PED", "--archive", "ARCHIVE"}, 1,
       "folder.ped : ce n'est pas un fichier ordinaire"},
      {"a folder for a figure's family", none, {"export", "FOLDER_PED", "FOLDER/x.svg", "--archive", "ARCHIVE"}, 1,
       "folder.ped : ce n'est pas un fichier ordinaire"},
      {"a device for a family", none, {"risk", "/dev/null", "--archive", "ARCHIVE"}, 1,
       "/dev/null : ce n'est pas un fichier ordinaire"},
      {"damaged archive, entry past the damage", damage, {"show", "2", "--archive", "ARCHIVE"}, 1,
       "pas d'entrée numéro 2 ; entrées : 1 Famille Du"},
      {"damaged archive warns", damage, {"show", "2", "--archive", "ARCHIVE"}, 1,
       "fichier d'archives endommagé ; seule sa première entrée, complète, est lue"},
      {"damaged entry", breakGrid, {"show", "1", "--archive", "ARCHIVE"}, 1, "l'entrée 1 (Famille Du) est endommagée"},
      {"carrier risk -50", riskOf(-50), {"show", "1", "--archive", "ARCHIVE"}, 1,
       "l'entrée 1 (Famille Du) est endommagée : la proba hétéro de la personne (1, 2) vaut -50 (de 0 à 100)"},
      {"carrier risk 30000, exact", riskOf(30000), {"exact", "1", "--archive", "ARCHIVE"}, 1,
       "la proba hétéro de la personne (1, 2) vaut 30000 (de 0 à 100)"},
      {"carrier risk 101, export", riskOf(101), {"export", "1", "FOLDER/du.json", "--archive", "ARCHIVE"}, 1,
       "la proba hétéro de la personne (1, 2) vaut 101 (de 0 à 100)"},
      {"a counter below 0, simulate", negativeCounter, {"simulate", "1", "--trees", "10", "--archive", "ARCHIVE"}, 1,
       "un compteur de génotypes de la personne (1, 1) vaut -20 (au moins 0)"},
      {"entry 0", none, {"show", "0", "--archive", "ARCHIVE"}, 1, "pas d'entrée numéro 0"},
      {"entry 50", none, {"exact", "50", "--archive", "ARCHIVE"}, 1, "pas d'entrée numéro 50 ; "},
      {"entry 50 lists the entries", none, {"simulate", "50", "--archive", "ARCHIVE"}, 1, entries.c_str()},
      {"a number past any entry", none, {"show", "99999999999999999999", "--archive", "ARCHIVE"}, 1,
       "pas d'entrée numéro"},
      {"nobody", none, {"show", "nobody", "--archive", "ARCHIVE"}, 1, "pas d'entrée nommée « nobody »"},
      {"two entries of one name", duplicate, {"simulate", "Dupont", "--archive", "ARCHIVE"}, 1,
       "« Dupont » désigne plusieurs entrées (2, 3)"},
      {"--trees -1", none, {"simulate", "1", "--trees", "-1", "--archive", "ARCHIVE"}, 2, "--trees : « -1 »"},
      {"--trees 0", none, {"simulate", "1", "--trees", "0", "--archive", "ARCHIVE"}, 2, "--trees : « 0 »"},
      {"--max-error abc", none, {"simulate", "1", "--max-error", "abc", "--archive", "ARCHIVE"}, 2,
       "--max-error : « abc »"},
      {"--seed -3", none, {"simulate", "1", "--seed", "-3", "--archive", "ARCHIVE"}, 2, "--seed : « -3 »"},
      {"--mode 9", none, {"simulate", "1", "--mode", "9", "--archive", "ARCHIVE"}, 2, "mode inconnu : « 9 »"},
      {"--mode 9, exact", none, {"exact", "1", "--mode", "9", "--archive", "ARCHIVE"}, 2, "mode inconnu : « 9 »"},
      {"exact has no suggest", none, {"exact", "1", "--mode", "suggest", "--archive", "ARCHIVE"}, 2, "mode inconnu"},
      {"no csv for list", none, {"list", "--format", "csv", "--archive", "ARCHIVE"}, 2, "format inconnu : « csv »"},
      {"unknown command", none, {"frobnicate", "--archive", "ARCHIVE"}, 2, "commande inconnue : frobnicate"},
      {"unknown option", none, {"list", "--colour", "--archive", "ARCHIVE"}, 2, "argument inattendu : --colour"},
      {"no command", none, {"--archive", "ARCHIVE"}, 2, "une commande est attendue"},
      {"no entry", none, {"show", "--archive", "ARCHIVE"}, 2, "argument obligatoire manquant : ENTRY"},
  };
  for (const BadCase& c : cases) {
    // A new directory for each row, apart from the fixture's dir_, so one row's damage cannot
    // reach the next.
    testing::TempDir dir;
    ASSERT_EQ(WriteEntry(dir.path(), 1, testing::FamilyDu()).outcome, WriteOutcome::Written);
    ASSERT_EQ(WriteEntry(dir.path(), 2, testing::Couple("Dupont----")).outcome, WriteOutcome::Written);
    std::filesystem::create_directory(dir.path() / "folder");
    std::filesystem::create_directory(dir.path() / "folder.ped");
    // Pipes no one writes to: a reader that opened one would wait forever.
    for (const char* pipe : {"pipe", "pipe.json", "pipe.ped"}) {
      ASSERT_EQ(mkfifo((dir.path() / pipe).c_str(), 0600), 0);
    }
    // /dev/zero never ends, so a command that read this file to its end would not return.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.ped");
    // A valid father, mother and child: the import into a pipe must then fail because of the
    // archive, not because of its input.
    const std::string good = "f p 0 0 1 1\nf m 0 0 2 1\nf c p m 1 1\n";
    WriteBytes(dir.path() / "good.ped", Bytes(good.begin(), good.end()));
    // Runs after the entries are written, since some rows cut or overwrite them, and before the
    // snapshot, so that the damage counts as the starting state.
    c.prepare(dir.path());
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg == "ARCHIVE") arg = ArchivePath(dir.path()).string();
      if (arg == "NOWHERE") arg = (dir.path() / "nowhere.doc").string();
      if (arg == "FOLDER") arg = (dir.path() / "folder").string();
      if (arg == "FOLDER_PED") arg = (dir.path() / "folder.ped").string();
      if (arg == "PIPE") arg = (dir.path() / "pipe").string();
      if (arg == "PIPE_PED") arg = (dir.path() / "pipe.ped").string();
      if (arg == "GOOD") arg = (dir.path() / "good.ped").string();
      if (arg == "PIPE_JSON") arg = (dir.path() / "pipe.json").string();
      if (arg == "ZERO_PED") arg = (dir.path() / "zero.ped").string();
      // rfind with position 0 tests for a prefix. substr(6) drops "FOLDER" and keeps the slash:
      // "FOLDER/x.svg" becomes the folder's path followed by "/x.svg".
      if (arg.rfind("FOLDER/", 0) == 0) arg = (dir.path() / "folder").string() + arg.substr(6);
    }
    const Snapshot before = Take(dir.path());
    const testing::CliResult result = testing::RunCliWith(args);
    EXPECT_EQ(result.code, c.code) << c.what << "\n" << result.err;
    // A search rather than an equality, because a warning about the archive may stand before the
    // error.
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.what << "\n" << result.err;
    EXPECT_EQ(result.out, "") << c.what;
    EXPECT_EQ(result.err.rfind("sylvane-cli : ", 0), 0u) << c.what;
    if (c.code == kExitUsage) {
      EXPECT_NE(result.err.find("Utilisation: sylvane-cli"), std::string::npos) << c.what << "\n" << result.err;
    } else {
      // One line naming the file, after any warning.
      EXPECT_EQ(result.err.back(), '\n');
    }
    // Catches a missing archive being created, a figure left half written or a copy made of a
    // damaged archive: a failed command may add, remove or change nothing here.
    EXPECT_EQ(Take(dir.path()), before) << c.what;
  }
}

// Listing succeeds with code 0 where showing the lost entry fails: the ten bytes left of entry 2
// do not count as an entry, and the warning goes to standard error, apart from the list.
TEST_F(BadInputTest, ADamagedArchiveListsItsCompleteEntriesAndWarns) {
  const auto file = ArchivePath(dir_.path());
  WriteBytes(file, Cut(ReadBytes(file), kArchiveRecordSize + 10));
  const testing::CliResult listed = Run({"list"});
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.out, "N°  Nom\n1   Famille Du\n");
  EXPECT_NE(listed.err.find("endommagé"), std::string::npos);

  // Text that is no archive at all has no complete entry.
  WriteBytes(file, Bytes{'h', 'e', 'l', 'l', 'o'});
  const testing::CliResult text = Run({"list", "--format", "json"});
  EXPECT_EQ(text.code, 0);
  EXPECT_NE(text.out.find("\"entries\": []"), std::string::npos) << text.out;
}

// Saving into a damaged archive repairs it as the window's saving does: the
// damaged file is kept, then the complete entries are written back.
TEST_F(BadInputTest, SavingIntoADamagedArchiveKeepsACopyThenRepairsIt) {
  const auto file = ArchivePath(dir_.path());
  // Kept in memory because the save rewrites the file, and the backup is compared with these exact
  // bytes.
  const Bytes damaged = Cut(ReadBytes(file), kArchiveRecordSize + 10);
  WriteBytes(file, damaged);
  const testing::CliResult saved = Run({"simulate", "1", "--seed", "3", "--trees", "100", "--save"});
  ASSERT_EQ(saved.code, 0) << saved.err;
  EXPECT_NE(saved.err.find("copie du fichier endommagé gardée sous"), std::string::npos) << saved.err;
  EXPECT_EQ(ReadBytes(BackupPath(dir_.path(), 0)), damaged);
  const ArchiveScan scan = ScanArchive(file);
  EXPECT_EQ(scan.state, ArchiveFileState::Sound);
  // Only entry 1 was complete, so the repaired archive holds it alone; what was left of entry 2
  // survives in the backup.
  ASSERT_EQ(scan.entries.size(), 1u);
  // The fixture's counters were 10, 20, 0; different ones show that the new calculation was saved,
  // not just the old entry copied back. The parentheses keep the commas in the braces from
  // splitting the macro's arguments.
  EXPECT_NE(DecodePedigree(scan.entries[0]).grid.At(1, 1).genotypeCount, (std::array<std::int32_t, 3>{10, 20, 0}));
}

// A standard output that takes nothing, as a full disk does.
class RefusingBuffer final : public std::streambuf {
 protected:
  // The buffer has no put area, so each character written arrives here, and the end-of-file result
  // makes the stream go bad.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

// Calls RunCli directly, since RunCliWith collects the output in a string stream that accepts
// everything.
TEST_F(BadInputTest, OutputThatCannotBeWrittenIsAFailure) {
  const std::vector<std::vector<std::string>> commands = {
      {"list"},
      {"show", "1", "--format", "json"},
      {"exact", "1", "--format", "csv"},
      {"simulate", "1", "--trees", "100", "--seed", "3"},
      {"--help"},
      {"--version"},
  };
  // Copies each command, because the archive option is appended to it.
  for (std::vector<std::string> args : commands) {
    args.push_back("--archive");
    args.push_back(Archive());
    RefusingBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    CliEnvironment environment;
    environment.clockSeed = [] { return std::uint64_t{7}; };
    EXPECT_EQ(RunCli(args, out, err, environment), kExitBadFile) << args[0];
    // Compares the whole text: the failure is reported once, with nothing else beside it, for
    // --help and --version too.
    EXPECT_EQ(err.str(), "sylvane-cli : écriture impossible sur la sortie standard\n") << args[0];
  }
}

}  // namespace
}  // namespace sylvane
