// The map's window side on wx: pictures decode by their format, an icon's magenta is transparent,
// tiles are resampled band by band from the right part of the picture, and the window fills the
// control's surface as it is resized.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/dialogs/map/wx/WxMapWindows.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/ui/PictureBytes.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"

namespace kestrane {
namespace {

std::string encode(const wxImage& image, wxBitmapType type) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxInitAllImageHandlers();
  wxMemoryOutputStream stream;
  EXPECT_TRUE(image.SaveFile(stream, type));
  std::string bytes(stream.GetSize(), '\0');
  stream.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

// Left half red, right half blue.
wxImage halves(int width, int height) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width / 2, height), 255, 0, 0);
  image.SetRGB(wxRect(width / 2, 0, width - width / 2, height), 0, 0, 255);
  return image;
}

class NoEvents : public MapWindowEvents {
 public:
  WindowCursor onPointer(skin::Point, bool) override { return WindowCursor::Arrow; }
  void onDragTo(skin::Point) override {}
  void onLeftUp() override {}
  void onMiddleDown() override {}
  void onRightUp(skin::Point) override {}
  void onWheel(int) override {}
  std::string tooltipAt(skin::Point) override { return {}; }
  void onFrameFailed() override {}
};

class WxMapWindowsTest : public ::testing::Test {
 protected:
  WxMapWindowsTest() : frame(new wxFrame(nullptr, wxID_ANY, "map", wxPoint(0, 0), wxSize(400, 300))) {
    frame->Show();
    map = windows.createMap(idOf(frame), &events);
  }
  ~WxMapWindowsTest() override { frame->Destroy(); }

  WxMapWindows windows;
  NoEvents events;
  wxFrame* frame;
  WindowId map = 0;
};

TEST_F(WxMapWindowsTest, PicturesDecodeByTheirFormatAndTheWindowFillsItsParent) {
  ASSERT_NE(map, 0u);
  EXPECT_EQ(windowOf(map)->GetName(), "MapWindow");
  EXPECT_EQ(windows.setMapPicture(map, encode(halves(60, 40), wxBITMAP_TYPE_PNG), MapPictureFormat::Png),
            (MapSize{60, 40}));
  EXPECT_EQ(windows.setMapPicture(map, encode(halves(60, 40), wxBITMAP_TYPE_PNG), MapPictureFormat::Jpeg),
            std::nullopt);
  EXPECT_EQ(windows.setMapPicture(map, "not a picture", MapPictureFormat::Gif), std::nullopt);
  frame->SetClientSize(321, 123);
  // The toolkit tells the size when the X server has it.
  for (int i = 0; i < 200 && windowOf(map)->GetSize() != wxSize(321, 123); ++i) {
    wxYield();
    wxMilliSleep(5);
  }
  EXPECT_EQ(windowOf(map)->GetSize(), wxSize(321, 123));
  windows.forgetMap(map);
  EXPECT_NE(windows.panel(map), nullptr);
}

// The program's windows go before its window sides: a map window destroyed with its dialog leaves
// the side, and the side going later touches none of them.
TEST(WxMapWindowsLifetime, AMapWindowDestroyedWithItsParentLeavesTheSide) {
  auto side = std::make_unique<WxMapWindows>();
  NoEvents events;
  auto* parent = new wxFrame(nullptr, wxID_ANY, "map", wxPoint(0, 0), wxSize(200, 100));
  const WindowId map = side->createMap(idOf(parent), &events);
  ASSERT_NE(side->panel(map), nullptr);
  delete parent;
  EXPECT_EQ(side->panel(map), nullptr);
  side.reset();
}

// The palette index of an 8 by 8 icon's pixel: a ring of the palette's first entry (yellow), a
// ring of magenta inside it but for four pixels at its top of the fourth entry (yellow too), and a
// green square in the middle.
int ringIndex(int x, int y) {
  if (y == 1 && x >= 2 && x <= 5) return 3;
  constexpr int kIndices[] = {0, 1, 2, 2};
  return kIndices[std::min({x, y, 7 - x, 7 - y})];
}

