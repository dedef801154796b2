#pragma once
// Replacing a file whole. The new content is written to a temporary file in
// the same directory, flushed and closed, and only then renamed over the old
// file, so a full disk, a missing permission or an interrupted run never
// leaves a half-written file: either the old file or the complete new one is
// there.

#include <cstdint>
#include <filesystem>
#include <span>

namespace sylvane {

// What becomes of the old file's bytes beyond the new head.
enum class OldTail {
  Drop,  // the new file is the head alone
  Keep,  // the old file's bytes after the head's length follow the head
};

// The temporary file that ReplaceFile writes before renaming it over
// `target`: the same name with ".tmp" added, in the same directory.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Makes `target` hold `head`, followed, with OldTail::Keep, by whatever the
// old file held beyond head.size() bytes, so that a file rewritten record by
// record in place keeps its length and its later records. Returns false, with
// the old file as it was and no temporary file left, when anything fails,
// and without trying when the old file is write-protected.
bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> head,
                 OldTail tail);

}  // namespace sylvane
