#include "storage/atomic_write.h"

#include <array>
#include <fstream>
#include <system_error>

namespace sylvane {

namespace fs = std::filesystem;

namespace {

// Appends the bytes of `source` from `offset` to its end to `out`. A missing
// source or one no longer than `offset` adds nothing.
bool CopyTail(const fs::path& source, std::uintmax_t offset, std::ofstream& out) {
  std::error_code ec;
  if (!fs::exists(source, ec)) return !ec;
  const std::uintmax_t size = fs::file_size(source, ec);
  if (ec) return false;
  if (size <= offset) return true;

  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  in.seekg(static_cast<std::streamoff>(offset));
  std::array<char, 64 * 1024> chunk{};
  std::uintmax_t left = size - offset;
  while (left > 0) {
    const auto n = static_cast<std::streamsize>(left < chunk.size() ? left : chunk.size());
    in.read(chunk.data(), n);
    if (in.gcount() != n) return false;
    out.write(chunk.data(), n);
    if (!out) return false;
    left -= static_cast<std::uintmax_t>(n);
  }
  return true;
}

bool WriteTemporary(const fs::path& temporary, const fs::path& target,
                    std::span<const std::uint8_t> head, OldTail tail) {
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  if (!out) return false;
  if (tail == OldTail::Keep && !CopyTail(target, head.size(), out)) {
    return false;
  }
  out.flush();
  if (!out) return false;
  out.close();
  return !out.fail();
}

}  // namespace

fs::path TemporaryPathFor(const fs::path& target) {
  fs::path temporary = target;
  temporary += ".tmp";
  return temporary;
}

bool ReplaceFile(const fs::path& target, std::span<const std::uint8_t> head, OldTail tail) {
  const fs::path temporary = TemporaryPathFor(target);
  std::error_code ec;
  // Renaming would replace a write-protected file as easily as any other;
  // its protection is honoured as a write in place would find it.
  const fs::file_status old = fs::status(target, ec);
  const bool oldExists = !ec && fs::exists(old);
  if (oldExists && (old.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return false;
  }
  if (!WriteTemporary(temporary, target, head, tail)) {
    // Only a regular file is ours to remove: a directory of that name is
    // someone else's.
    if (fs::is_regular_file(temporary, ec)) fs::remove(temporary, ec);
    return false;
  }
  // The new file keeps the old one's permissions; a failure here is not
  // worth losing the write for.
  if (oldExists) fs::permissions(temporary, old.permissions(), ec);
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace sylvane
