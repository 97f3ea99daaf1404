// The picture windows on real windows under Xvfb and a window manager: the zoom of a thumbnail
// that lies in a text area smaller than the picture shows whole on the screen.
#include "kestrane/link/media/wx/WxPictureWindows.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/core/ui/PictureBytes.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

class WxPictureWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!wxAvailable()) GTEST_SKIP() << "no display";
    top = new wxFrame(nullptr, wxID_ANY, "pictures", wxPoint(200, 200), wxSize(500, 400));
    // The text area, far smaller than the picture, inside the window's panel.
    auto* panel = new wxPanel(top);
    textArea = new wxPanel(panel, wxID_ANY, wxPoint(20, 20), wxSize(80, 60));
    textArea->SetBackgroundColour(*wxBLUE);
    ASSERT_TRUE(showAndWait(top));
  }
  void TearDown() override {
    if (top != nullptr) top->Destroy();
    settle([] { return false; }, 100);
  }

  // A picture of one colour, decoded as the program decodes downloads.
  std::shared_ptr<DecodedPicture> picture(int width, int height, const wxColour& colour) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return windows.decodeNow(bytes);
  }
  // Runs the event loop, idle time included (GTK resizes a pop-up then), until done says so, or
  // for at most millis.
  static bool settle(const std::function<bool()>& done, int millis = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    while (std::chrono::steady_clock::now() < end) {
      wxYield();
      wxTheApp->ProcessIdle();
      if (done()) return true;
      wxMilliSleep(5);
    }
    return done();
  }
  static wxColour onScreen(const wxPoint& at) { return colourOnScreen(at); }

  WxPictureWindows windows;
  wxFrame* top = nullptr;
  wxPanel* textArea = nullptr;
};

// The story's pictures pass the same gate as the maps' and the dialogs': a hostile header never
// reaches a decoder (whose assertion would fail this test), a sound picture of each kind decodes.
TEST_F(WxPictureWindowsTest, PicturesWithHostileHeadersAreRefusedBeforeDecoding) {
  for (const std::string& bytes :
       {bmpBytes(-5, -2147483647), bmpBytes(30000, 30000, 8, 1), gifBytes(30000, 30000, {{30000, 30000}}),
        gifBytes(2, 2, {{2, 2}, {0, 3}}), pngHeaderBytes(9000, 1)}) {
    EXPECT_EQ(windows.decodeNow(bytes), nullptr);
  }
  EXPECT_NE(windows.decodeNow(bmpBytes(2, 2)), nullptr);
  EXPECT_NE(windows.decodeNow(gifBytes(2, 2, {{2, 2}})), nullptr);
  EXPECT_NE(picture(3, 2, *wxRED), nullptr);
  // The toolkit's own encoders' headers read as they should (JPEG has segments before its frame).
  for (wxBitmapType type : {wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_PNG}) {
    wxImage image(30, 20);
    image.SetRGB(wxRect(0, 0, 30, 20), 10, 200, 10);
    wxMemoryOutputStream out;
    ASSERT_TRUE(image.SaveFile(out, type));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    const std::shared_ptr<DecodedPicture> decoded = windows.decodeNow(bytes);
    ASSERT_NE(decoded, nullptr) << type;
    EXPECT_EQ(decoded->width(), 30);
    EXPECT_EQ(decoded->height(), 20);
  }
}

// A story's picture decodes on the worker no larger than the largest screen, keeping its
// proportions; one claiming more pixels than the budget has is refused with a debug line, written
// on the UI thread as the refusal comes back.
TEST_F(WxPictureWindowsTest, APictureIsKeptNoLargerThanTheScreenAndOneBeyondTheBudgetIsRefused) {
  ClientTestServices services;
  clientFlags().debugOutput = true;
  wxSize screen(0, 0);
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) screen.IncTo(wxDisplay(i).GetGeometry().GetSize());
  ASSERT_GT(screen.x, 0);
  const int width = screen.x * 2;
  wxImage wide(width, 100);
  wxMemoryOutputStream out;
  ASSERT_TRUE(wide.SaveFile(out, wxBITMAP_TYPE_PNG));
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());

  std::optional<std::shared_ptr<DecodedPicture>> kept;
  std::optional<std::shared_ptr<DecodedPicture>> bomb;
  windows.decode(bytes, [&](std::shared_ptr<DecodedPicture> picture) { kept = std::move(picture); });
  windows.decode(rle8Bomb(), [&](std::shared_ptr<DecodedPicture> picture) { bomb = std::move(picture); });
  ASSERT_TRUE(settle([&] { return kept.has_value() && bomb.has_value(); }, 20000));
  ASSERT_NE(*kept, nullptr);
  EXPECT_EQ((*kept)->width(), screen.x);
  EXPECT_EQ((*kept)->height(), 50);
  EXPECT_EQ(*bomb, nullptr);
  EXPECT_NE(services.debug->text().find("Story picture refused: a BMP picture of 8192 x 8190"), std::string::npos)
      << services.debug->text();
}

