// The wx painter draws exactly what the engine resolves: fills, borders, corners, gradients,
// looks, texts, pictures, visibility and scroll-bar parts. Pictures are read back pixel by pixel.
#include "kestrane/skin/Engine.h"
#include "kestrane/skin/TextBound.h"
#include "kestrane/skin/wx/SkinPainter.h"
#include "support/kestrane/platform/wx/WxTestApp.h"
#include "tests/kestrane/skin/EngineFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace kestrane::skin {
namespace {

using testing::parseSkin;

struct Rgb {
  int r, g, b;
};

class SkinPainterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(test::wxAvailable()) << "no display (run under xvfb-run -a)"; }

  Object* bind(std::shared_ptr<const SkinFile> skin, Size size) {
    if (!skin) return nullptr;
    engine.use(std::move(skin));
    Object* root = engine.bind(kWindow, "F");
    if (root) engine.resize(kWindow, size);
    return root;
  }

  // Paints the bound form over black, as a window of its current size shows it.
  wxImage draw() {
    Object* root = engine.objectOf(kWindow);
    wxBitmap bitmap(root->width(), root->height(), 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxBLACK_BRUSH);
      dc.Clear();
      std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
      painter.paint(*gc, *root, Rect{0, 0, root->width(), root->height()});
    }
    return bitmap.ConvertToImage();
  }

  static Rgb at(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
  }

  // The smallest rectangle holding every pixel brighter than `level` in all three channels.
  static Rect brightBox(const wxImage& image, int level = 128) {
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
      for (int x = 0; x < image.GetWidth(); ++x) {
        Rgb c = at(image, x, y);
        if (c.r > level && c.g > level && c.b > level) {
          left = std::min(left, x);
          top = std::min(top, y);
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
      }
    }
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
  }

  static constexpr WindowId kWindow = 7;
  Engine engine;
  SkinPainter painter;
};

#define EXPECT_RGB_NEAR(actual, R, G, B) \
  do {                                   \
    Rgb c_ = (actual);                   \
    EXPECT_NEAR(c_.r, R, 3) << "red";    \
    EXPECT_NEAR(c_.g, G, 3) << "green";  \
    EXPECT_NEAR(c_.b, B, 3) << "blue";   \
  } while (0)

TEST_F(SkinPainterTest, FillsWithAlphaCornersBordersAndGradients) {
  ASSERT_TRUE(bind(parseSkin(R"skn(<skin><form name="F" size="100,60">
      <static name="half" rect="0,0,20,20" fill="#ff000080"/>
      <static name="round" rect="30,0,40,40" fill="#00ff00" radius="20"/>
      <static name="boxed" rect="0,30,30,30" fill="#0000ff" border="#ffffff" border-width="2"/>
      <static name="fade" rect="75,0,20,60" fill="vertical(#000000, #ffffff)"/>
    </form></skin>)skn"),
                   Size{100, 60}));
  wxImage image = draw();

  EXPECT_RGB_NEAR(at(image, 10, 10), 128, 0, 0);  // half-transparent red over black
  EXPECT_RGB_NEAR(at(image, 31, 1), 0, 0, 0);     // outside the rounded corner
  EXPECT_RGB_NEAR(at(image, 50, 20), 0, 255, 0);
  // A whole-pixel border: both of its columns are pure white, the next one is fill.
  EXPECT_RGB_NEAR(at(image, 0, 45), 255, 255, 255);
  EXPECT_RGB_NEAR(at(image, 1, 45), 255, 255, 255);
  EXPECT_RGB_NEAR(at(image, 2, 45), 0, 0, 255);
  EXPECT_RGB_NEAR(at(image, 29, 45), 255, 255, 255);
  EXPECT_LT(at(image, 85, 1).r, 20);
  EXPECT_GT(at(image, 85, 58).r, 235);
  EXPECT_NEAR(at(image, 85, 30).r, 128, 12);
}

