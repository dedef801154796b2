#pragma once
// The companion program run in-process on a small archive in a directory of
// its own: arguments in, the two output texts and the exit code out.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "simulation/test_pedigrees.h"
#include "storage/archive_file.h"
#include "storage/temp_dir.h"

namespace sylvane::testing {

struct CliResult {
  int code = -1;
  std::string out;
  std::string err;
};

inline CliResult RunCliWith(const std::vector<std::string>& args, std::uint64_t clockSeed = 7) {
  std::ostringstream out;
  std::ostringstream err;
  CliEnvironment environment;
  environment.clockSeed = [clockSeed] { return clockSeed; };
  CliResult result;
  result.code = RunCli(args, out, err, environment);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Founder couple; an affected son; a daughter married to a man from outside
// with a carrier risk of 10; their child, an embryo of unknown phenotype;
// counters on the founder, as a saved calculation leaves them.
inline Pedigree FamilyDu() {
  PedigreeBuilder builder(External(1, 0, 50), External(0, 0, 50));
  builder.AddChild(0, Member(0, 1));
  const int daughter = builder.AddChild(0, Member(1, 0));
  builder.Marry(daughter, External(0, 0, 10));
  builder.AddChild(daughter, Member(2, 2));
  Pedigree pedigree = builder.pedigree();
  pedigree.SetName("Famille Du");
  pedigree.grid.At(1, 1).genotypeCount = {10, 20, 0};
  return pedigree;
}

// The founder couple alone, normal, under another name.
inline Pedigree Couple(std::string_view name) {
  Pedigree pedigree;
  NewPedigree(pedigree);
  pedigree.SetName(name);
  return pedigree;
}

class CliTest : public ::testing::Test {
 protected:
  // Entries 1 "Famille Du", 2 "Dupont----", saved as the window saves them.
  void SetUp() override {
    ASSERT_EQ(WriteEntry(dir_.path(), 1, FamilyDu()).outcome, WriteOutcome::Written);
    ASSERT_EQ(WriteEntry(dir_.path(), 2, Couple("Dupont----")).outcome, WriteOutcome::Written);
  }

  std::string Archive() const { return ArchivePath(dir_.path()).string(); }

  // Runs a command on the fixture's archive.
  CliResult Run(std::vector<std::string> args, std::uint64_t clockSeed = 7) const {
    args.push_back("--archive");
    args.push_back(Archive());
    return RunCliWith(args, clockSeed);
  }

  Pedigree Entry(int k) const {
    Pedigree pedigree;
    EXPECT_EQ(ReadEntry(dir_.path(), k, pedigree), ReadOutcome::Loaded);
    return pedigree;
  }

  TempDir dir_;
};

}  // namespace sylvane::testing
