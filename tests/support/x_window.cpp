/*
 * Builds shell commands for xdotool, xwd and convert, and reduces their results to an exit status
 * or a number. Brightest feeds the window capture command to Statistic, which reads convert's
 * output through ShellOutput.
 */
#include "support/x_window.h"

#include <cstdio>
#include <cstdlib>

namespace sylvane {

bool UsingRealDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0' && (driver == nullptr || std::string(driver) == "x11");
}

bool HaveXdoTool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// Yields an empty string when the pipe cannot be opened; the command's exit status is not
// reported.
std::string ShellOutput(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

bool XdoTool(const std::string& arguments) {
  return std::system(("xdotool search --sync --name '^Sylvane$' " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

bool WindowExists() { return std::system("xdotool search --name '^Sylvane$' >/dev/null 2>&1") == 0; }

// If several windows match, head keeps the first, as xwd takes a single id.
std::string CaptureWindowCommand() { return "xwd -silent -id $(xdotool search --name '^Sylvane$' | head -n 1)"; }

double Statistic(const std::string& capture, const std::string& statistic, int x, int y, int w, int h) {
  // The crop is width x height + x + y: x 10, y 20, w 30, h 40 gives 30x40+10+20.
  const std::string text =
      ShellOutput(capture + " | convert xwd:- -crop " + std::to_string(w) + "x" + std::to_string(h) + "+" +
                  std::to_string(x) + "+" + std::to_string(y) + " +repage -format '%[fx:" + statistic +
                  "]' info: 2>/dev/null");
  return text.empty() ? -1.0 : std::atof(text.c_str());
}

double Brightest(int x, int y, int w, int h) { return Statistic(CaptureWindowCommand(), "maxima", x, y, w, h); }

}  // namespace sylvane
