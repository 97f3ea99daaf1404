// A window the player takes out of the main window onto the desktop is a window of the desktop's
// own: the window manager sizes it with its own hands (Alt and the right button dragged, as in
// openbox), and the program lays the window out at the size it is given; its own Maximize button
// maximizes and restores it at every click, and shows the state the window is in, however the
// window came to it; closed, it hands the keyboard back to the main window.
#include <string>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

constexpr const char* kTitle = "Far Shore";

class DetachedWindow : public EndToEnd {
 protected:
  static const ReportedWindow* frameOf(const ReportedWindows& r) { return r.window("FloatWin", kTitle); }

  // The dialog's frame once it stands on the desktop, in a top-level window of its own.
  static bool onDesktop(const ReportedWindows& r) {
    const ReportedWindow* frame = frameOf(r);
    const ReportedWindow* main = r.window("MainInput");
    return frame != nullptr && frame->shown && main != nullptr && r.topLevelOf(*frame) != r.topLevelOf(*main);
  }

  // Asks for the dialog once the main window has settled (it opens where the pointer is, in view)
  // and takes it out onto the desktop with its window menu's last entry; `shell` is then the
  // desktop's window that holds it.
  void detach() {
    const int port = startServer("detached.scn");
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)});
    ASSERT_TRUE(x.waitForWindow("Detached Ready", kPatience).has_value()) << serverErrors() << clientErrors();
    ASSERT_TRUE(clickCommandLine()) << clientErrors();
    type("far\n");
    const auto before = steadyReport(frameOf);
    ASSERT_TRUE(before.has_value()) << clientErrors();
    const ReportedWindow* menuButton = before->object("SysMenu", frameOf(*before));
    ASSERT_NE(menuButton, nullptr) << before->text();
    // A click that comes before the window takes input is lost.
    bool menu = false;
    for (int attempt = 0; attempt < 5 && !menu; ++attempt) {
      click(centreX(menuButton->rect), centreY(menuButton->rect));
      menu = menuOpen();
    }
    ASSERT_TRUE(menu) << "no window menu comes up\n" << windowsNow();
    press("Up");
    press("Return");
    ASSERT_TRUE(reportWhen(onDesktop, kPatience).has_value()) << windowsNow();
    const auto found = x.waitForWindow(kTitle, kPatience);
    ASSERT_TRUE(found.has_value()) << "no window of the desktop is titled " << kTitle;
    shell = *found;
    ASSERT_TRUE(steadyReport(frameOf).has_value());
  }

  // What is wrong with the frame's layout at the size the desktop gives its window; empty when
  // the frame fills it and the dialog's label spans the frame's inside.
  static std::string layoutFaults(const ReportedWindows& r, const ScreenBox& given) {
    const ReportedWindow* frame = frameOf(r);
    if (frame == nullptr || !frame->shown) return "the frame is not shown";
    const ReportedWindow* inside = r.object("NewClient", frame);
    const ReportedWindow* dialog = nullptr;
    const ReportedWindow* label = nullptr;
    for (const ReportedWindow& w : r.entries()) {
      if (w.object || !r.within(w, *frame)) continue;
      if (w.name == "DynamicDialogPanel") dialog = &w;
      if (w.name == "Label") label = &w;
    }
    if (inside == nullptr || dialog == nullptr || label == nullptr)
      return "the frame's inside, dialog or label is missing";
    std::string faults;
    if (frame->rect != given)
      faults += "the frame stands at " + toString(frame->rect) + ", its window at " + toString(given) + "; ";
    if (dialog->rect != inside->rect)
      faults +=
          "the dialog (" + toString(dialog->rect) + ") does not fill the inside (" + toString(inside->rect) + "); ";
    if (label->rect.width != dialog->rect.width)
      faults += "the label (" + toString(label->rect) + ") does not span the dialog (" + toString(dialog->rect) + "); ";
    return faults;
  }

  unsigned long shell = 0;
};