// A GIF's transparent pixels show the background the text gives its thumbnail, in the thumbnail
// and in its zoom, never the magenta the decoding made them.
TEST_F(WxPictureWindowsTest, AGifsTransparentPixelsShowTheTextsBackground) {
  // Left half transparent (index 0), right half index 3.
  GifPicture gif;
  gif.width = 40;
  gif.height = 30;
  for (int y = 0; y < gif.height; ++y)
    for (int x = 0; x < gif.width; ++x) gif.indices.push_back(x < gif.width / 2 ? 0 : 3);
  gif.transparent = 0;
  const std::shared_ptr<DecodedPicture> decoded = windows.decodeNow(gifOf(gif));
  ASSERT_NE(decoded, nullptr);
  const wxColour background(10, 20, 200);
  const wxColour opaque(3, 252, 7);
  const WindowId thumb = windows.createThumbnail(idOf(textArea), decoded, nullptr);
  ASSERT_NE(thumb, 0u);
  windows.setBackgroundColor(thumb, 10 | 20 << 8 | 200 << 16);
  const EdgeRect at = windows.screenRect(thumb);
  const auto shows = [](const wxPoint& point, const wxColour& colour) {
    return settle([&] { return onScreen(point) == colour; });
  };
  EXPECT_TRUE(shows({at.left + 5, at.top + 5}, background))
      << "the thumbnail shows " << onScreen({at.left + 5, at.top + 5}).GetAsString().ToStdString();
  EXPECT_TRUE(shows({at.right - 5, at.top + 5}, opaque));

  const EdgeRect zoom{at.left, at.top, at.left + 200, at.top + 150};
  const WindowId popup = windows.createPopup(thumb, zoom, decoded, nullptr);
  ASSERT_NE(popup, 0u);
  EXPECT_TRUE(shows({zoom.left + 20, zoom.bottom - 20}, background))
      << "the zoom shows " << onScreen({zoom.left + 20, zoom.bottom - 20}).GetAsString().ToStdString();
  EXPECT_TRUE(shows({zoom.right - 20, zoom.bottom - 20}, opaque));
  windows.destroyWindow(popup);
}

TEST_F(WxPictureWindowsTest, TheZoomOfAThumbnailInASmallTextAreaShowsWholeOverTheWindows) {
  const WindowId thumb = windows.createThumbnail(idOf(textArea), picture(40, 30, *wxGREEN), nullptr);
  ASSERT_NE(thumb, 0u);
  const EdgeRect thumbOnScreen = windows.screenRect(thumb);
  // The full picture over the thumbnail, far past the text area's edges (down and right, so that
  // it stays on the screen wherever the window manager put the frame).
  const EdgeRect zoom{thumbOnScreen.left, thumbOnScreen.top, thumbOnScreen.left + 300, thumbOnScreen.top + 200};
  const WindowId popup = windows.createPopup(thumb, zoom, picture(300, 200, *wxRED), nullptr);
  ASSERT_NE(popup, 0u);
  wxWindow* shown = windowOf(popup);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->IsTopLevel()) << "a window of its own, which no window of the text clips";
  EXPECT_EQ(windows.rect(popup), zoom);

  // Its pixels show on the screen beyond the text area, up to its far corner.
  const wxRect area = textArea->GetScreenRect();
  const wxPoint beyond(zoom.right - 5, zoom.bottom - 5);
  ASSERT_FALSE(area.Contains(beyond));
  EXPECT_TRUE(settle([&] { return onScreen(beyond) == *wxRED; }))
      << "the screen shows " << onScreen(beyond).GetAsString().ToStdString() << " at the zoom's far corner";

  // It takes the place the zoom asks for.
  const EdgeRect larger{zoom.left - 10, zoom.top - 10, zoom.right + 40, zoom.bottom + 30};
  windows.setRect(popup, larger);
  EXPECT_EQ(windows.rect(popup), larger);

  // The work area of the monitor holds the thumbnail.
  const EdgeRect work = windows.workAreaAt({thumbOnScreen.left, thumbOnScreen.top});
  EXPECT_GT(work.width(), 0);
  EXPECT_LE(work.left, thumbOnScreen.left);
  EXPECT_GE(work.right, thumbOnScreen.right);
  windows.destroyWindow(popup);
}

}  // namespace
}  // namespace kestrane::test
