#include "app/shell.h"

#include <string_view>

#include "app/main_menu.h"
#include "app/start_up.h"
#include "family_screen/family_files.h"
#include "text/cp437.h"
#include "toolkit/dialogs.h"

namespace sylvane {

namespace {

// A line on the text screen, kept on the terminal as well: the window and
// its text screen go away when the program ends.
void WriteConsoleLine(Program& program, std::string_view cp437) {
  program.host.console().WriteLine(cp437);
  program.host.WriteStdout(cp437);
}

void RunMainMenus(Program& program, const ProcessStart& start) {
  Toolkit& tk = program.toolkit;
  if (start.settings == SettingsLoad::DefaultsNotSaved) ShowMessage(tk, SettingsWriteFailedText());
  if (start.settingsOutOfRange) ShowMessage(tk, SettingsOutOfRangeText());
  if (program.startFamily) ShowFamily(program, ChooseFamily(tk, OpenFamilyArgument(*program.startFamily)));
  do {
    MainMenu(program);
  } while (!Confirm(tk, "Vous êtes sûr de vouloir quitter ?"_cp));
}

}  // namespace

int RunProgram(Program& program, std::uint64_t seed) {
  const ProcessStart start = StartProcess(program);
  if (!start.graphicsStarted) return kExitNoGraphics;

  Toolkit& tk = program.toolkit;
  EnterTextMode(tk);
  ClearScreen(tk);
  WriteConsoleLine(program, "bonjour");

  EnterGraphicsMode(tk);
  ApplyColours(tk);
  ClearScreen(tk);
  StartUp(program, seed);

  try {
    RunMainMenus(program, start);
  } catch (const QuitRequested&) {
    // The window was closed and the quit question confirmed: the program
    // ends the same way as after "Sortie", a family left open on its
    // screen with changes first written beside its file.
    RescueOpenFamily(program);
  }

  EnterTextMode(tk);
  ApplyColours(tk);
  program.host.CloseGraphics();
  ClearScreen(tk);
  WriteConsoleLine(program, "Sortie de \"Sylvane\" ");
  WriteConsoleLine(program, "Au revoir");
  return kExitNormal;
}

void ShowFamily(Program& program, std::optional<FamilyDocument> document) {
  if (!document) return;
  program.openFamily = std::move(document);
  RunFamilyScreen(program.toolkit, *program.openFamily, program.familyScreen);
  // Left by "Sortie": saved, or its changes let go by the user's answer.
  program.openFamily.reset();
}

std::optional<std::filesystem::path> RescueOpenFamily(Program& program) {
  if (!program.openFamily) return std::nullopt;
  std::optional<std::filesystem::path> written = WriteRescueCopy(*program.openFamily);
  if (written) {
    program.host.WriteStdout(Cp437("Famille non enregistrée écrite dans " + written->string()));
  }
  return written;
}

int RunSylvane(Host& host, const std::filesystem::path& directory, const std::optional<std::string>& startFamily,
               const FamilyScreenSettings& familyScreen) {
  Program program(host, directory);
  program.startFamily = startFamily;
  program.familyScreen = familyScreen;
  return RunProgram(program, ClockSeed());
}

}  // namespace sylvane
