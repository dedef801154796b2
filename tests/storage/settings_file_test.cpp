/*
 * Checks how the settings travel between memory and sylvane.cfg, a record of 61 bytes: a 4-byte
 * little-endian count, a 6-byte real, a length byte and 50 characters. The tests plant a file,
 * load it, and compare the outcome, the values in memory and the bytes on disk. A file of at least
 * 61 bytes is taken as it stands, while a shorter, missing or unreadable one gives the defaults,
 * which are saved where the place allows it.
 */
#include "storage/settings_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "support/refused_writes.h"
#include "storage/real48.h"
#include "temp_dir.h"

namespace sylvane {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// The default record, byte by byte: 100000, 0.01, "On", then zeros.
Bytes DefaultRecordBytes() {
  // A0 86 01 00 is 0x000186A0, or 100000. In the real, the first byte is the exponent with a bias
  // of 129: 0x7A gives 2^-7, times a mantissa of 1.28 makes 0.01. Then 0x02 is the length of "On".
  Bytes bytes = {0xA0, 0x86, 0x01, 0x00, 0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23, 0x02, 0x4F, 0x6E};
  bytes.resize(61, 0x00);
  return bytes;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_.path() / "sylvane.cfg"; }
  TempDir dir_;
};

TEST_F(SettingsFileTest, DefaultsEncodeToTheKnownRecord) {
  const SettingsRecord record = EncodeSettings(Settings{});
  EXPECT_EQ(Bytes(record.begin(), record.end()), DefaultRecordBytes());
}

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndCreatesTheFile) {
  // Starts from values that differ from the defaults, so that a load which left them alone would
  // be noticed.
  Settings settings{7, 0.5, "Off"};
  EXPECT_EQ(LoadSettings(dir_.path(), settings), SettingsLoad::DefaultsSaved);
  EXPECT_EQ(settings.treeCount, 100000);
  // Exact equality holds because the default stays a full double; 0.01 read back from the 6-byte
  // real would have lost its lowest bits.
  EXPECT_EQ(settings.maxError, 0.01);
  EXPECT_EQ(settings.soundSwitch, "On");
  EXPECT_EQ(ReadBytes(File()), DefaultRecordBytes());
}

TEST_F(SettingsFileTest, ShortFilesAreReplacedByTheDefaults) {
  // 60 is the edge case, one byte short of a record; 13 bytes would hold the default values
  // themselves but not the padding.
  for (std::size_t length : {0u, 1u, 13u, 60u}) {
    SCOPED_TRACE(length);
    Bytes shortFile(length, 0x11);
    WriteBytes(File(), shortFile);
    Settings settings{7, 0.5, "Off"};
    EXPECT_EQ(LoadSettings(dir_.path(), settings), SettingsLoad::DefaultsSaved);
    EXPECT_EQ(settings.treeCount, 100000);
    EXPECT_EQ(settings.soundSwitch, "On");
    EXPECT_EQ(ReadBytes(File()), DefaultRecordBytes());
  }
}

TEST_F(SettingsFileTest, LongerFileIsReadFromItsFirstRecordAndKeptUntilSaved) {
  // 2000 trees, 100.0, "Off", then 9 extra bytes.
  Bytes bytes = {0xD0, 0x07, 0x00, 0x00, 0x87, 0x00, 0x00, 0x00, 0x00, 0x48, 0x03, 'O', 'f', 'f'};
  bytes.resize(61, 0xEE);
  bytes.insert(bytes.end(), 9, 0x55);
  WriteBytes(File(), bytes);

  Settings settings;
  ASSERT_EQ(LoadSettings(dir_.path(), settings), SettingsLoad::FromFile);
  EXPECT_EQ(settings.treeCount, 2000);
  EXPECT_EQ(settings.maxError, 100.0);
  EXPECT_EQ(settings.soundSwitch, "Off");
  EXPECT_EQ(ReadBytes(File()), bytes);

  ASSERT_TRUE(SaveSettings(dir_.path(), settings));
  // The 14 bytes kept are 4 + 6 + 1 and the three letters of "Off". Saving turns the 0xEE padding
  // into zeros and drops the 9 extra bytes, so the file shrinks from 70 to 61.
  Bytes expected(bytes.begin(), bytes.begin() + 14);
  expected.resize(61, 0x00);
  EXPECT_EQ(ReadBytes(File()), expected);
}

