// The text canvas on a real drawing context: a fill covers its rectangle and nothing more (no
// outline, also after a line was drawn), and runs show in their own colours where they are put.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "kestrane/link/text/wx/WxTextCanvas.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane {
namespace {

// Red sits in the low byte and blue in the high one, so 0x0000FF has to come out as the pixel
// {255, 0, 0}.
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kWhite = 0xFFFFFF;

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

Pixel pixelAt(const wxImage& image, int x, int y) {
  return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Paints on black through the canvas and hands back the picture.
template <typename Paint>
wxImage paintOnBlack(Paint paint) {
  wxBitmap bitmap(120, 40, 24);
  {
    // The inner block ends the drawing context before the bitmap is converted, because wxWidgets
    // wants a bitmap released from its memory context before its pixels are read.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    WxTextCanvas canvas(dc);
    paint(canvas);
  }
  return bitmap.ConvertToImage();
}

TEST(WxTextCanvas, AFillCoversItsRectangleAndNothingMoreEvenAfterALine) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  const wxImage image = paintOnBlack([](WxTextCanvas& canvas) {
    // Right and bottom edges are exclusive: {2, 2, 10, 8} fills x 2 to 9 and y 2 to 7, so (9, 7)
    // is red while (10, 5) and (5, 8) stay black.
    canvas.fillRect({2, 2, 10, 8}, kRed);
    // The line has to come between the two fills: a white pen left selected by it would show as an
    // outline on the blue rectangle.
    canvas.drawHorizontalLine(20, 40, 20, kWhite);
    canvas.fillRect({50, 2, 58, 8}, kBlue);
  });
  const Pixel red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
  struct Case {
    int x, y;
    Pixel expected;
  };
  const Case cases[] = {{2, 2, red},    {9, 7, red},    {1, 2, black},  {10, 5, black},
                        {5, 8, black},  {5, 1, black},  {50, 2, blue},  {57, 7, blue},
                        {58, 5, black}, {54, 8, black}, {49, 5, black}, {30, 20, {255, 255, 255}},
                        {30, 21, black}};
  for (const Case& c : cases) EXPECT_EQ(pixelAt(image, c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
}

TEST(WxTextCanvas, RunsShowInTheirOwnColoursWhereTheyArePut) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  platform::LogicalFont font;
  font.height = -16;
  font.faceName = "DejaVu Sans Mono";
  const wxImage image = paintOnBlack([&](WxTextCanvas& canvas) {
    canvas.selectFont(font);
    canvas.drawText(4, 4, "####", kRed);
    canvas.drawText(64, 4, "####", kBlue);
  });
  int redLeft = 0, redRight = 0, blueLeft = 0, blueRight = 0;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const Pixel p = pixelAt(image, x, y);
      // x 60 parts the run put at 4 from the one put at 64. The thresholds count strong colour
      // only, so dim edge pixels of smoothed glyphs fall out.
      if (p.r > 150 && p.g < 80 && p.b < 80) ++(x < 60 ? redLeft : redRight);
      if (p.b > 150 && p.r < 80 && p.g < 80) ++(x < 60 ? blueLeft : blueRight);
    }
  }
  // A lower bound is enough here, as the exact count depends on the glyphs; the zero counts are
  // exact, since one stray pixel means a wrong place or colour.
  EXPECT_GT(redLeft, 20);
  EXPECT_EQ(redRight, 0);
  EXPECT_GT(blueRight, 20);
  EXPECT_EQ(blueLeft, 0);
}

}  // namespace
}  // namespace kestrane
