// A picture in the story, as at the demo world's lighthouse, in the real program under the window
// manager: the row of the picture shows the story's background beside it, where the lines before
// it stood until the picture came, also after the window changed its size and while the picture
// shows grown under the pointer; the background shows through a picture's transparent pixels; no
// line lies under a picture, whatever order the pictures came in; and a picture's window and its
// pixels go with its paragraph, cleared or trimmed.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/EndToEnd.h"
#include "support/kestrane/core/ui/PictureBytes.h"

namespace kestrane::e2e {
namespace {

class StoryPicture : public EndToEnd {
 protected:
  // The story's text area and the picture in it, once the picture has kept its place for a few
  // reports; none when it does not come.
  std::optional<std::pair<ScreenBox, ScreenBox>> pictureSettled() {
    const auto r = steadyReport([](const ReportedWindows& now) { return thumbnail(now); });
    if (!r) return std::nullopt;
    const ReportedWindow* picture = thumbnail(*r);
    const ReportedWindow* text = picture != nullptr ? r->windowById(picture->parent) : nullptr;
    if (text == nullptr) return std::nullopt;
    return std::make_pair(text->rect, picture->rect);
  }

  static const ReportedWindow* thumbnail(const ReportedWindows& r) {
    for (const ReportedWindow& w : r.entries())
      if (!w.object && w.shown && w.type.find("ThumbnailWindow") != std::string::npos) return &w;
    return nullptr;
  }
  // Every thumbnail window there is, shown or not.
  static std::vector<const ReportedWindow*> thumbnails(const ReportedWindows& r) {
    std::vector<const ReportedWindow*> found;
    for (const ReportedWindow& w : r.entries())
      if (!w.object && w.type.find("ThumbnailWindow") != std::string::npos) found.push_back(&w);
    return found;
  }
  // Nothing is left of the story's pictures: no window, no pixels held.
  static bool noPictureLeft(const ReportedWindows& r) { return thumbnails(r).empty() && r.picturePixels() == 0; }
  static std::string picturesIn(const ReportedWindows& r) {
    return std::to_string(thumbnails(r).size()) + " thumbnail windows, " +
           (r.picturePixels() ? std::to_string(*r.picturePixels()) : std::string("no count of")) + " pixels held";
  }

  struct Served {
    const char* name;
    int width, height;
  };
  // The portal with the story's pictures (pnx/DEMO-art/NAME_t.jpg), each of one colour; its
  // address.
  std::string servePictures(const std::vector<Served>& pictures) {
    const std::string art = folder() + "/portal/pnx/DEMO-art";
    std::filesystem::create_directories(art);
    int shade = 0;
    for (const Served& picture : pictures) {
      shade = (shade + 70) % 256;
      std::ofstream(art + "/" + picture.name + "_t.jpg", std::ios::binary)
          << test::bmpOfColour(picture.width, picture.height, 200, static_cast<std::uint8_t>(shade), 60);
    }
    return startPortal(folder() + "/portal");
  }
  // The player types a command into the command line.
  bool command(const std::string& text) {
    if (!clickCommandLine()) return false;
    type(text);
    press("Return");
    return true;
  }