// That icon as a BMP of 8 bits a pixel.
std::string palettedIcon() {
  std::string bytes = test::bmpBytes(8, 8, 8, 0, 64);
  const std::size_t palette = 14 + 40;
  const auto colour = [&](int index, unsigned char r, unsigned char g, unsigned char b) {
    bytes[palette + 4 * index] = static_cast<char>(b);
    bytes[palette + 4 * index + 1] = static_cast<char>(g);
    bytes[palette + 4 * index + 2] = static_cast<char>(r);
  };
  colour(0, 230, 230, 0);
  colour(1, 255, 0, 255);
  colour(2, 10, 200, 10);
  colour(3, 230, 230, 0);
  const std::size_t pixels = palette + 4 * 256;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) bytes[pixels + 8 * y + x] = static_cast<char>(ringIndex(x, 7 - y));  // bottom up
  }
  return bytes;
}

// The same icon as a GIF of four colours.
std::string palettedGifIcon() {
  test::GifPicture picture;
  picture.width = 8;
  picture.height = 8;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) picture.indices.push_back(static_cast<std::uint8_t>(ringIndex(x, y)));
  }
  std::string bytes = test::gifOf(picture);
  const unsigned char table[] = {230, 230, 0, 255, 0, 255, 10, 200, 10, 230, 230, 0};
  std::copy(std::begin(table), std::end(table), bytes.begin() + 13);
  return bytes;
}

// The position icon over a blue map: where the icon is magenta, or (for an icon with a palette)
// of the palette's first entry, the map shows through, at the picture's own size and zoomed,
// while the icon's other colours cover it, another entry of the first one's colour too.
TEST_F(WxMapWindowsTest, AnIconsMagentaAndItsPalettesFirstEntryAreTransparent) {
  ASSERT_TRUE(test::showAndWait(frame));
  wxImage sea(200, 200);
  sea.SetRGB(wxRect(0, 0, 200, 200), 0, 0, 255);
  ASSERT_TRUE(windows.setMapPicture(map, encode(sea, wxBITMAP_TYPE_PNG), MapPictureFormat::Png).has_value());
  // An 8 by 8 icon of true colours: a magenta ring two pixels wide round a green square.
  wxImage trueColours(8, 8);
  trueColours.SetRGB(wxRect(0, 0, 8, 8), 255, 0, 255);
  trueColours.SetRGB(wxRect(2, 2, 4, 4), 10, 200, 10);
  const struct {
    const char* what;
    std::string bytes;
    MapPictureFormat format;
    const char* secondRing;  // the colour shown at the middle of the second ring's top
  } icons[] = {{"true colours", encode(trueColours, wxBITMAP_TYPE_BMP), MapPictureFormat::Bmp, "#0000FF"},
               {"a palette", palettedIcon(), MapPictureFormat::Bmp, "#E6E600"},
               {"a GIF", palettedGifIcon(), MapPictureFormat::Gif, "#E6E600"}};
  EXPECT_FALSE(windows.setMapIcon(map, "junk", MapPictureFormat::Bmp));

  const std::string green = "#0AC80A";
  const std::string blue = "#0000FF";
  const struct {
    int zoom;
    MapPoint centre;  // in picture pixels
    int corner;       // the icon's top-left corner in window pixels
    int scale;        // window pixels an icon pixel
  } cases[] = {{100, {100, 100}, 96, 1}, {200, {50, 50}, 92, 2}};
  for (const auto& icon : icons) {
    SCOPED_TRACE(icon.what);
    ASSERT_TRUE(windows.setMapIcon(map, icon.bytes, icon.format));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.zoom);
      MapView view;
      view.zoom = c.zoom;
      view.icon = c.centre;
      windows.setView(map, view);
      wxWindow* window = windowOf(map);
      // A window pixel that shows the icon's pixel (x, y), the one away from the icon's middle
      // when zoomed (it blends with no other ring).
      const auto at = [&](int x, int y) {
        const auto side = [&](int i) { return c.corner + i * c.scale + (i < 4 ? 0 : c.scale - 1); };
        const wxPoint shown(side(x), side(y));
        return test::colourOnScreen(window->ClientToScreen(shown)).GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
      };
      // Until the X server shows the icon, its middle is the map's blue (or, before the window has
      // shown at all, the screen's white): under a loaded machine that takes seconds.
      for (int i = 0; i < 2000 && at(4, 4) != green; ++i) {
        wxYield();
        wxMilliSleep(5);
      }
      EXPECT_EQ(at(4, 4), green);
      EXPECT_EQ(at(3, 3), green);
      // Zoomed, those pixels blend with the transparent ones beside them.
      if (c.scale == 1) {
        for (const wxPoint p : {wxPoint(3, 1), wxPoint(4, 1)})
          EXPECT_EQ(at(p.x, p.y), icon.secondRing) << "at the icon's " << p.x << "," << p.y;
      }
      // The outer ring and the one inside it.
      for (const wxPoint p : {wxPoint(0, 0), wxPoint(7, 0), wxPoint(0, 7), wxPoint(7, 7), wxPoint(1, 1), wxPoint(6, 1),
                              wxPoint(1, 6), wxPoint(6, 6)})
        EXPECT_EQ(at(p.x, p.y), blue) << "at the icon's " << p.x << "," << p.y;
    }
  }
}

