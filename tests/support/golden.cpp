/*
 * Compares a picture with a stored PNG pixel by pixel and reports a mismatch as a non-fatal test
 * failure, so the calling test goes on. The Canvas overload converts to an Image and takes the
 * same path.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/png.h"

namespace sylvane {

std::string GoldenDir() { return SYLVANE_GOLDEN_DIR; }

void ExpectMatchesGolden(const Image& image, const std::string& name) {
  const std::filesystem::path reference = std::filesystem::path(GoldenDir()) / (name + ".png");
  const std::filesystem::path actual = std::filesystem::path(GoldenDir()) / (name + "-actual.png");
  if (!std::filesystem::exists(reference)) {
    // Taking the parent of the full path also creates a subdirectory that is part of `name`.
    std::filesystem::create_directories(reference.parent_path());
    const bool written = WritePng(reference.string(), image);
    ADD_FAILURE() << "no reference image " << reference << "; "
                  << (written ? "wrote it from this run: look at it, then run again" : "and it could not be written");
    return;
  }
  Image expected;
  if (!ReadPng(reference.string(), expected)) {
    WritePng(actual.string(), image);
    ADD_FAILURE() << "cannot read the reference image " << reference << "; wrote " << actual;
    return;
  }
  // Sizes are compared first because the loop below uses the picture's coordinates to read the
  // reference too.
  if (expected.width != image.width || expected.height != image.height) {
    WritePng(actual.string(), image);
    ADD_FAILURE() << name << ": size " << image.width << " x " << image.height << ", reference "
                  << expected.width << " x " << expected.height << "; wrote " << actual;
    return;
  }
  long differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) != expected.At(x, y)) {
        // The count is tested before it is raised, so only the first difference in row order, top
        // to bottom, sets the position.
        if (differing++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
  }
  if (differing == 0) {
    // A match deletes the picture that an earlier failing run may have left, so a remaining one
    // belongs to a check that has not passed since.
    std::filesystem::remove(actual);
    return;
  }
  WritePng(actual.string(), image);
  ADD_FAILURE() << name << ": " << differing << " pixels differ from the reference; the first at (" << firstX
                << ", " << firstY << "): colour " << static_cast<int>(image.At(firstX, firstY)) << ", reference "
                << static_cast<int>(expected.At(firstX, firstY)) << "; wrote " << actual;
}

void ExpectMatchesGolden(const Canvas& canvas, const std::string& name) {
  ExpectMatchesGolden(canvas.ToImage(), name);
}

}  // namespace sylvane
