#pragma once
// Saving the counters of a calculation into the archive entry it was made
// on, as the window's saving after a calculation does, but from a program
// that may have run for a while: another program may have changed the
// archive meanwhile. The write is made under the archive's lock on the file
// as it is then, and only when the entry still holds the pedigree that was
// calculated (name and every field but the counters), so that counters are
// never written onto another pedigree.

#include <filesystem>

#include "pedigree/pedigree.h"
#include "storage/archive_file.h"

namespace sylvane {

enum class SaveOutcome {
  Saved,
  EntryChanged,  // the entry is gone or holds another pedigree; nothing written
  Unreadable,    // the archive cannot be read; nothing written
  WriteFailed,   // the archive could not be replaced; it is as it was
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Saved;
  WriteResult write;  // its backup names the copy of a damaged archive
};

// Writes the genotype counters of `counted` into entry `number` (from 1) of
// `archive`, which held `calculated` when it was read.
SaveResult SaveCounters(const std::filesystem::path& archive, int number, const Pedigree& calculated,
                        const PedigreeGrid& counted);

}  // namespace sylvane
