#pragma once
// Cairo and fontconfig keep their font caches for the whole process; a test
// program that draws includes this header once, so that the caches are
// released at its end and the leak checker of the sanitizer build sees only
// what the program itself leaves behind.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace sylvane::test {

class FontState : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

inline ::testing::Environment* const kFontState = ::testing::AddGlobalTestEnvironment(new FontState);

}  // namespace sylvane::test
