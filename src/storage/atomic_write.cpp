#include "storage/atomic_write.h"

#include "files/whole_file.h"

namespace sylvane {

bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> head, OldTail tail) {
  if (tail == OldTail::Drop) return ReplaceWholeFile(target, head) == 0;
  // The old file is still in place while the new one is written, so its
  // tail is streamed from it, however long it is.
  return ReplaceWholeFileWith(target, [&](int fd) {
           const int error = WriteAll(fd, head);
           return error != 0 ? error : AppendFileFrom(fd, target, head.size());
         }) == 0;
}

}  // namespace sylvane
