#pragma once
// A whole-program session on the headless host, in a fresh directory that
// is removed afterwards: the test queues keys, runs the program, and looks
// at the screen, the files and the program's state when it has ended or
// waits for input the script no longer holds.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/shell.h"
#include "platform/headless_host.h"
#include "storage/settings_file.h"

namespace sylvane::testing {

class ScratchDir {
 public:
  ScratchDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    do {
      path_ = base / ("sylvane-app-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Session {
  ScratchDir dir;
  HeadlessHost host;
  Program program{host, dir.path()};
  int exitCode = -1;
  bool waitingForInput = false;  // the script ran out while the program waited

  std::filesystem::path SettingsPath() const { return dir.path() / "sylvane.cfg"; }

  // Writes the settings file the program will find at start.
  void WriteSettings(const Settings& settings) const {
    const SettingsRecord record = EncodeSettings(settings);
    std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  }

  void Enter() { host.QueueBytes("\r"); }
  void Escape() { host.QueueBytes("\x1b"); }
  void Down(int times = 1) {
    for (int i = 0; i < times; ++i) host.QueueKey(Key::Down);
  }
  void Up() { host.QueueKey(Key::Up); }
  // In the main menu, opened on its first item: "Lance le calcul".
  void ChooseCalculation() {
    Down();
    Enter();
  }
  // Answers a confirmation, which opens on "Annulation".
  void AnswerConfirmation() {
    Up();
    Enter();
  }
  void AnswerCancel() { Enter(); }

  // Runs the program until it ends or waits for more input than the script
  // holds.
  void Run(std::uint64_t seed = 20240611) {
    try {
      exitCode = RunProgram(program, seed);
    } catch (const HeadlessScriptEnded&) {
      waitingForInput = true;
    }
  }
};

}  // namespace sylvane::testing
