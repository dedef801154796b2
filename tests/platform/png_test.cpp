/*
 * Checks that a palette image written as PNG reads back identical, and that bad input or an
 * unwritable target gives false rather than a partial result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/png.h"

namespace sylvane {
namespace {

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(Png, EveryPaletteIndexSurvivesTheRoundTrip) {
  Image image(16, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 16; ++x) image.At(x, y) = static_cast<std::uint8_t>((x + y) % 16);
  const std::string path = TempPath("sylvane-png-roundtrip.png");
  ASSERT_TRUE(WritePng(path, image));
  Image read;
  ASSERT_TRUE(ReadPng(path, read));
  EXPECT_EQ(read, image);
  std::filesystem::remove(path);
}

TEST(Png, MissingOrDamagedFilesAreRefused) {
  // Starts non-empty so that the check below proves a failed read empties the image.
  Image read(3, 3);
  EXPECT_FALSE(ReadPng(TempPath("sylvane-no-such-file.png"), read));
  EXPECT_TRUE(read.Empty());
  const std::string path = TempPath("sylvane-png-damaged.png");
  Image image(40, 30, 5);
  ASSERT_TRUE(WritePng(path, image));
  // Cut the file in the middle of its pixel data.
  const auto size = std::filesystem::file_size(path);
  std::filesystem::resize_file(path, size / 2);
  EXPECT_FALSE(ReadPng(path, read));
  {
    // The inner block closes the stream, which flushes the bytes before ReadPng opens the file.
    std::ofstream garbage(path, std::ios::binary | std::ios::trunc);
    // The PNG signature is intact, so the refusal has to come from what follows it.
    garbage << "\x89PNG\r\n\x1A\nnot really";
  }
  EXPECT_FALSE(ReadPng(path, read));
  std::filesystem::remove(path);
  EXPECT_FALSE(WritePng(TempPath("no-such-dir/x.png"), image));
  EXPECT_FALSE(WritePng(path, Image{}));
}

}  // namespace
}  // namespace sylvane
