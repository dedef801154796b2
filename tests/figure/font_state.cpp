// Cairo and fontconfig keep their font caches for the whole process; the
// figure tests release them at the end, so that the leak checker of the
// sanitizer build sees only what the program itself leaves behind.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontState : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

const auto* const kFontState = ::testing::AddGlobalTestEnvironment(new FontState);

}  // namespace
