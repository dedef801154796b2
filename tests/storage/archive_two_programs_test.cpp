// The window's archive menu and the companion at work on one archive: the
// companion, run as a program of its own, imports a pedigree while the
// window's list is open. Whatever the window then does, it never replaces,
// removes or loads in place of what it picked an entry it has not seen: it
// says that the archive changed and shows the new list.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "storage/archive_texts.h"
#include "support/console_dump.h"
#include "text/cp437.h"
#include "tools_session.h"

namespace sylvane::testing {
namespace {

namespace fs = std::filesystem;

enum Command { kRetrieve = 1, kSave = 2, kRename = 3, kDelete = 4 };

// Runs the companion as a program of its own; its exit code.
int RunCompanion(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = SYLVANE_CLI_PROGRAM;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Its report of the import is not this test's output.
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The names the archive holds now, entry 1 first.
std::vector<std::string> NamesIn(const ToolsSession& s) {
  Pedigree inMemory;
  NewPedigree(inMemory);
  return LoadIndex(s.dir.path(), inMemory).names;
}

struct Row {
  const char* name;
  // The keys from the archive menu on; `import` queues the companion's run
  // at that point of the script, `expect` a look at the screen.
  std::function<void(ToolsSession& s, const std::function<void(std::vector<std::string>)>& import,
                     const std::function<void(std::string)>& expectMessage,
                     const std::function<void(int row, std::string)>& expectListed)>
      keys;
  std::vector<std::string> entries;  // the archive's names afterwards
  std::string inMemory;              // the name of the pedigree in memory afterwards
};

TEST(ArchiveTwoPrograms, AnImportWhileTheListIsOpenIsNeverLost) {
  const std::string changed = "L archive a changé : choisissez à nouveau"_cp;
  const Row rows[] = {
      {"a new entry goes after the imported one",
       [&](ToolsSession& s, auto import, auto expectMessage, auto expectListed) {
         s.Choose(kSave);
         import({});
         s.Pick(4);  // "nouveau---" of the list as it was opened
         s.Name("Nouvelle");
         expectMessage("L archive a changé : courbe écrite en numéro 5"_cp);
         s.SeeMessage();
         // The new list, shown: the imported entry and the new one.
         expectListed(4, "Importe---");
         expectListed(5, "Nouvelle--");
         s.Enter();
       },
       {"Alpha-----", "Bravo-----", "Charlie---", "Importe---", "Nouvelle--"},
       "Nouvelle--"},
      {"replacing an entry waits for a choice from the new list",
       [&](ToolsSession& s, auto import, auto expectMessage, auto expectListed) {
         s.Choose(kSave);
         import({"--replace", "2"});
         s.Pick(2);
         s.AnswerConfirmation();
         expectMessage(changed);
         s.SeeMessage();
         expectListed(2, "Importe---");
         expectListed(4, "nouveau---");
         s.Pick(4);
         s.Name("Gardee");
       },
       {"Alpha-----", "Importe---", "Charlie---", "Gardee----"},
       "Gardee----"},
      {"renaming an entry that another program replaced",
       [&](ToolsSession& s, auto import, auto expectMessage, auto expectListed) {
         s.Choose(kRename);
         s.Pick(1);
         import({"--replace", "1"});
         s.Name("Renommee");
         s.AnswerConfirmation();
         expectMessage(changed);
         s.SeeMessage();
         expectListed(1, "Importe---");
         s.Enter();
       },
       {"Importe---", "Bravo-----", "Charlie---"},
       "Renommee--"},
      {"deleting an entry after an import",
       [&](ToolsSession& s, auto import, auto expectMessage, auto expectListed) {
         s.Choose(kDelete);
         s.Pick(3);
         import({});
         s.Type("O");
         expectMessage(changed);
         s.SeeMessage();
         expectListed(4, "Importe---");
         expectListed(5, "Aucune----");
         s.Pick(3);
         s.Type("O");
       },
       {"Alpha-----", "Bravo-----", "Importe---"},
       "Sans nom"},
      {"retrieving an entry that another program replaced",
       [&](ToolsSession& s, auto import, auto expectMessage, auto expectListed) {
         s.Choose(kRetrieve);
         import({"--replace", "2"});
         s.Pick(2);
         expectMessage(changed);
         s.SeeMessage();
         expectListed(2, "Importe---");
         s.Pick(2);
       },
       {"Alpha-----", "Importe---", "Charlie---"},
       "Importe---"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ToolsSession s;
    ASSERT_TRUE(s.started);
    s.pedigree = TaggedPedigree("Sans nom", 9, 2);
    s.WriteArchive(Concat({HandRecord("Alpha-----", 1, 1), HandRecord("Bravo-----", 2, 2),
                           HandRecord("Charlie---", 3, 3), HandEnd(HandRecord("Charlie---", 3, 3))}));
    const fs::path family = s.dir.path() / "importe.ped";
    WriteBytes(family, [] {
      const std::string text = "f p 0 0 1 1\nf m 0 0 2 1\nf c p m 1 2\n";
      return Bytes(text.begin(), text.end());
    }());

    std::vector<std::string> failures;
    const auto import = [&](std::vector<std::string> extra) {
      s.host.QueueAction([&, extra] {
        std::vector<std::string> args = {"import", family.string(), "--name", "Importe", "--archive",
                                         s.Archive().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        if (RunCompanion(args) != 0) failures.push_back("the companion's import failed");
      });
    };
    const auto expectMessage = [&](std::string text) {
      s.host.QueueAction([&, text] {
        if (!ScreenShowsMessage(s.host, text)) failures.push_back("no message box: " + text);
      });
    };
    const auto expectListed = [&](int line, std::string name) {
      s.host.QueueAction([&, line, name] {
        if (ConsoleRow(s.host.console(), line).find(name) == std::string::npos) {
          failures.push_back("list line " + std::to_string(line) + " is not " + name + ": " +
                             ConsoleRow(s.host.console(), line));
        }
      });
    };
    s.OpenArchives();
    row.keys(s, import, expectMessage, expectListed);
    s.LeaveArchivesAndTools();
    ASSERT_TRUE(s.RunTools());
    EXPECT_TRUE(s.host.ScriptEmpty());
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(NamesIn(s), row.entries);
    EXPECT_EQ(s.pedigree.Name(), row.inMemory);
    // The imported pedigree, a founder couple and its affected son, is
    // stored whole wherever it went.
    Pedigree imported;
    for (int k = 1; k <= static_cast<int>(row.entries.size()); ++k) {
      if (row.entries[static_cast<std::size_t>(k - 1)] != "Importe---") continue;
      ASSERT_EQ(ReadEntry(s.dir.path(), k, imported), ReadOutcome::Loaded);
      EXPECT_TRUE(imported.grid.At(2, 1).present);
      EXPECT_EQ(imported.grid.At(2, 1).phenotype, 1);
    }
  }
}

}  // namespace
}  // namespace sylvane::testing