// Hostile headers from the portal are refused before a decoder sees them: the toolkit's decoders
// meet such sizes with an assertion, which fails this test.
TEST_F(WxMapWindowsTest, PicturesAndIconsWithHostileHeadersAreRefusedBeforeDecoding) {
  const wxImage shown = halves(60, 40);
  ASSERT_EQ(windows.setMapPicture(map, encode(shown, wxBITMAP_TYPE_PNG), MapPictureFormat::Png), (MapSize{60, 40}));
  const struct {
    const char* what;
    std::string bytes;
    MapPictureFormat format;
  } cases[] = {
      {"bmp -5 x -2147483647", test::bmpBytes(-5, -2147483647), MapPictureFormat::Bmp},
      {"bmp RLE8 30000 x 30000", test::bmpBytes(30000, 30000, 8, 1), MapPictureFormat::Bmp},
      {"gif 30000 x 30000", test::gifBytes(30000, 30000, {{30000, 30000}}), MapPictureFormat::Gif},
      {"gif with an empty frame", test::gifBytes(2, 2, {{0, 0}}), MapPictureFormat::Gif},
      {"png claiming 20000 a side", test::pngHeaderBytes(20000, 2), MapPictureFormat::Png},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(windows.setMapPicture(map, c.bytes, c.format), std::nullopt);
    EXPECT_FALSE(windows.setMapIcon(map, c.bytes, c.format));
  }
  // A small picture of such a kind still shows.
  EXPECT_EQ(windows.setMapPicture(map, encode(shown, wxBITMAP_TYPE_BMP), MapPictureFormat::Bmp), (MapSize{60, 40}));
  EXPECT_EQ(windows.setMapPicture(map, test::gifBytes(2, 2, {{2, 2}}), MapPictureFormat::Gif), (MapSize{2, 2}));
}

