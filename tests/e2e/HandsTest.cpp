// The hands in the real program under the window manager, as a player meets them: the item held
// in the left hand is dragged onto the right hand, and the server hears of it, and the program
// then ends in order; a clicked item reads well while its menu is asked for, and a long one takes
// two lines, the second ending in "…" where the rest is left out.
#include <algorithm>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Hands : public EndToEnd {
 protected:
  // Whether the splash has gone and the skin object shows the text.
  static bool shows(const ReportedWindows& r, const std::string& object, const std::string& text) {
    const ReportedWindow* o = r.object(object);
    return splashGone(r) && o != nullptr && o->shown && o->text == text;
  }
  // The report once the object shows that text, or none.
  std::optional<ReportedWindows> showing(const std::string& object, const std::string& text) {
    auto r = reportWhen([&](const ReportedWindows& now) { return shows(now, object, text); }, kPatience);
    if (r && !shows(*r, object, text)) return std::nullopt;
    return r;
  }
};

// The default skin's colours of a selected link (its text on its background).
constexpr unsigned long kSelectedText = 0x0f1a1b;
constexpr unsigned long kSelectedBackground = 0x74c6c6;

TEST_F(Hands, AClickedItemReadsWellWhileSelectedAndALongItemTakesTwoLinesEndingInAnEllipsis) {
  const int port = startServer("hands-look.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Hands Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(showing("RightHandText", "dagger").has_value()) << clientErrors();
  const auto r = steadyReport("MainInput");
  ASSERT_TRUE(r.has_value()) << clientErrors();
  const ReportedWindow* left = r->object("LeftHandText");
  const ReportedWindow* right = r->object("RightHandText");
  ASSERT_TRUE(left != nullptr && right != nullptr) << r->text();

  // The long item: broken at a blank, its first words on the upper line, more on the lower one,
  // which ends in "…" for the words left out.
  EXPECT_EQ(left->text.rfind("brass lantern", 0), 0u) << left->text;
  EXPECT_EQ(std::count(left->text.begin(), left->text.end(), '\n'), 1) << left->text;
  const std::string ellipsis = "\u2026";
  EXPECT_TRUE(left->text.size() > ellipsis.size() &&
              left->text.compare(left->text.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0)
      << left->text;
  const ScreenBox upper{left->rect.x, left->rect.y, left->rect.width, left->rect.height / 2};
  const ScreenBox lower{left->rect.x, left->rect.y + left->rect.height / 2, left->rect.width,
                        left->rect.height - left->rect.height / 2};
  EXPECT_TRUE(colorSoon(upper, kSkinLinkText, 24)) << "no text on the upper line";
  EXPECT_TRUE(colorSoon(lower, kSkinLinkText, 24)) << "no text on the lower line";

  // The dagger clicked: its menu is asked for and it shows selected, dark text on the light
  // background of a selected link.
  const ScreenBox dagger = right->rect;
  EXPECT_FALSE(x.showsColor(dagger, kSelectedBackground, 3));
  click(centreX(dagger), centreY(dagger));
  EXPECT_TRUE(colorSoon(dagger, kSelectedBackground, 3)) << "the selected item is not on its background";
  EXPECT_TRUE(x.showsColor(dagger, kSelectedText, 24)) << "the selected item's text does not show";
  screenshot("hands-selected");

  // The server has no menu for it: the item is a plain link again.
  const ReportedWindow* line = r->window("MainInput");
  ASSERT_NE(line, nullptr);
  click(line->rect.x + 20, centreY(line->rect));
  type("done\n");
  EXPECT_TRUE(colorSoon(dagger, kSelectedBackground, 3, false)) << "the item stays selected after the menu went";
  EXPECT_TRUE(x.showsColor(dagger, kSkinLinkText, 24));
  screenshot("hands-let-go");

  type("quit\n");
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

// After a drag, the program ends in order however the desktop ends it: the window closed, or the
// signal to end.
class HandsDragged : public Hands, public ::testing::WithParamInterface<bool> {};

TEST_P(HandsDragged, TheItemInTheLeftHandDraggedOntoTheRightHandIsSentAsItsDragAndTheProgramEndsInOrder) {
  const int port = startServer("hands.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Hands Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(showing("LeftHandText", "brass lantern").has_value()) << clientErrors();
  // The hands' places once the main window has stopped growing to the desktop.
  const auto r = steadyReport("MainInput");
  ASSERT_TRUE(r.has_value()) << clientErrors();
  const ReportedWindow* left = r->object("LeftHandText");
  const ReportedWindow* right = r->object("RightHandText");
  ASSERT_TRUE(left != nullptr && right != nullptr) << r->text();

  player.drag(centreX(left->rect), centreY(left->rect), centreX(right->rect), centreY(right->rect));
  const auto moved = showing("RightHandText", "brass lantern");
  screenshot("hands-dragged");
  ASSERT_TRUE(moved.has_value()) << "the server did not hear the drag\n" << serverErrors() << clientErrors();
  EXPECT_EQ(moved->object("LeftHandText")->text, "Empty");

  const ReportedWindow* line = moved->window("MainInput");
  ASSERT_NE(line, nullptr);
  click(line->rect.x + 20, centreY(line->rect));
  type("quit\n");
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  // The test's end checks that the program ended in order (the drag's window went with the main
  // window once, and was destroyed again at the end); closed by the player, it ends as well.
  if (GetParam()) {
    const auto main = x.findWindow("Hands Ready");
    ASSERT_TRUE(main.has_value()) << clientErrors();
    x.requestClose(*main);
    EXPECT_TRUE(client->waitForExit(kPatience).has_value()) << "the program did not end when its window closed";
  }
}

INSTANTIATE_TEST_SUITE_P(Ended, HandsDragged, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "ByClosingTheWindow" : "BySignal";
});

}  // namespace
}  // namespace kestrane::e2e
