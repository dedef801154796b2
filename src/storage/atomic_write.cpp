#include "storage/atomic_write.h"

#include <limits>
#include <string>
#include <vector>

#include "files/whole_file.h"

namespace sylvane {

bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> head, OldTail tail) {
  if (tail == OldTail::Drop) return ReplaceWholeFile(target, head) == 0;
  std::string old;
  const FileRead read = ReadRegularFile(target, std::numeric_limits<std::uintmax_t>::max(), old);
  if (read.fault != ReadFault::None && read.fault != ReadFault::Missing) return false;
  std::vector<std::uint8_t> bytes(head.begin(), head.end());
  if (old.size() > head.size()) bytes.insert(bytes.end(), old.begin() + static_cast<std::ptrdiff_t>(head.size()), old.end());
  return ReplaceWholeFile(target, bytes) == 0;
}

}  // namespace sylvane
