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
#include <string_view>
#include <vector>

#include "app/program.h"
#include "app/shell.h"
#include "editor/tree_geometry.h"
#include "platform/headless_host.h"
#include "storage/settings_file.h"
#include "toolkit/screen_frame.h"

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

// The centre of the symbol of (generation, slot) in the editor's tree, on
// the program's screen: the tree box as a freshly started toolkit of the same
// size places it.
inline Point TreePixel(int generation, int slot) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  return PersonPoint(LocateTreeBox(tk), generation, slot);
}

struct Session {
  ScratchDir dir;
  HeadlessHost host;
  Program program{host, dir.path()};
  int exitCode = -1;
  bool waitingForInput = false;  // the script ran out while the program waited

  // The files the program keeps in the directory it runs in.
  std::filesystem::path SettingsPath() const { return program.directory / "sylvane.cfg"; }
  std::filesystem::path ArchiveFile() const { return program.directory / "Fcourbes.doc"; }

  // Makes this session a fresh start of the program in the directory of
  // `earlier`, which must outlive it.
  void StartIn(const Session& earlier) { program.directory = earlier.program.directory; }

  // Writes the archive the program will find.
  void WriteArchive(const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(ArchiveFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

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
  void Up(int times = 1) {
    for (int i = 0; i < times; ++i) host.QueueKey(Key::Up);
  }
  void Right() { host.QueueKey(Key::Right); }
  void Space() { host.QueueBytes(" "); }
  // Keys for the menus and gauges: d Down, u Up, e Enter, x Escape; blanks
  // are left out, so that the keys of one menu can be grouped; any other
  // character is typed as it is.
  void Keys(std::string_view keys) {
    for (char c : keys) {
      switch (c) {
        case 'd': Down(); break;
        case 'u': Up(); break;
        case 'e': Enter(); break;
        case 'x': Escape(); break;
        case ' ': break;
        default: host.QueueBytes(std::string_view(&c, 1)); break;
      }
    }
  }
  // Text typed into a console panel's line, ended by Enter.
  void Type(std::string_view utf8) {
    host.QueueText(utf8);
    Enter();
  }
  // In the main menu, opened on its first item: "Lance le calcul".
  void ChooseCalculation() {
    Down();
    Enter();
  }
  // A run reads (and ignores) every key that waits while it draws trees, so
  // the keys for after it are held back behind pointer moves: the main menu
  // that started the run takes the first as it waits for the buttons to be
  // up; the run, which reads only the keyboard, stops at the second; the
  // main menu takes it when it looks at the mouse again after the run. (The
  // host lets a mouse event happen unseen after HeadlessHost::kIdlePollLimit
  // keyboard polls, far more than the runs of these sessions make.)
  void LetTheRunEnd() {
    host.QueueMove(0, 0);
    host.QueueMove(0, 0);
  }
  // Answers a confirmation, which opens on "Annulation".
  void AnswerConfirmation() {
    Up();
    Enter();
  }
  void AnswerCancel() { Enter(); }
  // "Message vu ?" answered at once.
  void SeeMessage() { AnswerConfirmation(); }

  // Clicks in the editor. Each first moves the pointer to its place: a menu
  // closed by a key just before waits for the buttons to be up, and takes
  // that move rather than the click meant for the editor.
  void LeftClickOn(int generation, int slot) { ClickOn(generation, slot, 1); }
  void RightClickOn(int generation, int slot) { ClickOn(generation, slot, 2); }
  void ClickOutsideTree() {
    host.QueueMove(100, 700);
    host.QueueClick(100, 700, 1);
  }

  // Runs the program until it ends or waits for more input than the script
  // holds.
  void Run(std::uint64_t seed = 20240611) {
    try {
      exitCode = RunProgram(program, seed);
    } catch (const HeadlessScriptEnded&) {
      waitingForInput = true;
    }
  }

 private:
  void ClickOn(int generation, int slot, int buttons) {
    const Point p = TreePixel(generation, slot);
    host.QueueMove(p.x, p.y);
    host.QueueClick(p.x, p.y, buttons);
  }
};

}  // namespace sylvane::testing