TEST_F(SkinPainterTest, DrawsTheLookOfHoverPressedDisabledAndChecked) {
  Object* root = bind(parseSkin(R"skn(<skin><form name="F" size="100,40">
      <button name="b" rect="0,0,40,40" fill="#101010">
        <look when="hover" fill="#202020"/>
        <look when="pressed" fill="#303030"/>
        <look when="disabled" fill="#404040"/>
      </button>
      <check name="c" rect="60,0,40,40" fill="#111111"><look when="checked" fill="#505050"/></check>
    </form></skin>)skn"),
                      Size{100, 40});
  ASSERT_TRUE(root);
  EXPECT_RGB_NEAR(at(draw(), 20, 20), 0x10, 0x10, 0x10);
  engine.mouseMove(kWindow, Point{20, 20});
  EXPECT_RGB_NEAR(at(draw(), 20, 20), 0x20, 0x20, 0x20);
  engine.mouseDown(kWindow, button::kLeft, Point{20, 20});
  EXPECT_RGB_NEAR(at(draw(), 20, 20), 0x30, 0x30, 0x30);
  engine.mouseUp(kWindow, button::kLeft, Point{20, 20});
  root->findDescendant("b")->setEnabled(false);
  root->findDescendant("c")->setChecked(true);
  wxImage image = draw();
  EXPECT_RGB_NEAR(at(image, 20, 20), 0x40, 0x40, 0x40);
  EXPECT_RGB_NEAR(at(image, 80, 20), 0x50, 0x50, 0x50);
}

TEST_F(SkinPainterTest, PlacesTextByJustificationAndWrapsIt) {
  Object* root =
      bind(parseSkin(R"skn(<skin><form name="F" size="300,120" font="DejaVu Sans" font-size="16" color="#ffffff">
      <static name="t" rect="0,0,300,120" text="Tide" padding="4"/>
    </form></skin>)skn"),
           Size{300, 120});
  ASSERT_TRUE(root);
  Object* text = root->findDescendant("t");

  Rect left = brightBox(draw());
  ASSERT_FALSE(left.empty()) << "no text drawn";
  EXPECT_GE(left.x, 4);
  EXPECT_LT(left.right(), 60);
  EXPECT_LT(left.bottom(), 30);

  text->setJustification(justify::kRight | justify::kBottom);
  Rect right = brightBox(draw());
  EXPECT_GT(right.x, 240);
  EXPECT_LE(right.right(), 296);
  EXPECT_GT(right.y, 90);

  text->setJustification(justify::kCenter | justify::kMiddle);
  Rect centre = brightBox(draw());
  EXPECT_NEAR(centre.x + centre.width / 2, 150, 3);
  EXPECT_NEAR(centre.y + centre.height / 2, 60, 5);

  // The same long text: one line without wrapping (cut to the box with "…"), several with it.
  text->setText("calm waters under a quiet evening sky, read for hours on end without tiring");
  text->setJustification(justify::kLeft);
  Rect single = brightBox(draw());
  text->setJustification(justify::kLeft | justify::kWrap);
  Rect wrapped = brightBox(draw());
  EXPECT_LT(single.height, 24);
  EXPECT_GT(wrapped.height, 2 * single.height);
  EXPECT_LE(wrapped.right(), 296);
}

// Making a font for a window's graphics context waits for the X server (it asks for the window's
// resolution): texts painted again, in fonts and colours seen before, make none, and each text
// still shows in its own colour.
TEST_F(SkinPainterTest, TextsPaintedAgainMakeNoNewFontsAndKeepTheirColours) {
  Object* root = bind(parseSkin(R"skn(<skin><form name="F" size="200,60" font="DejaVu Sans" font-size="20">
      <static name="a" rect="0,0,100,60" text="##" color="#ff0000"/>
      <static name="b" rect="100,0,100,60" text="##" color="#00ff00"/>
    </form></skin>)skn"),
                      Size{200, 60});
  ASSERT_TRUE(root);
  draw();
  const std::size_t made = painter.graphicsFontsMade();
  EXPECT_EQ(made, 2u) << "one font for each colour";
  for (int i = 0; i < 3; ++i) draw();
  EXPECT_EQ(painter.graphicsFontsMade(), made);

  root->findDescendant("b")->setTextColor(Color{0, 0, 255, 255});
  const wxImage image = draw();
  EXPECT_EQ(painter.graphicsFontsMade(), made + 1);
  int red = 0, blue = 0, green = 0;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const Rgb c = at(image, x, y);
      if (c.r > 200 && c.g < 60 && c.b < 60) red += x < 100 ? 1 : -1000;
      if (c.b > 200 && c.r < 60 && c.g < 60) blue += x >= 100 ? 1 : -1000;
      if (c.g > 200) ++green;
    }
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
  EXPECT_EQ(green, 0) << "the old colour is gone";
}

