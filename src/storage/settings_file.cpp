/*
 * Turns the settings into a fixed 61-byte record and back, and reads and replaces the file that
 * holds it. Loading tries the file first and falls back on ResetSettings, which saves the defaults
 * through the same path as any other save. Decoding checks no ranges, so a caller that needs
 * usable values runs ReplaceSettingsOutOfRange afterwards.
 */
#include "storage/settings_file.h"

#include <algorithm>
#include <string>

#include "files/whole_file.h"

#include "storage/atomic_write.h"
#include "storage/real48.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

constexpr std::size_t kCountOffset = 0;
constexpr std::size_t kErrorOffset = 4;
constexpr std::size_t kSoundOffset = 10;

}  // namespace

SettingsRecord EncodeSettings(const Settings& settings) {
  SettingsRecord record{};
  // The unsigned copy keeps the two's complement bits and shifts without sign trouble: 100000 is
  // 0x000186A0 and is stored as A0 86 01 00.
  const auto count = static_cast<std::uint32_t>(settings.treeCount);
  for (std::size_t i = 0; i < 4; ++i) {
    record[kCountOffset + i] = static_cast<std::uint8_t>(count >> (8 * i));
  }
  const Real48 error = EncodeReal48(settings.maxError);
  std::copy(error.begin(), error.end(), record.begin() + kErrorOffset);
  // With the cut at 50, the text ends at the latest on byte 60, the last of the record.
  const std::size_t length = std::min(settings.soundSwitch.size(), kMaxTextLength);
  record[kSoundOffset] = static_cast<std::uint8_t>(length);
  std::copy_n(settings.soundSwitch.begin(), length, record.begin() + kSoundOffset + 1);
  return record;
}

Settings DecodeSettings(const SettingsRecord& record) {
  Settings settings;
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Widened before the shift, because a byte promoted to int could overflow into the sign at 24
    // bits.
    count |= std::uint32_t{record[kCountOffset + i]} << (8 * i);
  }
  settings.treeCount = static_cast<std::int32_t>(count);
  Real48 error{};
  std::copy_n(record.begin() + kErrorOffset, error.size(), error.begin());
  settings.maxError = DecodeReal48(error);
  // Without this bound, a length byte of 200 would read past the end of the record.
  const std::size_t length = std::min<std::size_t>(record[kSoundOffset], kMaxTextLength);
  settings.soundSwitch.assign(reinterpret_cast<const char*>(record.data()) + kSoundOffset + 1,
                              length);
  return settings;
}

bool ReadSettingsFile(const std::filesystem::path& directory, Settings& settings) {
  std::string bytes;
  if (ReadRegularFileStart(directory / kSettingsFileName, kSettingsRecordSize, bytes).fault != ReadFault::None) {
    return false;
  }
  // Tested before the copy, since a short text would leave zeros in the record and still decode as
  // settings.
  if (bytes.size() != kSettingsRecordSize) return false;
  SettingsRecord record{};
  std::copy(bytes.begin(), bytes.end(), record.begin());
  settings = DecodeSettings(record);
  return true;
}

SettingsLoad LoadSettings(const std::filesystem::path& directory, Settings& settings) {
  if (ReadSettingsFile(directory, settings)) return SettingsLoad::FromFile;
  return ResetSettings(directory, settings) ? SettingsLoad::DefaultsSaved
                                            : SettingsLoad::DefaultsNotSaved;
}

bool SaveSettings(const std::filesystem::path& directory, const Settings& settings) {
  const SettingsRecord record = EncodeSettings(settings);
  return ReplaceFile(directory / kSettingsFileName, record, OldTail::Drop);
}

bool ResetSettings(const std::filesystem::path& directory, Settings& settings) {
  // The defaults are in memory before the write is tried, so they are in use even when saving
  // fails.
  settings = Settings{};
  return SaveSettings(directory, settings);
}

std::string SettingsWriteFailedText() { return Cp437(kSettingsWriteFailedUtf8); }

SettingsOutOfRange FindSettingsOutOfRange(const Settings& settings) {
  SettingsOutOfRange found;
  found.treeCount = settings.treeCount < 1;
  // Written so that a value that is not a number is out of range too.
  found.maxError = !(settings.maxError >= 0.0 && settings.maxError <= 100.0);
  return found;
}

SettingsOutOfRange ReplaceSettingsOutOfRange(Settings& settings) {
  const SettingsOutOfRange found = FindSettingsOutOfRange(settings);
  const Settings defaults;
  // Each value is judged alone: 0 trees with an error of 0.5 becomes 100000 trees and keeps 0.5.
  if (found.treeCount) settings.treeCount = defaults.treeCount;
  if (found.maxError) settings.maxError = defaults.maxError;
  return found;
}

std::string SettingsOutOfRangeText() { return Cp437(kSettingsOutOfRangeUtf8); }

}  // namespace sylvane
