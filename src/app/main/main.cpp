// The program's entry: Sylvane in a window, keeping its files in the
// directory it is started from. `--help` and `--version` print and end
// without opening a window; one other argument is a family file (or an
// archive entry "Fcourbes.doc:NOM") opened on the family screen at start.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell.h"
#include "family_screen/family_files.h"
#include "platform/sdl_host.h"

namespace {

constexpr const char* kHelp =
    "Sylvane : conseil génétique, les probabilités des génotypes d'une famille selon le mode de transmission.\n"
    "Utilisation: sylvane [--help | --version | FICHIER]\n"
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
    "  0  sortie confirmée\n"
    "  1  aucun affichage n'a pu être ouvert\n"
    "  2  plus d'un FICHIER donné\n";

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
  std::optional<std::string> family;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "sylvane " << SYLVANE_VERSION << '\n';
      return 0;
    }
    if (!arg.empty() && arg.front() != '-') {
      if (family) {
        std::cerr << "Sylvane : un seul FICHIER à la fois (sylvane --help)\n";
        return 2;
      }
      family = std::string(arg);
    }
  }
  sylvane::FamilyScreenSettings familyScreen;
  const char* path = std::getenv("PATH");
  if (auto companion = sylvane::FindCompanion(SelfExecutable(), path != nullptr ? path : "")) {
    familyScreen.companion = *companion;
  }
  sylvane::SdlHost host;
  const int code = sylvane::RunSylvane(host, std::filesystem::path("."), family, familyScreen);
  if (code == sylvane::kExitNoGraphics) {
    std::cerr << "Sylvane : aucun affichage n'a pu être ouvert (" << DisplayVariables() << ")\n";
  }
  return code;
}
