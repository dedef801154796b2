#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <random>

namespace sylvane {

namespace fs = std::filesystem;

namespace {

// Names tried before a write gives up: each is random, so a clash with
// another writer's name, or with anything planted, is a matter of bad luck,
// and this many in a row does not happen.
constexpr int kNameAttempts = 100;

// A temporary name keeps this much of the target's name, so that it stays
// within the length a folder entry may have.
constexpr std::size_t kKeptNameLength = 200;

fs::path FolderOf(const fs::path& path) {
  return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

// Flushes the folder's entries, so that a rename or a creation in it
// survives a crash. Some file systems cannot flush a folder; the file's own
// content is on the disk by then, so that is not worth failing the write.
void FlushFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Flushes and closes `fd`, written as `path`; on failure removes `path`.
int FinishFile(int fd, const fs::path& path) {
  int error = fsync(fd) == 0 ? 0 : errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) unlink(path.c_str());
  return error;
}

// Opens a new file of a unique name beside `target`, never following a
// link; the descriptor, or -1 with `error` set.
int OpenTemporaryBeside(const fs::path& target, fs::path& temporary, int& error) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^
                         static_cast<std::uint64_t>(getpid()));
  const std::string kept = target.filename().string().substr(0, kKeptNameLength);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = kept + ".";
    for (int i = 0; i < 10; ++i) name += kLetters[random() % kLetters.size()];
    name += ".tmp";
    temporary = FolderOf(target) / name;
    // 0666 less the process's mask: the permissions any new file gets.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST && errno != EINTR) {
      error = errno;
      return -1;
    }
  }
  error = EEXIST;
  return -1;
}

FileRead FaultOf(int error) {
  FileRead result;
  result.error = error;
  result.fault = error == ENOENT ? ReadFault::Missing : ReadFault::Unreadable;
  return result;
}

// Opens `path` for reading when it is a regular file. What it names is
// looked at first, so that no device is ever opened (opening some has
// effects of its own); the open itself never waits for a pipe's writer nor
// takes a terminal, and what was opened is looked at again, in case the
// name was given to something else meanwhile.
int OpenRegular(const fs::path& path, FileRead& result, struct stat& info) {
  if (stat(path.c_str(), &info) != 0) {
    result = FaultOf(errno);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    result.fault = ReadFault::NotRegular;
    return -1;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    result = FaultOf(errno);
    return -1;
  }
  if (fstat(fd, &info) != 0) {
    result.error = errno;
    result.fault = ReadFault::Unreadable;
    close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    result.fault = ReadFault::NotRegular;
    close(fd);
    return -1;
  }
  // A regular file never blocks; clearing the flag keeps reads plain.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// Reads from `fd` until its end or `count` bytes.
FileRead ReadUpTo(int fd, std::size_t count, std::string& bytes) {
  FileRead result;
  bytes.clear();
  std::array<char, 64 * 1024> chunk{};
  while (bytes.size() < count) {
    const std::size_t want = std::min(chunk.size(), count - bytes.size());
    const ssize_t n = read(fd, chunk.data(), want);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      result.fault = ReadFault::Unreadable;
      bytes.clear();
      return result;
    }
    if (n == 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return result;
}

}  // namespace

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int ReplaceWholeFileWith(const fs::path& target, const FileWriter& writeContent) {
  struct stat old {};
  const bool oldExists = stat(target.c_str(), &old) == 0;
  if (oldExists && S_ISDIR(old.st_mode)) return EISDIR;
  // Renaming would replace a write-protected file as easily as any other.
  if (oldExists && (old.st_mode & S_IWUSR) == 0) return EACCES;

  fs::path temporary;
  int error = 0;
  const int fd = OpenTemporaryBeside(target, temporary, error);
  if (fd < 0) return error;
  // The new file keeps the old one's permissions; a failure here is not
  // worth losing the write for.
  if (oldExists) fchmod(fd, old.st_mode & 07777);
  error = writeContent(fd);
  if (error != 0) {
    close(fd);
    unlink(temporary.c_str());
    return error;
  }
  error = FinishFile(fd, temporary);
  if (error != 0) return error;
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
    unlink(temporary.c_str());
    return error;
  }
  FlushFolder(FolderOf(target));
  return 0;
}

