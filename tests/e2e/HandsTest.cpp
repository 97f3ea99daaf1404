// The hands in the real program under the window manager, as a player meets them: the item held
// in the left hand is dragged onto the right hand, and the server hears of it.
#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Hands : public EndToEnd {
 protected:
  // Whether the splash has gone and the skin object shows the text.
  static bool shows(const ReportedWindows& r, const std::string& object, const std::string& text) {
    const ReportedWindow* splash = r.window("Splash");
    const ReportedWindow* o = r.object(object);
    return (splash == nullptr || !splash->shown) && o != nullptr && o->shown && o->text == text;
  }
  // The report once the object shows that text, or none.
  std::optional<ReportedWindows> showing(const std::string& object, const std::string& text) {
    auto r = reportWhen([&](const ReportedWindows& now) { return shows(now, object, text); }, kPatience);
    if (r && !shows(*r, object, text)) return std::nullopt;
    return r;
  }
};

TEST_F(Hands, TheItemInTheLeftHandDraggedOntoTheRightHandIsSentAsItsDrag) {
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
}

}  // namespace
}  // namespace kestrane::e2e
