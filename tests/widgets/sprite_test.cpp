#include "widgets/sprite.h"

#include <gtest/gtest.h>

#include "platform/canvas.h"

namespace sylvane {
namespace {

// A shape that touches the whole scratch square: a white frame with a red
// pixel in the middle, and a light grey diagonal.
void FramedDot(Canvas& canvas, ScreenPoint& size) {
  canvas.SetColour(White);
  canvas.Rectangle(10, 10, 30, 30);
  canvas.PutPixel(20, 20, Red);
  canvas.PutPixel(11, 12, LightGrey);
  size = ScreenPoint{20, 20};
}

void NothingDrawn(Canvas&, ScreenPoint& size) { size = ScreenPoint{20, 20}; }

// Every pixel gets a colour that depends on its place, so that a put at the
// wrong place or a put that is not undone shows.
void PaintPattern(Canvas& canvas) {
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) canvas.PutPixel(x, y, (x * 7 + y * 3) % 16);
  }
}

TEST(Sprite, BuildingCapturesTheRoutinesPictureAndLeavesTheScratchSquareBlack) {
  Canvas canvas(120, 80);
  PaintPattern(canvas);
  const Image before = canvas.ToImage();
  Sprite sprite(canvas, ScreenPoint{60, 40}, FramedDot);

  EXPECT_FALSE(sprite.visible());
  EXPECT_EQ(sprite.putMode(), PutMode::Xor);
  EXPECT_EQ(sprite.size(), (ScreenPoint{20, 20}));
  EXPECT_EQ(sprite.imageSize(), canvas.ImageSize(10, 10, 30, 30));
  ASSERT_EQ(sprite.image().width, 21);
  ASSERT_EQ(sprite.image().height, 21);
  // The routine drew over a black square.
  EXPECT_EQ(sprite.image().At(0, 0), White);
  EXPECT_EQ(sprite.image().At(10, 10), Red);
  EXPECT_EQ(sprite.image().At(1, 2), LightGrey);
  EXPECT_EQ(sprite.image().At(5, 5), Black);

  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const bool inScratch = x >= 10 && x <= 30 && y >= 10 && y <= 30;
      ASSERT_EQ(canvas.GetPixel(x, y), inScratch ? int{Black} : int{before.At(x, y)}) << x << "," << y;
    }
  }
  EXPECT_EQ(canvas.FillSettings(), (FillSetting{SolidFill, Black}));
}

TEST(Sprite, ExclusiveOrPutTwiceRestoresTheScreenWhereverItIs) {
  Canvas canvas(120, 80);
  Sprite sprite(canvas, ScreenPoint{0, 0}, FramedDot);
  PaintPattern(canvas);
  const Image before = canvas.ToImage();
  // Inside, and across every edge of the screen.
  for (ScreenPoint p : {ScreenPoint{60, 40}, ScreenPoint{3, 2}, ScreenPoint{115, 78},
                        ScreenPoint{-5, 40}, ScreenPoint{60, 85}}) {
    sprite.Redraw(canvas);
    sprite.MoveTo(canvas, p);
    EXPECT_TRUE(sprite.visible());
    sprite.Redraw(canvas);
    EXPECT_TRUE(sprite.visible());
    EXPECT_EQ(canvas.ToImage(), before) << p.x << "," << p.y;
  }
}

TEST(Sprite, MovingALitExclusiveOrSpriteTakesItAwayFromTheOldPlace) {
  Canvas canvas(120, 80);
  Sprite sprite(canvas, ScreenPoint{30, 40}, FramedDot);
  PaintPattern(canvas);
  const Image background = canvas.ToImage();

  sprite.MoveTo(canvas, ScreenPoint{30, 40});
  const Image lit = canvas.ToImage();
  EXPECT_NE(lit, background);
  // To its own place: taken away and put back.
  sprite.MoveTo(canvas, ScreenPoint{30, 40});
  EXPECT_EQ(canvas.ToImage(), lit);

  sprite.MoveTo(canvas, ScreenPoint{80, 40});
  EXPECT_EQ(canvas.GetPixel(30, 40), background.At(30, 40));
  EXPECT_EQ(canvas.GetPixel(80, 40), background.At(80, 40) ^ Red);
  EXPECT_EQ(sprite.position(), (ScreenPoint{80, 40}));
}

TEST(Sprite, CopySpriteMarkedVisiblePutsAgainAtTheOldPlaceAndAtTheNew) {
  Canvas canvas(120, 80);
  Sprite sprite(canvas, ScreenPoint{0, 0}, FramedDot);
  sprite.SetPutMode(PutMode::Copy);
  PaintPattern(canvas);
  const Image background = canvas.ToImage();

  sprite.MoveTo(canvas, ScreenPoint{30, 40});
  canvas.PutPixel(30, 40, Green);  // something drawn over the first copy
  sprite.MoveTo(canvas, ScreenPoint{80, 40});
  EXPECT_EQ(canvas.GetPixel(30, 40), Red);
  EXPECT_EQ(canvas.GetPixel(80, 40), Red);
  // The black inside of the picture replaced the background.
  EXPECT_EQ(canvas.GetPixel(75, 35), Black);
  EXPECT_EQ(canvas.GetPixel(95, 40), background.At(95, 40));

  // After Forget the next move leaves the copy that is there.
  sprite.Forget();
  canvas.PutPixel(80, 40, Green);
  sprite.MoveTo(canvas, ScreenPoint{60, 20});
  EXPECT_EQ(canvas.GetPixel(80, 40), Green);
}

TEST(Sprite, AllBlackExclusiveOrImageChangesNothingAndAnEmptySpriteDrawsNothing) {
  Canvas canvas(120, 80);
  Sprite black(canvas, ScreenPoint{0, 0}, NothingDrawn);
  PaintPattern(canvas);
  const Image before = canvas.ToImage();
  black.MoveTo(canvas, ScreenPoint{40, 40});
  black.MoveTo(canvas, ScreenPoint{41, 43});
  EXPECT_EQ(canvas.ToImage(), before);

  Sprite released(canvas, ScreenPoint{40, 40}, FramedDot);
  PaintPattern(canvas);
  released.Done();
  EXPECT_EQ(released.imageSize(), 0u);
  released.Redraw(canvas);
  Sprite empty;
  empty.MoveTo(canvas, ScreenPoint{40, 40});
  EXPECT_EQ(canvas.ToImage(), before);
}

}  // namespace
}  // namespace sylvane