struct OddRecord {
  const char* what;
  Bytes head;  // the record's first bytes; the rest is 0xAB
  std::int32_t treeCount;
  double maxError;
  std::string soundSwitch;
};

TEST_F(SettingsFileTest, OddValuesAreTakenAsTheyAre) {
  // The heads with length 51 or 255 fill the 11 bytes before the characters, so all 50 characters
  // are filler. A length above 50 must be cut to 50, or the read would run past the record.
  const std::string fifty(50, '\xAB');
  // An exponent byte of 0 means 0.0, and the top bit of the sixth byte is the sign: 0x81 with 0x80
  // gives -1.0. The largest exponent, 0xFF, gives 2^126, still finite as a double.
  const OddRecord cases[] = {
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0}, -1, 0.0, ""},
      {"lowest count", {0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 2, 'O', 'n'}, INT_MIN, 0.0, "On"},
      {"huge exponent",
       {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 'x'},
       0,
       std::ldexp(2.0 - 0x1p-39, 126),
       "x"},
      {"negative error", {1, 0, 0, 0, 0x81, 0, 0, 0, 0, 0x80, 0}, 1, -1.0, ""},
      {"length 51", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 51}, 0, 0.0, fifty},
      {"length 255", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255}, 0, 0.0, fifty},
  };
  for (const OddRecord& odd : cases) {
    SCOPED_TRACE(odd.what);
    Bytes bytes = odd.head;
    bytes.resize(61, 0xAB);
    WriteBytes(File(), bytes);
    Settings settings;
    ASSERT_EQ(LoadSettings(dir_.path(), settings), SettingsLoad::FromFile);
    EXPECT_EQ(settings.treeCount, odd.treeCount);
    EXPECT_EQ(settings.maxError, odd.maxError);
    EXPECT_EQ(settings.soundSwitch, odd.soundSwitch);
    EXPECT_EQ(ReadBytes(File()), bytes) << "loading must not rewrite";
  }
}

TEST_F(SettingsFileTest, SaveWritesTheValuesByteForByte) {
  // The 60 letters are cut to the 50 that fit, so the length byte is 50 and the record ends
  // without padding.
  const Settings settings{-2, 0.001, std::string(60, 'z')};
  ASSERT_TRUE(SaveSettings(dir_.path(), settings));
  Bytes expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x77, 0x8D, 0x97, 0x6E, 0x12, 0x03, 50};
  expected.insert(expected.end(), 50, 'z');
  EXPECT_EQ(ReadBytes(File()), expected);

  Settings back;
  ASSERT_EQ(LoadSettings(dir_.path(), back), SettingsLoad::FromFile);
  EXPECT_EQ(back.treeCount, -2);
  // 0.001 is rounded to the 6-byte real on saving, so the value to expect is the decoded one, not
  // the double that was saved.
  EXPECT_EQ(back.maxError, DecodeReal48({0x77, 0x8D, 0x97, 0x6E, 0x12, 0x03}));
  EXPECT_EQ(back.soundSwitch, std::string(50, 'z'));
}

TEST_F(SettingsFileTest, FailedSaveLeavesTheOldFileAndTheValues) {
  ASSERT_TRUE(SaveSettings(dir_.path(), Settings{123, 0.5, "Off"}));
  const Bytes before = ReadBytes(File());
  const Settings changed{456, 0.25, "On"};
  {
    testing::RefusedWrites refused;
    EXPECT_FALSE(SaveSettings(dir_.path(), changed));
  }
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_EQ(changed.treeCount, 456);

  Settings settings;
  ASSERT_EQ(LoadSettings(dir_.path(), settings), SettingsLoad::FromFile);
  EXPECT_EQ(settings.treeCount, 123);
}

