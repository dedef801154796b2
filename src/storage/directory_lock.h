#pragma once
// An exclusive advisory lock on a directory, held for as long as the object
// lives. It is taken on the directory itself (flock on a descriptor opened
// read-only on it), so it leaves no lock file behind and goes away with the
// process that held it, however that process ends. Every program that writes
// the archive takes it first, so two writers never replace the file from the
// same old content and lose one another's change.

#include <chrono>
#include <filesystem>

namespace sylvane {

class DirectoryLock {
 public:
  // A writer holds the lock only while it reads, changes and replaces one
  // small file, so a wait this long means a writer that is stuck; giving up
  // then is better than hanging.
  static constexpr std::chrono::milliseconds kPatience{10000};

  DirectoryLock() = default;
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Takes the lock on `directory`, waiting up to `patience` for another
  // holder to let go. False when the directory cannot be opened or the lock
  // is still held by someone else at the end.
  bool Acquire(const std::filesystem::path& directory,
               std::chrono::milliseconds patience = kPatience);

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace sylvane