TEST_F(DetachedWindow, TheWindowManagerSizesItAndTheProgramLaysItOutAtThatSize) {
  ASSERT_NO_FATAL_FAILURE(detach());
  const ScreenBox away = x.box(shell);
  screenshot("detached-away");

  // The window manager's drag: Alt and the right button, from the lower right part of the window
  // outwards, grows it by what the pointer moved.
  const int fromX = away.x + away.width * 3 / 4;
  const int fromY = away.y + away.height * 3 / 4;
  player.dragWith("alt", 3, fromX, fromY, fromX + 160, fromY + 90);
  const auto grown = [&] {
    const ScreenBox now = x.box(shell);
    return now.width >= away.width + 120 && now.height >= away.height + 60;
  };
  reportWhen([&](const ReportedWindows&) { return grown(); });
  const ScreenBox given = x.box(shell);
  ASSERT_TRUE(grown()) << "the window manager did not size the detached window: it stayed " << toString(given)
                       << " from " << toString(away);
  std::string faults = "no window report";
  reportWhen([&](const ReportedWindows& r) { return (faults = layoutFaults(r, given)).empty(); });
  screenshot("detached-resized");
  EXPECT_EQ(faults, "") << windowsNow();

  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

// The desktop maximizes a window a moment after it is asked to: the button shows what was asked at
// once, and what the desktop did once it has done it, whoever asked (the window manager too).
TEST_F(DetachedWindow, ItsMaximizeButtonAnswersEveryClickAndShowsTheWindowsState) {
  ASSERT_NO_FATAL_FAILURE(detach());
  const ScreenBox normal = x.box(shell);
  const ScreenBox work = x.workArea();
  const auto maximizeButton = [](const ReportedWindows& r) { return r.object("Maximize", frameOf(r)); };
  // What is wrong with the window's state and the button's look; empty when both are maximized,
  // or both restored to the window's place.
  const auto stateFaults = [&](const ReportedWindows& r, bool maximized) {
    const ReportedWindow* button = maximizeButton(r);
    const ScreenBox now = x.box(shell);
    std::string faults;
    if (button == nullptr || !button->checked || *button->checked != maximized)
      faults += std::string("the button does not show the window ") + (maximized ? "maximized" : "restored") + "; ";
    if (x.maximized(shell) != maximized || now != (maximized ? work : normal))
      faults += "the window stands at " + toString(now) + (x.maximized(shell) ? ", maximized" : "") + "; ";
    return faults;
  };
  const auto settlesAs = [&](bool maximized, const std::string& step) {
    std::string faults = "no window report";
    reportWhen([&](const ReportedWindows& r) { return (faults = stateFaults(r, maximized)).empty(); }, kPatience);
    screenshot("detached-" + step);
    return faults;
  };
  // Four clicks, each once the one before has shown: maximized, restored, maximized, restored.
  for (int i = 0; i < 4; ++i) {
    const auto r = report();
    ASSERT_TRUE(r.has_value()) << clientErrors();
    const ReportedWindow* button = maximizeButton(*r);
    ASSERT_NE(button, nullptr) << r->text();
    click(centreX(button->rect), centreY(button->rect));
    const bool maximized = i % 2 == 0;
    EXPECT_EQ(settlesAs(maximized, "click-" + std::to_string(i + 1)), "") << "after click " << i + 1;
  }

  // The window manager maximizes it (as from its own menu): the button shows it, and its first
  // click restores the window.
  x.requestMaximize(shell, true);
  EXPECT_EQ(settlesAs(true, "maximized-by-the-desktop"), "");
  const auto r = report();
  ASSERT_TRUE(r.has_value()) << clientErrors();
  const ReportedWindow* button = maximizeButton(*r);
  ASSERT_NE(button, nullptr) << r->text();
  click(centreX(button->rect), centreY(button->rect));
  EXPECT_EQ(settlesAs(false, "restored-after-the-desktop"), "");

  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

// Closed while it has the keyboard, it hands the keyboard to the main window before it goes: the
// window manager, held still (as a loaded machine may hold it), would give it on only later, and
// the keys typed at once reach the command line all the same.
TEST_F(DetachedWindow, ClosedWithTheKeyboardItHandsTheKeysToTheCommandLine) {
  ASSERT_NO_FATAL_FAILURE(detach());
  // Its field takes the keyboard.
  const auto before = report();
  ASSERT_TRUE(before.has_value()) << clientErrors();
  const ReportedWindow* field = nullptr;
  for (const ReportedWindow& w : before->entries())
    if (!w.object && w.className == "wxTextCtrl" && before->within(w, *frameOf(*before))) field = &w;
  ASSERT_NE(field, nullptr) << before->text() << clientErrors();
  click(centreX(field->rect), centreY(field->rect));
  const auto r = reportWhen([&](const ReportedWindows& now) {
    const ReportedWindow* focus = now.focus();
    return focus != nullptr && focus->className == "wxTextCtrl" && x.activeWindow() == shell;
  });
  ASSERT_TRUE(r.has_value() && x.activeWindow() == shell)
      << "the detached window never had the keyboard" << windowsNow();
  {
    // Closed from the desktop's own close (a click there would wait on the held manager's grab).
    const ChildProcess::Held held(desktop.manager());
    x.requestClose(shell);
    const auto isClosed = [&](const ReportedWindows& now) {
      const ReportedWindow* frame = frameOf(now);
      return frame == nullptr || !frame->shown;
    };
    const auto closed = reportWhen(isClosed);
    ASSERT_TRUE(closed && isClosed(*closed)) << "the detached window stays open after its close";
    type("held\n");
  }
  EXPECT_TRUE(x.waitForWindow("Held Keys Came", kPatience).has_value()) << windowsNow();

  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