// Measuring a text asks the text engine to find and shape its font, most of a repaint's cost:
// texts painted again in a font seen before are measured once and land where they did, and a
// text in a new font is measured in that font.
TEST_F(SkinPainterTest, TextsPaintedAgainAreMeasuredOnceAndLandWhereTheyDid) {
  Object* root =
      bind(parseSkin(R"skn(<skin><form name="F" size="300,120" font="DejaVu Sans" font-size="16" color="#ffffff">
      <static name="wrapped" rect="0,0,150,120" wrap="true"
              text="calm waters under a quiet evening sky, read for hours"/>
      <static name="right" rect="150,0,150,60" align="right" text="ebb"/>
    </form></skin>)skn"),
           Size{300, 120});
  ASSERT_TRUE(root);
  const wxImage first = draw();
  const std::size_t measured = painter.textsMeasured();
  EXPECT_GT(measured, 3u);
  wxImage again;
  for (int i = 0; i < 3; ++i) again = draw();
  EXPECT_EQ(painter.textsMeasured(), measured);
  for (int y = 0; y < first.GetHeight(); ++y) {
    for (int x = 0; x < first.GetWidth(); ++x) ASSERT_EQ(at(again, x, y).r, at(first, x, y).r) << x << "," << y;
  }

  // Twice the size: the right-aligned word is measured anew and still ends at the box's edge.
  Object* right = root->findDescendant("right");
  Font bigger = right->appearance().font;
  bigger.size = 32;
  right->setFont(bigger);
  const wxImage big = draw();
  EXPECT_GT(painter.textsMeasured(), measured);
  const wxRect box(150, 0, 150, 60);
  const Rect word = brightBox(big.GetSubImage(box));
  EXPECT_GT(word.width, brightBox(first.GetSubImage(box)).width);
  EXPECT_GE(word.right(), 140);
}

// A line too long for its box shows its start, cut with "…" inside the box's padding, however it
// is justified (clipped, a left-justified line ran into the padding and a right-justified one lost
// its start), and the object says so (its tip becomes the whole text); a line that fits is drawn
// whole where its justification puts it.
TEST_F(SkinPainterTest, ALineTooLongForItsBoxShowsItsStartCutWithAnEllipsis) {
  Object* root =
      bind(parseSkin(R"skn(<skin><form name="F" size="160,24" font="DejaVu Sans" font-size="14" color="#ffffff">
      <static name="t" rect="0,0,160,24" padding="4"/>
    </form></skin>)skn"),
           Size{160, 24});
  ASSERT_TRUE(root);
  Object* place = root->findDescendant("t");
  place->setText("Saltmere Lighthouse, the Lamp Room");
  for (const int justification : {justify::kLeft, justify::kCenter, justify::kRight}) {
    SCOPED_TRACE(justification);
    place->setJustification(justification | justify::kMiddle);
    const Rect text = brightBox(draw(), 60);
    EXPECT_TRUE(painter.lastTextCut());
    EXPECT_EQ(place->shownToolTip(), "Saltmere Lighthouse, the Lamp Room");
    // Cut to the box, not clipped by it: the text's start and its "…" both show.
    EXPECT_GE(text.x, 4);
    EXPECT_LE(text.right(), 156);
    EXPECT_GT(text.width, 120) << "the cut text fills its box";
  }
  place->setText("Saltmere");
  place->setJustification(justify::kRight);
  const Rect whole = brightBox(draw(), 60);
  EXPECT_FALSE(painter.lastTextCut());
  EXPECT_EQ(place->shownToolTip(), "");
  EXPECT_GT(whole.x, 60) << "a line that fits keeps its justification";
}

TEST_F(SkinPainterTest, AHugeTitleIsLaidOutOnlyAsFarAsItsBoxShowsIt) {
  Object* root =
      bind(parseSkin(R"skn(<skin><form name="F" size="200,24" font="DejaVu Sans" font-size="16" color="#ffffff">
      <static name="t" rect="0,0,200,24"/>
    </form></skin>)skn"),
           Size{200, 24});
  ASSERT_TRUE(root);
  Object* title = root->findDescendant("t");
  const std::string start = "calm waters under a quiet evening sky";
  title->setText(start);
  const wxImage shortTitle = draw();
  // As a server sets it: megabytes after the same start.
  title->setText(start + std::string(3'500'000, 'w'));
  for (const int justification :
       {justify::kLeft, justify::kCenter | justify::kMiddle, justify::kRight, justify::kLeft | justify::kWrap}) {
    title->setJustification(justification);
    const wxImage huge = draw();
    EXPECT_LE(painter.lastTextLaidOut(), visibleCharacterBound(TextBox{200, 24, 1})) << justification;
    EXPECT_FALSE(brightBox(huge).empty()) << justification;
  }
  // What shows of it is what showed of its start.
  title->setJustification(justify::kLeft);
  const wxImage huge = draw();
  const Rect box = brightBox(shortTitle);
  for (int y = box.y; y < box.bottom(); ++y) {
    for (int x = box.x; x < box.right(); ++x) ASSERT_EQ(at(huge, x, y).r, at(shortTitle, x, y).r) << x << "," << y;
  }
}

