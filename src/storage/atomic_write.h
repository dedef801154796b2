#pragma once
// Replacing a file of the archive or the settings whole, through the one
// safe write of files/whole_file.h: a new file of a unique name in the same
// folder, flushed to the disk, then renamed over the old file, so that
// either the old file or the complete new one is there, and no link planted
// in the folder is ever followed.

#include <cstdint>
#include <filesystem>
#include <span>

namespace sylvane {

// What becomes of the old file's bytes beyond the new head.
enum class OldTail {
  Drop,  // the new file is the head alone
  Keep,  // the old file's bytes after the head's length follow the head
};

// Makes `target` hold `head`, followed, with OldTail::Keep, by whatever the
// old file held beyond head.size() bytes, so that a file rewritten record by
// record in place keeps its length and its later records. Returns false, with
// the old file as it was and no temporary file left, when anything fails,
// and without trying when the old file is write-protected or, with
// OldTail::Keep, not a regular file.
bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> head,
                 OldTail tail);

}  // namespace sylvane
