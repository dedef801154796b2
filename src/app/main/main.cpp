// The program's entry: Sylvane in a window, keeping its files in the
// directory it is started from. `--help` and `--version` print and end
// without opening a window; one other argument is a family file (or an
// archive entry "Fcourbes.doc:NOM") opened on the family screen at start.
// Any other option, or a second file, is refused with exit code 2 before any
// window opens.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/start_options.h"
#include "family_screen/family_files.h"
#include "platform/sdl_host.h"

namespace {

#define SYLVANE_USAGE "Utilisation: sylvane [--help | --version | FICHIER]\n"
constexpr const char* kUsage = SYLVANE_USAGE;
constexpr const char* kHelp =
    "Sylvane : conseil génétique, les probabilités des génotypes d'une famille selon le mode de transmission.\n"
    SYLVANE_USAGE
    "\n"
    "Sans option, ouvre la fenêtre du programme. Il garde ses fichiers (sylvane.cfg, Fcourbes.doc)\n"
    "dans le dossier d'où il est lancé ; sylvane-cli les lit depuis un terminal.\n"
    "\n"
    "FICHIER, une famille (.ped, .tsv ou .txt avec une ligne d'en-tête, .json) ou une entrée de\n"
    "l'archive (Fcourbes.doc:NOM), s'ouvre dans l'écran de la famille ; en le quittant on\n"
    "retrouve le menu principal.\n"
    "\n"
    "Options:\n"
    "  -h,--help             Affiche cette aide et s'arrête\n"
    "  --version             Affiche la version et s'arrête\n"
    "\n"
    "Codes de sortie :\n"
    "  0  sortie confirmée (ou signal de fin, SIGTERM ou SIGINT)\n"
    "  1  aucun affichage n'a pu être ouvert, ou la sortie standard ne peut être écrite\n"
    "  2  option inconnue, ou plus d'un FICHIER donné\n";

constexpr int kExitUsage = 2;
constexpr int kExitNoOutput = 1;

// What --help and --version print must reach standard output whole: output
// that could not be written (a full disk) is a failure, said on standard
// error.
int Print(const std::string& text) {
  std::cout << text;
  std::cout.flush();
  if (std::cout) return sylvane::kExitNormal;
  std::cerr << "Sylvane : écriture impossible sur la sortie standard\n";
  return kExitNoOutput;
}

// The display variables as they stand, for the line that says no display
// could be opened: the user sees at once whether there was one to open.
std::string DisplayVariables() {
  const auto value = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(name) + "=" + v : std::string(name) + " non défini";
  };
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
    return "ni DISPLAY ni WAYLAND_DISPLAY n'est défini";
  }
  return value("DISPLAY") + ", " + value("WAYLAND_DISPLAY");
}

// The program being run, to find the companion beside it.
std::filesystem::path SelfExecutable() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const sylvane::StartOptions options = sylvane::ParseStartOptions(args);
  switch (options.action) {
    case sylvane::StartOptions::Action::Help:
      return Print(kHelp);
    case sylvane::StartOptions::Action::Version:
      return Print(std::string("sylvane ") + SYLVANE_VERSION + "\n");
    case sylvane::StartOptions::Action::UsageError:
      std::cerr << "Sylvane : " << options.error << "\n" << kUsage << "Pour en savoir plus : sylvane --help\n";
      return kExitUsage;
    case sylvane::StartOptions::Action::Run:
      break;
  }
  sylvane::FamilyScreenSettings familyScreen;
  const char* path = std::getenv("PATH");
  if (auto companion = sylvane::FindCompanion(SelfExecutable(), path != nullptr ? path : "")) {
    familyScreen.companion = *companion;
  }
  sylvane::SdlHost host;
  const int code = sylvane::RunSylvane(host, std::filesystem::path("."), options.family, familyScreen);
  if (code == sylvane::kExitNoGraphics) {
    std::cerr << "Sylvane : aucun affichage n'a pu être ouvert (" << DisplayVariables() << ")\n";
  }
  return code;
}