TEST_F(SkinPainterTest, TheArrowFaceDrawsSortArrowsForTheDigitsTheClientWrites) {
  Object* root = bind(parseSkin(R"skn(<skin><form name="F" size="40,40" color="#ffffff">
      <static name="a" rect="0,0,40,40" text="5" font="arrows" font-size="40"/>
    </form></skin>)skn"),
                      Size{40, 40});
  ASSERT_TRUE(root);
  auto rowWidth = [](const wxImage& image, int y) {
    int n = 0;
    for (int x = 0; x < image.GetWidth(); ++x) n += image.GetRed(x, y) > 128;
    return n;
  };
  wxImage up = draw();
  EXPECT_LT(rowWidth(up, 14), rowWidth(up, 26));  // narrow at the top: pointing up
  root->findDescendant("a")->setText("6");
  wxImage down = draw();
  EXPECT_GT(rowWidth(down, 14), rowWidth(down, 26));
  EXPECT_EQ(rowWidth(down, 5), 0);  // a glyph, not the digit's outline
}

TEST_F(SkinPainterTest, DrawsPicturesAndOnlyShownObjects) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skinpainter-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  wxImage red(4, 4);
  red.SetRGB(wxRect(0, 0, 4, 4), 255, 0, 0);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  ASSERT_TRUE(red.SaveFile((dir / "red.png").string(), wxBITMAP_TYPE_PNG));

  auto parsed = SkinFile::parse(R"skn(<skin><form name="F" size="100,40">
      <static name="centred" rect="0,0,20,20" fill="#0000ff" image="red.png" image-mode="center"/>
      <static name="stretched" rect="20,0,20,20" image="red.png"/>
      <static name="hidden" rect="40,0,20,20" fill="#ffffff" visible="no"/>
      <static name="Glow" rect="60,0,20,20" fill="#ffffff" highlight="yes"/>
    </form></skin>)skn",
                                "fixture.skn", dir.string());
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const SkinFile>>(parsed));
  ASSERT_TRUE(bind(std::get<std::shared_ptr<const SkinFile>>(parsed), Size{100, 40}));

  wxImage image = draw();
  EXPECT_RGB_NEAR(at(image, 10, 10), 255, 0, 0);  // natural size, in the middle
  EXPECT_RGB_NEAR(at(image, 1, 1), 0, 0, 255);
  EXPECT_RGB_NEAR(at(image, 21, 1), 255, 0, 0);  // stretched over the whole object
  EXPECT_RGB_NEAR(at(image, 50, 10), 0, 0, 0);
  EXPECT_RGB_NEAR(at(image, 70, 10), 0, 0, 0);
  engine.setHighlight(kWindow, "Glow");
  EXPECT_RGB_NEAR(at(draw(), 70, 10), 255, 255, 255);
  engine.setHighlight(kWindow, "DropsOff");
  EXPECT_RGB_NEAR(at(draw(), 70, 10), 0, 0, 0);
  std::filesystem::remove_all(dir);
}

TEST_F(SkinPainterTest, DrawsTheThumbWhereTheScrollStatePutsIt) {
  Object* root = bind(parseSkin(R"skn(<skin><form name="F" size="16,100">
      <scrollbar name="v" rect="0,0,16,100" anchor="all" arrow-size="16" fill="#000000">
        <part name="track" fill="#202020"/>
        <part name="thumb" fill="#ffffff"/>
        <part name="up" fill="#ff0000"/>
        <part name="down" fill="#00ff00"/>
      </scrollbar>
    </form></skin>)skn"),
                      Size{16, 100});
  ASSERT_TRUE(root);
  Object* bar = root->findDescendant("v");
  bar->setScrollState(ScrollState{0, 100, 50, 0});
  wxImage top = draw();
  EXPECT_RGB_NEAR(at(top, 8, 4), 255, 0, 0);
  EXPECT_RGB_NEAR(at(top, 8, 96), 0, 255, 0);
  EXPECT_RGB_NEAR(at(top, 8, 20), 255, 255, 255);  // thumb at the top of the track
  EXPECT_RGB_NEAR(at(top, 8, 80), 0x20, 0x20, 0x20);

  bar->setScrollState(ScrollState{0, 100, 50, 50});
  wxImage bottom = draw();
  EXPECT_RGB_NEAR(at(bottom, 8, 20), 0x20, 0x20, 0x20);
  EXPECT_RGB_NEAR(at(bottom, 8, 80), 255, 255, 255);
}

}  // namespace
}  // namespace kestrane::skin
