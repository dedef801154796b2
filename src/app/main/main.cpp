// The program's entry: Sylvane in a window, keeping its files in the
// directory it is started from.

#include <filesystem>
#include <iostream>

#include "app/shell.h"
#include "platform/sdl_host.h"
#include "text/cp437.h"
#include "toolkit/screen_frame.h"

int main() {
  sylvane::SdlHost host;
  const int code = sylvane::RunSylvane(host, std::filesystem::path("."));
  if (code == sylvane::kExitNoGraphics) {
    std::cerr << "Sylvane: " << sylvane::Utf8FromCp437(sylvane::kGraphicsNotInitialised) << '\n';
  }
  return code;
}