  // What is wrong beside the picture: the row from its top to its bottom, from its right (or from
  // `from`, where something stands over the row up to there) to the text area's right, clipped to
  // the text area, must show one colour, the story's background (the picture's own empty line at
  // its top is painted with it).
  std::string besideThePicture(const ScreenBox& text, const ScreenBox& picture, int from = 0) {
    const int left = std::max(picture.right(), from) + 1;
    const int top = std::max(picture.y, text.y);
    const ScreenBox row{left, top, text.right() - left - 1, std::min(picture.bottom(), text.bottom()) - top};
    if (row.width <= 0 || row.height <= 0)
      return "no row beside the picture " + toString(picture) + " in the text " + toString(text);
    // Given a moment: a paint is gathered into the next frame.
    const auto end = std::chrono::steady_clock::now() + kSettle;
    while (!x.soleColor(row) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
    if (x.soleColor(row)) return "";
    return "the row beside the picture (" + toString(row) + ") shows more than the background";
  }
};

TEST_F(StoryPicture, TheRowBesideAPictureShowsTheStorysBackground) {
  const std::string portalAddress = startDemoPortal();
  const int port = startServer("story-picture.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  const auto main = x.waitForWindow("Picture Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();

  auto shown = pictureSettled();
  ASSERT_TRUE(shown.has_value()) << "the picture never showed in the story\n" << portalLog() << clientErrors();
  screenshot("story-picture");
  EXPECT_EQ(besideThePicture(shown->first, shown->second), "");

  // The window restored from maximized to a smaller size: the story is laid out anew.
  const ScreenBox work = x.workArea();
  x.requestMaximize(*main, false);
  reportWhen([&](const ReportedWindows&) { return !x.maximized(*main); });
  x.requestMoveResize(*main, {work.x + 60, work.y + 40, work.width * 3 / 4, work.height * 3 / 4});
  reportWhen([&](const ReportedWindows&) { return x.box(*main).width < work.width * 4 / 5; });
  shown = pictureSettled();
  ASSERT_TRUE(shown.has_value()) << clientErrors();
  screenshot("story-picture-resized");
  EXPECT_EQ(besideThePicture(shown->first, shown->second), "") << "after the window's size changed";

  // The pointer resting on the picture grows it up and to the right over the text; beside it, the
  // row stays.
  player.moveTo(centreX(shown->second), centreY(shown->second));
  player.moveTo(centreX(shown->second) + 2, centreY(shown->second) + 2);
  const auto zoom = [](const ReportedWindows& now) -> const ReportedWindow* {
    for (const ReportedWindow& w : now.entries())
      if (!w.object && w.shown && w.type.find("ZoomWindow") != std::string::npos) return &w;
    return nullptr;
  };
  // Once it has grown to its size.
  const auto grown = steadyReport(zoom, kSettle);
  ASSERT_TRUE(grown.has_value() && zoom(*grown) != nullptr) << "the picture did not grow under the pointer";
  screenshot("story-picture-grown");
  if (zoom(*grown)->rect.right() < shown->first.right() - 4) {
    EXPECT_EQ(besideThePicture(shown->first, shown->second, zoom(*grown)->rect.right()), "")
        << "while the picture shows grown";
  }

  expectEndedInOrder();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

// A picture with transparent pixels (a GIF's transparent colour, its left half) shows the story's
// background through them, as beside it.
TEST_F(StoryPicture, TheStorysBackgroundShowsThroughAPicturesTransparentPixels) {
  test::GifPicture ring;
  ring.width = 96;
  ring.height = 60;
  for (int y = 0; y < ring.height; ++y)
    for (int x = 0; x < ring.width; ++x) ring.indices.push_back(x < ring.width / 2 ? 0 : 3);
  ring.transparent = 0;
  const std::string art = folder() + "/portal/pnx/DEMO-art";
  std::filesystem::create_directories(art);
  std::ofstream(art + "/lighthouse_t.jpg", std::ios::binary) << test::gifOf(ring);
  const std::string portalAddress = startPortal(folder() + "/portal");
  const int port = startServer("story-picture.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  ASSERT_TRUE(x.waitForWindow("Picture Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();
  const auto shown = pictureSettled();
  ASSERT_TRUE(shown.has_value()) << "the picture never showed in the story\n" << portalLog() << clientErrors();
  ASSERT_EQ(besideThePicture(shown->first, shown->second), "");
  const ScreenBox& picture = shown->second;
  const ScreenBox beside{picture.right() + 1, picture.y, 20, picture.height};
  const ScreenBox transparent{picture.x, picture.y, picture.width / 2, picture.height};
  const auto background = x.soleColor(beside);
  ASSERT_TRUE(background.has_value());
  // Given a moment: a paint is gathered into the next frame.
  const auto end = std::chrono::steady_clock::now() + kSettle;
  while (x.soleColor(transparent) != background && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(100ms);
  EXPECT_EQ(x.soleColor(transparent), background) << "the transparent half of " << toString(picture);
  screenshot("story-picture-transparent");

  expectEndedInOrder();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

// Three pictures, then the story cleared by the server; the same again, then trimmed by the lines
// that came after them: neither a picture's window nor its pixels stay behind.
TEST_F(StoryPicture, AClearAndATrimLeaveNeitherAPicturesWindowNorItsPixels) {
  const std::string portalAddress = servePictures({{"m0", 400, 300}, {"m1", 400, 300}, {"m2", 400, 300}});
  // More lines than the scroll-back keeps (2,000 by default).
  std::string lines;
  for (int i = 1; i <= 2100; ++i) lines += "send The tide table, line " + std::to_string(i) + ".\n";
  const int port = startServer("story-pictures-go.scn", {{"LINES", lines}});
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  ASSERT_TRUE(x.waitForWindow("Pictures Shown", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();
  const auto threeShown = [](const ReportedWindows& r) {
    return thumbnails(r).size() == 3 && r.picturePixels().value_or(0) > 0;
  };

  auto now = reportWhen(threeShown, kPatience);
  ASSERT_TRUE(now && threeShown(*now)) << (now ? picturesIn(*now) : "no report") << portalLog() << clientErrors();
  screenshot("story-pictures-shown");
  ASSERT_TRUE(command("clear"));
  ASSERT_TRUE(x.waitForWindow("Story Cleared", kPatience).has_value()) << serverErrors() << clientErrors();
  now = reportWhen(noPictureLeft);
  ASSERT_TRUE(now.has_value()) << clientErrors();
  EXPECT_TRUE(noPictureLeft(*now)) << "after the clear: " << picturesIn(*now);
  screenshot("story-pictures-cleared");

  ASSERT_TRUE(command("again"));
  now = reportWhen(threeShown, kPatience);
  ASSERT_TRUE(now && threeShown(*now)) << (now ? picturesIn(*now) : "no report") << clientErrors();
  ASSERT_TRUE(command("trim"));
  ASSERT_TRUE(x.waitForWindow("Story Trimmed", kPatience).has_value()) << serverErrors() << clientErrors();
  now = reportWhen(noPictureLeft);
  ASSERT_TRUE(now.has_value()) << clientErrors();
  EXPECT_TRUE(noPictureLeft(*now)) << "after the trim: " << picturesIn(*now);
  screenshot("story-pictures-trimmed");

  expectEndedInOrder();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

// A picture to download comes after the lines that follow it, and after a later paragraph's
// picture that showed at once; two pictures share a paragraph: each stands beside no line but its
// own paragraph's (none here), the lines after it below it, and no picture over another.
TEST_F(StoryPicture, NoLineLiesUnderAPictureWhateverOrderThePicturesCameIn) {
  const std::string portalAddress =
      servePictures({{"first", 120, 60}, {"late", 48, 40}, {"pair1", 64, 40}, {"pair2", 120, 60}});
  const int port = startServer("story-pictures-late.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", portalAddress}});
  ASSERT_TRUE(x.waitForWindow("First Picture", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();
  ASSERT_TRUE(pictureSettled().has_value()) << "the first picture never showed" << portalLog() << clientErrors();
  ASSERT_TRUE(command("more"));
  ASSERT_TRUE(x.waitForWindow("Pictures Late", kPatience).has_value()) << serverErrors() << clientErrors();

  // All five, once the lowest keeps its place (each that comes moves what follows it).
  const auto settled = steadyReport([](const ReportedWindows& r) -> const ReportedWindow* {
    const std::vector<const ReportedWindow*> all = thumbnails(r);
    if (all.size() != 5) return nullptr;
    return *std::max_element(all.begin(), all.end(), [](auto* a, auto* b) { return a->rect.y < b->rect.y; });
  });
  ASSERT_TRUE(settled.has_value()) << portalLog() << clientErrors();
  screenshot("story-pictures-late");
  const std::vector<const ReportedWindow*> all = thumbnails(*settled);
  for (const ReportedWindow* picture : all) {
    const ReportedWindow* text = settled->windowById(picture->parent);
    ASSERT_NE(text, nullptr);
    if (picture->rect.bottom() <= text->rect.y || picture->rect.y >= text->rect.bottom()) continue;
    EXPECT_EQ(besideThePicture(text->rect, picture->rect), "") << toString(picture->rect);
    for (const ReportedWindow* other : all) {
      const bool apart = other == picture || other->rect.bottom() <= picture->rect.y ||
                         other->rect.y >= picture->rect.bottom() || other->rect.right() <= picture->rect.x ||
                         other->rect.x >= picture->rect.right();
      EXPECT_TRUE(apart) << toString(other->rect) << " lies over " << toString(picture->rect);
    }
  }

  expectEndedInOrder();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
