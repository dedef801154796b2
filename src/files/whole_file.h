#pragma once
// Files read and written whole, the one way every part of both programs
// does it.
//
// Writing: the new content goes to a file of a fresh, unique name in the
// target's folder, created exclusively and never through a symbolic link
// (O_CREAT | O_EXCL | O_NOFOLLOW), written, flushed to the disk, closed, and
// only then renamed over the target; the folder is flushed last so the new
// name survives a crash. A full disk, a missing permission or an interrupted
// run thus never leaves a half-written file, and a link planted under any
// name in the folder is never followed: either the old file or the complete
// new one is there.
//
// Reading: only a regular file is read. A pipe, a device or a folder given
// where a file is expected is refused before a byte is read, so that reading
// never hangs on a pipe nor drains a device.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace sylvane {

// Makes `target` hold exactly `bytes`: 0 when it does, otherwise the system
// error number of the step that failed, the old file as it was and no
// temporary file left. A symbolic link named `target` is itself replaced;
// callers that write where a link leads pass the path it leads to. An
// existing target keeps its permissions; a new one gets those the process
// gives new files. A write-protected target is not replaced (EACCES), as a
// write in place would find it, and a folder is not (EISDIR).
int ReplaceWholeFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
int ReplaceWholeFile(const std::filesystem::path& target, std::string_view bytes);

// Creates `path`, which must not exist yet (not even as a symbolic link),
// holding `bytes`, flushed to the disk with its folder: 0 when done,
// otherwise the error number (EEXIST when the name is taken), with nothing
// left behind.
int CreateNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The same two writes for content written piece by piece: `write` gets the
// new file's descriptor and returns 0 or the error number that stops the
// write (WriteAll and AppendFileFrom below write to it).
using FileWriter = std::function<int(int fd)>;
int ReplaceWholeFileWith(const std::filesystem::path& target, const FileWriter& write);
int CreateNewFileWith(const std::filesystem::path& path, const FileWriter& write);

// Writes all of `bytes` to `fd`: 0 or the error number.
int WriteAll(int fd, std::span<const std::uint8_t> bytes);

// Appends to `fd` the bytes of the regular file `source` from `offset` to
// its end, streamed: nothing when it is missing or no longer than `offset`;
// ENODEV when it is not a regular file.
int AppendFileFrom(int fd, const std::filesystem::path& source, std::uintmax_t offset);

enum class ReadFault {
  None,        // read
  Missing,     // no file of that name
  NotRegular,  // a folder, a pipe, a device or a socket
  TooLarge,    // larger than the limit given
  Unreadable,  // it cannot be opened or read
};

struct FileRead {
  ReadFault fault = ReadFault::None;
  int error = 0;  // the system's error number for Missing and Unreadable
};

// Reads the regular file `path` whole into `bytes` (replacing what it held);
// TooLarge, with nothing read, when it holds more than `largest` bytes.
FileRead ReadRegularFile(const std::filesystem::path& path, std::uintmax_t largest, std::string& bytes);

// Why a read failed, in French, for a message after the file's name:
// "fichier introuvable ou illisible", "ce n'est pas un fichier ordinaire",
// or `tooLarge` for a file over the limit.
std::string ReadFaultText(ReadFault fault, const std::string& tooLarge);

// Why a write failed, in French, from the system's error number that the
// writes above return.
std::string WriteFailureReason(int error);

// Reads at most the first `count` bytes of the regular file `path` into
// `bytes`: fewer when the file is shorter.
FileRead ReadRegularFileStart(const std::filesystem::path& path, std::size_t count, std::string& bytes);

}  // namespace sylvane
