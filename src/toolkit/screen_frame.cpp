/*
 * Keeps the toolkit's state in step with the host's screen: the mode in force, the size of its
 * cell grid, and the colours and text size that apply. The switches set screenMode before they
 * touch colours or text size, because those functions pick canvas or console by it.
 * InitScreenToolkit has to come first, as it starts graphics and sets the normal colours that
 * ApplyColours puts in force.
 */
#include "toolkit/screen_frame.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "toolkit/cell_math.h"
#include "toolkit/input.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

// Every toolkit text and box is measured at this size.
constexpr int kToolkitTextSize = 22;

// Needs screenMode to be Graphics already; otherwise SetTextSize would leave the canvas scale
// alone and the letter would be measured at the wrong size.
void MeasureGraphicsCells(Toolkit& tk) {
  Canvas& canvas = tk.host.canvas();
  SetTextSize(tk, kToolkitTextSize);
  tk.cellWidth = static_cast<std::int16_t>(std::max(1, canvas.TextWidth("X")));
  // The lower bound of 1 keeps the divisions below from dividing by zero; the 3 extra pixels make
  // a row taller than its letters.
  tk.cellHeight = static_cast<std::int16_t>(std::max(1, canvas.TextHeight("X") + 3));
  // Only whole cells count: a MaxX of 639 with cells 13 pixels wide gives 49.
  tk.screenCols = TruncToInt16(static_cast<double>(canvas.MaxX()) / tk.cellWidth);
  tk.screenRows = TruncToInt16(static_cast<double>(canvas.MaxY()) / tk.cellHeight);
}

}  // namespace

bool InitScreenToolkit(Toolkit& tk) {
  tk.backgroundColour = Black;
  tk.foregroundColour = Yellow;

  tk.host.EnterTextMode();
  TextConsole& console = tk.host.console();
  console.Clear();

  const int result = tk.host.StartGraphics();
  tk.graphResult = static_cast<std::int16_t>(result);
  console.WriteLine(std::to_string(result));

  ResetMouse(tk);

  // With None in force EnterGraphicsMode cannot take its early return, so it does the switch and
  // measures the cells.
  tk.screenMode = ScreenMode::None;
  if (!EnterGraphicsMode(tk)) {
    // There is no text-mode fallback: the caller ends the program.
    console.WriteLine(kGraphicsNotInitialised);
    tk.screenMode = ScreenMode::Text;
    const ConsolePosition corner = console.WindowMax();
    tk.screenCols = static_cast<std::int16_t>(corner.x);
    tk.screenRows = static_cast<std::int16_t>(corner.y);
    tk.soundSwitch = "Off";
    return false;
  }
  ApplyColours(tk);
  tk.host.canvas().Clear();
  tk.soundSwitch = "Off";
  return true;
}

bool EnterGraphicsMode(Toolkit& tk) {
  if (tk.screenMode == ScreenMode::Graphics) return true;
  // A refusal returns before any field changes, so the old mode and its grid stay valid.
  if (!tk.host.EnterGraphicsMode()) return false;
  tk.screenMode = ScreenMode::Graphics;
  // The canvas clips every drawing to the whole screen and draws text in
  // the program's stroked font; only the cell size is left to measure.
  MeasureGraphicsCells(tk);
  ApplyColours(tk);
  return true;
}

void EnterTextMode(Toolkit& tk) {
  if (tk.screenMode == ScreenMode::Text) return;
  tk.screenMode = ScreenMode::Text;
  tk.host.EnterTextMode();
  TextConsole& console = tk.host.console();
  console.Clear();
  const ConsolePosition corner = console.WindowMax();
  tk.screenCols = static_cast<std::int16_t>(corner.x);
  tk.screenRows = static_cast<std::int16_t>(corner.y);
}

void RestoreScreenMode(Toolkit& tk) {
  switch (tk.savedScreenMode) {
    case ScreenMode::Graphics:
      EnterGraphicsMode(tk);
      break;
    case ScreenMode::Text:
      EnterTextMode(tk);
      break;
    default:
      break;
  }
  ApplyColours(tk);
}

void ApplyColours(Toolkit& tk) {
  SetColours(tk, tk.foregroundColour, tk.backgroundColour);
  if (tk.screenMode == ScreenMode::Graphics) {
    // The cells were measured at this size, so text drawn at another size would no longer fit the
    // grid.
    SetTextSize(tk, kToolkitTextSize);
    Canvas& canvas = tk.host.canvas();
    canvas.SetFill(SolidFill, tk.backgroundColour);
    canvas.SetWriteMode(WriteMode::Copy);
  }
}

void SetColours(Toolkit& tk, int fg, int bg) {
  if (tk.screenMode == ScreenMode::Text) {
    TextConsole& console = tk.host.console();
    console.SetTextColour(fg);
    console.SetTextBackground(bg);
  } else if (tk.screenMode == ScreenMode::Graphics) {
    Canvas& canvas = tk.host.canvas();
    canvas.SetColour(fg);
    canvas.SetBackground(bg);
  }
}

void SetHighlightColour(Toolkit& tk) {
  if (tk.screenMode == ScreenMode::Text) {
    tk.host.console().HighIntensity();
  } else if (tk.screenMode == ScreenMode::Graphics) {
    tk.host.canvas().SetColour(White);
  }
}

void SetNormalColour(Toolkit& tk) {
  if (tk.screenMode == ScreenMode::Text) {
    tk.host.console().LowIntensity();
  } else if (tk.screenMode == ScreenMode::Graphics) {
    tk.host.canvas().SetColour(tk.foregroundColour);
  }
}

void SetTextSize(Toolkit& tk, int n) {
  tk.textSize = static_cast<std::int16_t>(n);
  if (tk.screenMode != ScreenMode::Graphics) return;
  // Raised to 1 for drawing only; textSize has already kept the caller's value.
  if (n <= 0) n = 1;
  Canvas& canvas = tk.host.canvas();
  const Aspect aspect = canvas.AspectRatio();
  const double ratio = static_cast<double>(aspect.x) / static_cast<double>(aspect.y);
  // The vertical factor follows the pixel aspect: the real product of the
  // size, the ratio and 10 is truncated, then divided by 10 in integers, so
  // that square pixels give exactly the horizontal size.
  const std::int32_t tenths = static_cast<std::int32_t>(std::trunc(n * ratio * 10.0));
  // With n = 22 and an aspect of 5 to 6, the product 183.3 is cut to 183 and m is 18, a vertical
  // scale of 18/40. Square pixels give 220 and so 22.
  const int m = tenths / 10;
  canvas.SetTextScale(n, 40, m, 40);
}

void ClearScreen(Toolkit& tk) {
  if (tk.screenMode == ScreenMode::Text) {
    tk.host.console().Clear();
  } else if (tk.screenMode == ScreenMode::Graphics) {
    tk.host.canvas().Clear();
  }
  // Brings the toolkit's cursor fields and the console cursor or canvas pen back together at the
  // first cell.
  GotoCell(tk, 1, 1);
}

}  // namespace sylvane