int ReplaceWholeFile(const fs::path& target, std::span<const std::uint8_t> bytes) {
  return ReplaceWholeFileWith(target, [bytes](int fd) { return WriteAll(fd, bytes); });
}

int ReplaceWholeFile(const fs::path& target, std::string_view bytes) {
  return ReplaceWholeFile(
      target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

int CreateNewFileWith(const fs::path& path, const FileWriter& writeContent) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = writeContent(fd);
  if (error != 0) {
    close(fd);
    unlink(path.c_str());
    return error;
  }
  error = FinishFile(fd, path);
  if (error == 0) FlushFolder(FolderOf(path));
  return error;
}

int CreateNewFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
  return CreateNewFileWith(path, [bytes](int fd) { return WriteAll(fd, bytes); });
}

int AppendFileFrom(int fd, const fs::path& source, std::uintmax_t offset) {
  FileRead result;
  struct stat info {};
  const int in = OpenRegular(source, result, info);
  if (in < 0) {
    if (result.fault == ReadFault::Missing) return 0;
    return result.fault == ReadFault::NotRegular ? ENODEV : result.error;
  }
  if (static_cast<std::uintmax_t>(info.st_size) <= offset ||
      lseek(in, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(-1)) {
    close(in);
    return 0;
  }
  std::array<std::uint8_t, 64 * 1024> chunk{};
  int error = 0;
  while (error == 0) {
    const ssize_t n = read(in, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (n == 0) break;
    error = WriteAll(fd, std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(n)));
  }
  close(in);
  return error;
}

FileRead ReadRegularFile(const fs::path& path, std::uintmax_t largest, std::string& bytes) {
  FileRead result;
  struct stat info {};
  const int fd = OpenRegular(path, result, info);
  if (fd < 0) return result;
  if (static_cast<std::uintmax_t>(info.st_size) > largest) {
    close(fd);
    result.fault = ReadFault::TooLarge;
    return result;
  }
  // One byte more than the limit tells a file that grew meanwhile.
  const std::size_t cap = largest >= std::numeric_limits<std::size_t>::max()
                              ? std::numeric_limits<std::size_t>::max()
                              : static_cast<std::size_t>(largest) + 1;
  result = ReadUpTo(fd, cap, bytes);
  close(fd);
  if (result.fault == ReadFault::None && bytes.size() > largest) {
    bytes.clear();
    result.fault = ReadFault::TooLarge;
  }
  return result;
}

std::string ReadFaultText(ReadFault fault, const std::string& tooLarge) {
  switch (fault) {
    case ReadFault::NotRegular:
      return "ce n'est pas un fichier ordinaire";
    case ReadFault::TooLarge:
      return tooLarge;
    case ReadFault::None:
    case ReadFault::Missing:
    case ReadFault::Unreadable:
      break;
  }
  return "fichier introuvable ou illisible";
}

FileRead ReadRegularFileStart(const fs::path& path, std::size_t count, std::string& bytes) {
  FileRead result;
  struct stat info {};
  const int fd = OpenRegular(path, result, info);
  if (fd < 0) return result;
  result = ReadUpTo(fd, count, bytes);
  close(fd);
  return result;
}

std::string WriteFailureReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "le disque est plein";
    case EROFS:
      return "le disque est en lecture seule";
    case EACCES:
    case EPERM:
      return "accès refusé : le dossier ou le fichier est protégé en écriture";
    case EISDIR:
      return "c'est un dossier";
    case ENOENT:
      return "le dossier n'existe pas";
    case ENOTDIR:
      return "un élément du chemin n'est pas un dossier";
    case ENAMETOOLONG:
      return "le nom est trop long";
    case ELOOP:
      return "trop de liens symboliques";
    case EIO:
      return "erreur d'entrée-sortie du disque";
    default:
      return std::string("erreur du système (") + std::strerror(error) + ")";
  }
}

}  // namespace sylvane
