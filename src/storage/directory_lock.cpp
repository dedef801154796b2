#include "storage/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace sylvane {

DirectoryLock::~DirectoryLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) close(fd_);
}

bool DirectoryLock::Acquire(const std::filesystem::path& directory,
                            std::chrono::milliseconds patience) {
  if (fd_ >= 0) return true;
  // An empty path is the current directory, as the archive's own path is.
  const std::filesystem::path where = directory.empty() ? std::filesystem::path(".") : directory;
  const int fd = open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;

  // Polling without blocking, so that a stuck holder costs a bounded wait.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  auto pause = std::chrono::microseconds(100);
  while (true) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(5)) pause *= 2;
  }
  close(fd);
  return false;
}

}  // namespace sylvane
