// Whole-program sessions of the family screen.

#include <gtest/gtest.h>

#include "e2e/family_session.h"
#include "support/golden.h"

namespace sylvane::testing {
namespace {

TEST(FamilyScreenSession, Look) {
  Session s;
  const auto file = CopyFixture(s, "cousins.json");
  s.program.startFamily = file.string();
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  s.host.SavePng("/tmp/fs_cousins.png");
}

}  // namespace
}  // namespace sylvane::testing
