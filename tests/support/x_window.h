#pragma once
// The program's window on a real X display (a virtual one in continuous
// integration): finding it, sending it keys and the pointer with xdotool, and
// reading its pixels as the X server shows them with xwd and convert. For
// the tests that need a display and are skipped without one.

#include <string>

namespace sylvane {

// True when an X display is there and the window library will use it
// (SDL_VIDEODRIVER unset or "x11").
bool UsingRealDisplay();

// True when xdotool can be run.
bool HaveXdoTool();

// Runs a shell command and returns what it printed on its standard output.
std::string ShellOutput(const std::string& command);

// Runs xdotool on the window named "Sylvane", waiting until it exists;
// `arguments` name it %1. True when it succeeded.
bool XdoTool(const std::string& arguments);

// True when a window named "Sylvane" exists now.
bool WindowExists();

// The window as the X server shows it, as a shell command printing the
// capture in xwd's format.
std::string CaptureWindowCommand();

// A statistic (0 to 1) of a rectangle of the capture that the command
// `capture` prints, as convert's fx expressions name them: "maxima" the
// brightest value, "mean" the mean brightness, "mean.g" the mean of the
// green channel. Negative when the capture cannot be read.
double Statistic(const std::string& capture, const std::string& statistic, int x, int y, int w, int h);

// The brightest value (0 to 1) of a rectangle of the window as the X
// server shows it; negative when the window cannot be captured.
double Brightest(int x, int y, int w, int h);

}  // namespace sylvane
