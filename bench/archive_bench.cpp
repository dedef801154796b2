// One save into the archive as the window and the companion make it: the
// directory's lock taken, the archive of ten entries read, the entry
// replaced and the file written anew and renamed into place; and the lock
// alone, to show what the locking adds to a save.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "pedigree/pedigree.h"
#include "storage/archive_file.h"
#include "storage/directory_lock.h"

namespace sylvane {
namespace {

// A fresh directory under the system's temporary one, removed at the end.
class BenchDirectory {
 public:
  BenchDirectory() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("sylvane-bench-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~BenchDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_SaveIntoArchiveOfTenEntries(benchmark::State& state) {
  BenchDirectory dir;
  Pedigree pedigree;
  NewPedigree(pedigree);
  for (int k = 1; k <= 10; ++k) {
    pedigree.SetName(EntryNameFromTyped("famille" + std::to_string(k)));
    WriteEntry(dir.path(), k, pedigree);
  }
  std::int32_t round = 0;
  for (auto _ : state) {
    pedigree.grid.At(1, 1).genotypeCount[0] = ++round;
    const WriteResult result = WriteEntry(dir.path(), 5, pedigree);
    if (result.outcome != WriteOutcome::Written) state.SkipWithError("the save failed");
  }
}
BENCHMARK(BM_SaveIntoArchiveOfTenEntries);

void BM_TakeAndReleaseTheArchiveLock(benchmark::State& state) {
  BenchDirectory dir;
  for (auto _ : state) {
    DirectoryLock lock;
    if (!lock.Acquire(dir.path())) state.SkipWithError("the lock was refused");
  }
}
BENCHMARK(BM_TakeAndReleaseTheArchiveLock);

}  // namespace
}  // namespace sylvane