TEST_F(SettingsFileTest, UnwritableShortFileStillGivesValidDefaults) {
  // Ten bytes are too few for a record, so the load tries to replace the file; when that is
  // refused, the defaults must still reach memory and the ten bytes must stay.
  WriteBytes(File(), Bytes(10, 0x42));
  Settings settings{7, 0.5, "Off"};
  {
    testing::RefusedWrites refused;
    EXPECT_EQ(LoadSettings(dir_.path(), settings), SettingsLoad::DefaultsNotSaved);
  }
  EXPECT_EQ(settings.treeCount, 100000);
  EXPECT_EQ(settings.maxError, 0.01);
  EXPECT_EQ(settings.soundSwitch, "On");
  EXPECT_EQ(ReadBytes(File()), Bytes(10, 0x42));
}

TEST_F(SettingsFileTest, UnusablePlacesGiveDefaultsWithoutWriting) {
  Settings settings{7, 0.5, "Off"};
  EXPECT_EQ(LoadSettings(dir_.path() / "no-such-directory", settings),
            SettingsLoad::DefaultsNotSaved);
  EXPECT_EQ(settings.treeCount, 100000);

  std::filesystem::create_directory(File());  // a directory named sylvane.cfg
  // Set back to other values, or the defaults left by the first load would satisfy the check
  // below.
  settings = Settings{7, 0.5, "Off"};
  EXPECT_EQ(LoadSettings(dir_.path(), settings), SettingsLoad::DefaultsNotSaved);
  EXPECT_EQ(settings.soundSwitch, "On");
  EXPECT_TRUE(std::filesystem::is_directory(File()));
}

// A pipe named sylvane.cfg that no program writes to: reading it plainly
// would wait for ever, so the start of the window would hang. It is not
// read, and the defaults take its place as for any file that cannot be read.
TEST_F(SettingsFileTest, APipeIsNotReadAndTheDefaultsReplaceIt) {
  ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
  Settings settings{7, 0.5, "Off"};
  // The plain read reports failure and leaves the values alone; putting in the defaults is the
  // work of LoadSettings.
  EXPECT_FALSE(ReadSettingsFile(dir_.path(), settings));
  EXPECT_EQ(settings.treeCount, 7);
  EXPECT_EQ(LoadSettings(dir_.path(), settings), SettingsLoad::DefaultsSaved);
  EXPECT_EQ(settings.treeCount, 100000);
  // Writing into the pipe would have left a pipe here, so the new file must have taken its place.
  EXPECT_TRUE(std::filesystem::is_regular_file(File()));
}

TEST_F(SettingsFileTest, AnyBytesLoadWithoutFault) {
  // The fixed seed repeats the same files on each run. Lengths run from 0 to 79, on both sides of
  // the 61 bytes that decide the outcome.
  std::mt19937 random(61);
  for (int i = 0; i < 2000; ++i) {
    Bytes bytes(random() % 80);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    WriteBytes(File(), bytes);
    Settings settings;
    const SettingsLoad outcome = LoadSettings(dir_.path(), settings);
    ASSERT_EQ(outcome, bytes.size() >= 61 ? SettingsLoad::FromFile : SettingsLoad::DefaultsSaved);
    ASSERT_LE(settings.soundSwitch.size(), 50u);
    ASSERT_TRUE(std::isfinite(settings.maxError));
  }
}

TEST(SettingsTextTest, WriteFailureTextIsCodePage437) {
  const std::string text = SettingsWriteFailedText();
  EXPECT_LE(text.size(), 50u);
  EXPECT_EQ(text.substr(0, 9), "Erreur d ");
  // The nine characters before it put the accented letter at index 9. The cast matters where char
  // is signed: 0x82 would otherwise compare as a negative number.
  EXPECT_EQ(static_cast<unsigned char>(text[9]), 0x82);  // é
}

}  // namespace
}  // namespace sylvane
