#pragma once
// The three settings that survive from one run to the next, and the file
// "sylvane.cfg" that keeps them: one 61-byte record, little-endian, no
// padding:
//   bytes 0..3   treeCount, signed 32-bit two's complement
//   bytes 4..9   maxError, six-byte real (storage/real48.h)
//   byte 10      length n of soundSwitch, bytes 11..10+n its characters
//                (code page 437); the bytes after them are written as 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sylvane {

inline constexpr std::string_view kSettingsFileName = "sylvane.cfg";
inline constexpr std::size_t kSettingsRecordSize = 61;

// Written when the settings file cannot be replaced; the settings in memory
// stay as they are. (UTF-8 source text; SettingsWriteFailedText gives the
// code-page-437 form.)
inline constexpr std::string_view kSettingsWriteFailedUtf8 =
    "Erreur d écriture, sylvane.cfg inchangé";

struct Settings {
  std::int32_t treeCount = 100000;  // trees one run tests
  double maxError = 0.01;           // a run stops below this error
  std::string soundSwitch = "On";   // code page 437; "Off" silences the beep
};

using SettingsRecord = std::array<std::uint8_t, kSettingsRecordSize>;

// The record's bytes. A sound text longer than 50 characters is cut.
SettingsRecord EncodeSettings(const Settings& settings);

// The record's values, taken as they are: any count, any real (every byte
// pattern decodes to a finite number), and a length byte above 50 read as 50.
Settings DecodeSettings(const SettingsRecord& record);

enum class SettingsLoad {
  FromFile,          // the file's values are in use
  DefaultsSaved,     // missing, unreadable or short: defaults, file written
  DefaultsNotSaved,  // as DefaultsSaved, but the file could not be written
};

// Reads `directory`/sylvane.cfg into `settings`; when the file is missing,
// cannot be read or holds fewer than 61 bytes, sets the defaults and writes
// them (ResetSettings). A longer file is read from its first 61 bytes.
SettingsLoad LoadSettings(const std::filesystem::path& directory, Settings& settings);

// Reads `directory`/sylvane.cfg into `settings` without ever writing it:
// false, with `settings` untouched, when the file is missing, cannot be read
// or holds fewer than 61 bytes. For programs that only read the settings.
bool ReadSettingsFile(const std::filesystem::path& directory, Settings& settings);

// Replaces `directory`/sylvane.cfg whole by the record of `settings`.
// Returns false when it could not; the old file is then as it was.
bool SaveSettings(const std::filesystem::path& directory, const Settings& settings);

// Sets the defaults (100000 trees, 0.01, "On") and saves them; the result is
// SaveSettings's.
bool ResetSettings(const std::filesystem::path& directory, Settings& settings);

// The code-page-437 text for a failed settings write.
std::string SettingsWriteFailedText();

// Which values, read from a hand-made or damaged settings file, lie outside
// the range both programs work with: at least 1 tree, and a maximum error
// from 0 to 100. The sound switch takes any text ("Off" alone silences).
struct SettingsOutOfRange {
  bool treeCount = false;
  bool maxError = false;

  bool Any() const { return treeCount || maxError; }
};

SettingsOutOfRange FindSettingsOutOfRange(const Settings& settings);

// Puts the default (100000 trees, 0.01) in place of every value out of its
// range, and says which were.
SettingsOutOfRange ReplaceSettingsOutOfRange(Settings& settings);

// Shown by the window when it started with the defaults in place of values
// out of range (UTF-8 source text; the function gives the code-page-437 form).
inline constexpr std::string_view kSettingsOutOfRangeUtf8 = "Valeur hors limites dans sylvane.cfg, défaut pris";
std::string SettingsOutOfRangeText();

}  // namespace sylvane
