// A picture in the story, as at the demo world's lighthouse, in the real program under the window
// manager: the row of the picture shows the story's background beside it, where the lines before
// it stood until the picture came, also after the window changed its size and while the picture
// shows grown under the pointer.
#include <thread>

#include "e2e/EndToEnd.h"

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

}  // namespace
}  // namespace kestrane::e2e
