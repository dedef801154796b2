/*
 * Writes families to disk and runs the companion program that makes the report. A normal save and
 * a rescue copy share WriteJson and differ in the target and in what happens to the unsaved flag.
 * For a report, FindCompanion gives the program, ReportArguments its argument list, and
 * RunProgramFile starts it, collects its error output and waits for it.
 */
#include "family_screen/family_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>

#include "family/family_json.h"
#include "files/whole_file.h"
#include "storage/directory_lock.h"

extern char** environ;

namespace sylvane {

namespace {

constexpr std::size_t kMostErrorBytes = 64 * 1024;

// An error number of the whole-file write, for a French message; kLocked
// when the folder's lock could not be taken.
constexpr int kLocked = -1;

// Returns 0 on success, otherwise an error number or kLocked. A bare file name has an empty parent
// path, so the current directory is locked instead.
int WriteJson(const FamilyDocument& document, const std::filesystem::path& target) {
  const std::string text = family::FamilyJsonText(document.family, document.model);
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  DirectoryLock lock;
  // A missing folder also makes the lock fail; it is told apart here so that the user does not
  // read that another program is writing.
  if (!lock.Acquire(folder)) return errno != 0 && !std::filesystem::is_directory(folder) ? ENOENT : kLocked;
  return ReplaceWholeFile(target, text);
}

std::string WriteFailure(int error) {
  return error == kLocked ? "un autre programme écrit dans le dossier" : WriteFailureReason(error);
}

// The regular file test is needed because access() with X_OK also succeeds on a directory that may
// be searched.
bool Executable(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> SaveFamilyDocument(FamilyDocument& document) {
  if (const int error = WriteJson(document, document.savePath); error != 0) {
    return "impossible d'écrire " + document.savePath.string() + " : " + WriteFailure(error);
  }
  // Reached only after a complete write; a failure leaves the document marked unsaved.
  document.unsaved = false;
  return std::nullopt;
}

std::filesystem::path RescuePath(const FamilyDocument& document) {
  // Only the last extension is replaced: "famille.json" gives "famille.sauvegarde.json", so the
  // file at the save path is not touched.
  std::filesystem::path path = document.savePath;
  return path.replace_filename(path.stem().string() + ".sauvegarde.json");
}

std::optional<std::filesystem::path> WriteRescueCopy(const FamilyDocument& document) {
  if (!document.unsaved) return std::nullopt;
  const std::filesystem::path path = RescuePath(document);
  if (WriteJson(document, path) != 0) return std::nullopt;
  return path;
}

std::optional<std::filesystem::path> FindCompanion(const std::filesystem::path& selfExecutable,
                                                   const std::string& path) {
  if (!selfExecutable.empty()) {
    const std::filesystem::path beside = selfExecutable.parent_path() / "sylvane-cli";
    if (Executable(beside)) return beside;
  }
  std::size_t start = 0;
  // For "/a:/b", of length 5, the pieces start at 0 and 3; the last one ends at 5, which sets
  // `start` to 6 and ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string folder = path.substr(start, end - start);
    // An empty element means the current directory, which a program found
    // by name should not be taken from.
    if (!folder.empty() && folder.front() == '/') {
      const std::filesystem::path candidate = std::filesystem::path(folder) / "sylvane-cli";
      if (Executable(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::vector<std::string> ReportArguments(const std::filesystem::path& source, const std::filesystem::path& pdf,
                                         int mode, const std::string& familyName) {
  static constexpr const char* kModeWords[] = {"ar", "ad", "xlr", "xld", "suggest"};
  // A mode outside 0 to 4 is passed as "suggest", so the table is never read out of bounds.
  std::vector<std::string> arguments{"report", "--mode", kModeWords[mode >= 0 && mode <= 4 ? mode : 4]};
  if (!familyName.empty()) {
    arguments.push_back("--family");
    arguments.push_back(familyName);
  }
  // After "--" a name that begins with "-" is still a file.
  arguments.push_back("--");
  arguments.push_back(std::filesystem::absolute(source).string());
  arguments.push_back(std::filesystem::absolute(pdf).string());
  return arguments;
}

CompanionRun RunProgramFile(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  CompanionRun run;
  int pipeEnds[2];
  // O_CLOEXEC keeps both pipe ends from passing into the child; the copy that dup2 makes on its
  // standard error does not carry the flag and stays open.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> owned;
  owned.reserve(arguments.size() + 1);
  owned.push_back(program.string());
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are taken only once `owned` is complete, since a reallocation would move the
  // strings. `owned` must outlive the spawn call.
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  // posix_spawn returns its error number directly; the exit code then stays -1.
  if (started != 0) {
    ::close(pipeEnds[0]);
    return run;
  }
  char buffer[4096];
  // End of file comes only because the parent has closed its own write end above. Reading goes on
  // past the limit and drops the surplus, so that the child does not block on a full pipe before
  // waitpid.
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (run.errorText.size() < kMostErrorBytes) {
      run.errorText.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return run;
  }
  // A child ended by a signal has no exit status, and -1 remains.
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

}  // namespace sylvane
