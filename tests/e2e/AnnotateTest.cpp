// The annotate effect in the real program: the server's "annotate" frames a link of its quick bar
// until the player clicks it, a dialog or control that is not there is reported to the server, and
// a key bound to "{annotateWindow}" frames the window under the pointer.
#include <algorithm>
#include <climits>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Annotate : public EndToEnd {
 protected:
  // The box round the shown strips of the effect's frame; none while no strip shows.
  static std::optional<ScreenBox> frameBox(const ReportedWindows& r) {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int strips = 0;
    for (const ReportedWindow& w : r.entries()) {
      if (w.object || w.name != "AnnotateFrame" || !w.shown) continue;
      ++strips;
      left = std::min(left, w.rect.x);
      top = std::min(top, w.rect.y);
      right = std::max(right, w.rect.right());
      bottom = std::max(bottom, w.rect.bottom());
    }
    if (strips != 4) return std::nullopt;
    return ScreenBox{left, top, right - left, bottom - top};
  }
  // Whether the frame lies round the target, no further out than the effect's first step.
  static bool framed(const ReportedWindows& r, const ScreenBox& target) {
    const auto box = frameBox(r);
    if (!box || !box->contains(target)) return false;
    const ScreenBox reach{target.x - 10, target.y - 10, target.width + 20, target.height + 20};
    return reach.contains(*box);
  }
};

TEST_F(Annotate, TheServersAnnotateFramesALinkUntilClickedAndTheKeyFramesTheWindowUnderThePointer) {
  const int port = startServer("annotate.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Annotate Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();
  ASSERT_TRUE(bindMacros({{"ctrl+F11", "{annotateWindow}"}})) << clientErrors();

  // The server's two refusals come back as error reports before the link is framed.
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  type("point\n");
  std::optional<ScreenBox> link;
  const auto shown = reportWhen(
      [&](const ReportedWindows& r) {
        const ReportedWindow* help = r.objectWithText("text", "Help");
        if (help == nullptr) return false;
        link = help->rect;
        return framed(r, help->rect);
      },
      kPatience);
  ASSERT_TRUE(shown.has_value()) << clientErrors();
  ASSERT_TRUE(link.has_value()) << shown->text();
  EXPECT_TRUE(framed(*shown, *link)) << "the link " << toString(*link) << " is not framed\n" << shown->text();
  screenshot("annotated-link");

  // A click into the link ends the effect (and follows the link).
  click(centreX(*link), centreY(*link));
  const auto ended = reportWhen([](const ReportedWindows& r) { return !frameBox(r).has_value(); }, kPatience);
  ASSERT_TRUE(ended.has_value());
  EXPECT_FALSE(frameBox(*ended).has_value()) << ended->text();

  // The pointer rests on the command line: the key frames it.
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  press("ctrl+F11");
  std::optional<ScreenBox> line;
  const auto keyed = reportWhen(
      [&](const ReportedWindows& r) {
        const ReportedWindow* input = r.window("MainInput");
        if (input == nullptr) return false;
        line = input->rect;
        return framed(r, input->rect);
      },
      kPatience);
  ASSERT_TRUE(keyed.has_value() && line.has_value());
  EXPECT_TRUE(framed(*keyed, *line)) << "the command line " << toString(*line) << " is not framed\n" << keyed->text();

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