// Maps showing the same picture share one decoded copy, and all maps together hold at most their
// budget of pixels: a picture beyond it is refused with a debug line until a map lets go of one.
TEST(WxMapWindowsBudget, OnePictureIsSharedAndTheMapsHoldNoMoreThanTheirBudget) {
  test::ClientTestServices services;
  clientFlags().debugOutput = true;
  const auto budget = std::make_shared<WxPictureBudget>(5000);
  WxMapWindows side(budget);
  NoEvents events;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "maps", wxPoint(0, 0), wxSize(200, 100));
  const WindowId a = side.createMap(idOf(frame), &events);
  const WindowId b = side.createMap(idOf(frame), &events);
  const WindowId c = side.createMap(idOf(frame), &events);
  const std::string big = encode(halves(60, 40), wxBITMAP_TYPE_PNG);  // 2400 pixels
  const std::string icon = encode(halves(10, 10), wxBITMAP_TYPE_BMP);

  EXPECT_EQ(side.setMapPicture(a, big, MapPictureFormat::Png), (MapSize{60, 40}));
  EXPECT_EQ(side.setMapPicture(b, big, MapPictureFormat::Png), (MapSize{60, 40}));
  EXPECT_TRUE(side.setMapIcon(a, icon, MapPictureFormat::Bmp));
  EXPECT_TRUE(side.setMapIcon(b, icon, MapPictureFormat::Bmp));
  EXPECT_EQ(budget->pixelsHeld(), 2500) << "each picture once";
  EXPECT_EQ(side.setMapPicture(c, big, MapPictureFormat::Png), (MapSize{60, 40})) << "a shared one costs nothing";

  // Another picture: 2400 + 100 + 2000 fit, a further 1600 do not.
  EXPECT_EQ(side.setMapPicture(b, encode(halves(50, 40), wxBITMAP_TYPE_PNG), MapPictureFormat::Png), (MapSize{50, 40}));
  EXPECT_EQ(budget->pixelsHeld(), 4500);
  const std::string more = encode(halves(40, 40), wxBITMAP_TYPE_PNG);
  EXPECT_EQ(side.setMapPicture(c, more, MapPictureFormat::Png), std::nullopt);
  EXPECT_NE(services.debug->text().find("Map picture refused: a PNG picture of 40 x 40 has 1600 pixels, above 500 "
                                        "(pictures hold 4500 of their budget of 5000 pixels)"),
            std::string::npos)
      << services.debug->text();

  // Once no map shows the first picture, its pixels are free again.
  delete windowOf(a);
  EXPECT_EQ(budget->pixelsHeld(), 4500) << "the third map still shows it";
  delete windowOf(c);
  EXPECT_EQ(budget->pixelsHeld(), 2100);
  const WindowId d = side.createMap(idOf(frame), &events);
  EXPECT_EQ(side.setMapPicture(d, more, MapPictureFormat::Png), (MapSize{40, 40}));
  EXPECT_EQ(budget->pixelsHeld(), 3700);
  // A picture that only its map shows makes room for the one replacing it: 3700 - 1600 + 2800.
  EXPECT_EQ(side.setMapPicture(d, encode(halves(70, 40), wxBITMAP_TYPE_PNG), MapPictureFormat::Png), (MapSize{70, 40}));
  EXPECT_EQ(budget->pixelsHeld(), 4900);
  frame->Destroy();
}

TEST_F(WxMapWindowsTest, ABandIsResampledFromItsTilesPartOfThePicture) {
  const wxImage picture = halves(600, 600);
  // Zoom 200: each tile is 100 x 100 of the picture, 200 x 200 on the map.
  const std::optional<TilePlan> left = planTile({600, 600}, 200, {1200, 1200}, 0, 0);
  const std::optional<TilePlan> right = planTile({600, 600}, 200, {1200, 1200}, 5, 5);
  ASSERT_TRUE(left && right);
  ASSERT_EQ(left->target, (MapSize{200, 200}));
  const wxImage a = WxMapWindows::resampleBand(picture, *left, 0);
  EXPECT_EQ(a.GetWidth(), 200);
  EXPECT_EQ(a.GetHeight(), std::min(200, left->bandRows));
  EXPECT_EQ(a.GetRed(0, 0), 255);
  EXPECT_EQ(a.GetBlue(199, 0), 0);
  const wxImage b = WxMapWindows::resampleBand(picture, *right, right->bands() - 1);
  EXPECT_EQ(b.GetBlue(0, b.GetHeight() - 1), 255);
  EXPECT_EQ(b.GetRed(b.GetWidth() - 1, 0), 0);
  // A source reaching past the picture's edge reads only the picture.
  TilePlan beyond = *right;
  beyond.source = {590, 590, 700, 700};
  const wxImage c = WxMapWindows::resampleBand(picture, beyond, 0);
  EXPECT_EQ(c.GetBlue(c.GetWidth() - 1, 0), 255);
}

}  // namespace
}  // namespace kestrane
