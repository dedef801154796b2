#pragma once
// A started toolkit over a headless host, in graphics or in text mode.

#include <gtest/gtest.h>

#include <string>

#include "platform/headless_host.h"
#include "toolkit/toolkit.h"

namespace sylvane {

class ToolkitTest : public ::testing::Test {
 protected:
  explicit ToolkitTest(int width = Canvas::kDefaultWidth, int height = Canvas::kDefaultHeight)
      : host(width, height), tk(host) {}

  void SetUp() override { ASSERT_TRUE(InitScreenToolkit(tk)); }

  // Text mode with the start-up colours on a cleared screen, as the
  // program's text screens begin.
  void UseTextMode() {
    EnterTextMode(tk);
    ApplyColours(tk);
    ClearScreen(tk);
  }

  // The mouse position of the centre of text cell (col, row), 1-based.
  static void TextCellPixel(int col, int row, int& px, int& py) {
    px = 8 * (col - 1) + 3;
    py = 8 * (row - 1) + 3;
  }

  // A pixel inside the text band of graphics cell (col, row) as the menu's
  // hit test counts cells (from 0).
  void GraphicsCellPixel(int col, int row, int& px, int& py) const {
    px = col * tk.cellWidth + tk.cellWidth / 2;
    py = row * tk.cellHeight + tk.cellHeight / 2;
  }

  HeadlessHost host;
  Toolkit tk;
};

}  // namespace sylvane
