#pragma once
// A session of the tools menu on the headless host, in a fresh directory: a
// started toolkit in graphics mode, the pedigree and the settings in memory,
// and helpers that queue the keys a user presses in the menus, the list
// picker, the console panels and the dialogs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "archive_bytes.h"
#include "pedigree/pedigree.h"
#include "platform/headless_host.h"
#include "storage/archive_file.h"
#include "storage/archive_menu.h"
#include "storage/settings_file.h"
#include "storage/tools_menu.h"
#include "temp_dir.h"
#include "toolkit/toolkit.h"

namespace sylvane::testing {

struct ToolsSession {
  ToolsSession() {
    started = InitScreenToolkit(tk);
    NewPedigree(pedigree);
  }

  std::filesystem::path Archive() const { return ArchivePath(dir.path()); }
  std::filesystem::path SettingsFile() const { return dir.path() / kSettingsFileName; }
  // The archive's bytes; none when it is not a regular file.
  Bytes ArchiveBytes() const {
    return std::filesystem::is_regular_file(Archive()) ? ReadBytes(Archive()) : Bytes{};
  }
  void WriteArchive(const Bytes& bytes) const { WriteBytes(Archive(), bytes); }

  // Keys.
  void Enter() { host.QueueBytes("\r"); }
  void Escape() { host.QueueBytes("\x1b"); }
  void Space() { host.QueueBytes(" "); }
  void Down(int times = 1) {
    for (int i = 0; i < times; ++i) host.QueueKey(Key::Down);
  }
  void Up(int times = 1) {
    for (int i = 0; i < times; ++i) host.QueueKey(Key::Up);
  }
  // Text typed into a console panel's line, ended by Enter.
  void Type(std::string_view utf8) {
    host.QueueText(utf8);
    Enter();
  }
  // A confirmation opens on "Annulation".
  void AnswerConfirmation() {
    Up();
    Enter();
  }
  void AnswerCancel() { Enter(); }
  // "Message vu ?" answered at once.
  void SeeMessage() { AnswerConfirmation(); }

  // In the list picker, opened on entry 1: marks entry k, which ends it.
  void Pick(int k) {
    Down(k - 1);
    Space();
  }
  // In the tools menu, opened on "Archives": the archive menu, then its
  // item (1 "Récupère" .. 4 "Détruit"), counted from the item the archive
  // menu opens on.
  void OpenArchives() { Enter(); }
  void Choose(int item) {
    Down(item - 1);
    Enter();
  }
  // Leaves the archive menu and the tools menu.
  void LeaveArchivesAndTools() {
    Escape();
    Escape();
  }
  // A name typed at "Nom de la courbe = " and confirmed with O.
  void Name(std::string_view utf8) {
    Type(utf8);
    Type("O");
  }

  // Runs the tools menu until it returns or waits for input the script no
  // longer holds; true when it returned.
  bool RunTools() {
    try {
      ToolsMenu(tk, pedigree, settings, dir.path());
      return true;
    } catch (const HeadlessScriptEnded&) {
      return false;
    }
  }

  TempDir dir;
  HeadlessHost host;
  Toolkit tk{host};
  Pedigree pedigree;
  Settings settings;
  bool started = false;
};

// A pedigree with counters and a carrier risk of its own, from the bytes
// of a hand-built record, named `name`.
inline Pedigree TaggedPedigree(const std::string& name, int tag, int children = 0) {
  return DecodePedigree(HandRecord(name, tag, children));
}

// True when the message box of ShowMessage, as a fresh toolkit draws it for
// `cp437`, is what the screen shows at its place (ink against background,
// whatever the colour in force).
bool ScreenShowsMessage(const HeadlessHost& host, std::string_view cp437);

}  // namespace sylvane::testing
