#pragma once
// The filled disc that the person symbols and the lamp images are made of:
// an ellipse whose vertical radius is corrected by the pixel aspect ratio,
// so that it looks round on a screen whose pixels are not square.

#include "platform/canvas.h"

namespace sylvane {

// The vertical radius that makes a disc of horizontal radius r look round
// with the given aspect ratio: r divided by Yasp / Xasp, truncated. With
// square pixels it is r; with Xasp / Yasp = 0.775 a radius of 10 gives 7.
int DiscVerticalRadius(int r, Aspect aspect);

// The disc centred on pixel (x, y) with horizontal radius r, filled with the
// fill setting in force and bordered in the drawing colour.
void FillDisc(Canvas& canvas, int x, int y, int r);

}  // namespace sylvane
