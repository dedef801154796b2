/*
 * Copies fresh genotype counters into an archive entry, provided the entry still matches the
 * calculated pedigree once the counters are set aside. The check and the change both run inside
 * the callback given to UpdateArchiveLocked, on the image it supplies.
 */
#include "cli/save_counters.h"

#include "simulation/engine.h"
#include "storage/archive_update.h"

namespace sylvane {

namespace {

// True when two pedigrees differ in nothing but their genotype counters.
bool SameButCounters(Pedigree a, Pedigree b) {
  ClearGenotypeCounts(a.grid);
  ClearGenotypeCounts(b.grid);
  return ToBytes(a) == ToBytes(b);
}

}  // namespace

SaveResult SaveCounters(const std::filesystem::path& archive, int number, const Pedigree& calculated,
                        const PedigreeGrid& counted) {
  SaveResult result;
  // Set only by the callback, it separates an entry that no longer matches from the other outcomes
  // that share the default case below.
  bool changed = false;
  result.write = UpdateArchiveLocked(archive, calculated, [&](ArchiveImage& image) {
    const auto index = static_cast<std::size_t>(number - 1);
    if (number < 1 || index >= image.entryCount ||
        !SameButCounters(DecodePedigree(image.records[index]), calculated)) {
      changed = true;
      return WriteOutcome::NoSuchEntry;
    }
    Pedigree saved = DecodePedigree(image.records[index]);
    // Counters are paired by position, so `counted` must list its persons in the saved grid's
    // order.
    for (std::size_t i = 0; i < saved.grid.persons.size(); ++i) {
      saved.grid.persons[i].genotypeCount = counted.persons[i].genotypeCount;
    }
    image.records[index] = ToBytes(saved);
    return WriteOutcome::Written;
  });
  switch (result.write.outcome) {
    case WriteOutcome::Written:
      result.outcome = SaveOutcome::Saved;
      break;
    case WriteOutcome::Unreadable:
      result.outcome = SaveOutcome::Unreadable;
      break;
    default:
      result.outcome = changed ? SaveOutcome::EntryChanged : SaveOutcome::WriteFailed;
      break;
  }
  return result;
}

}  // namespace sylvane
