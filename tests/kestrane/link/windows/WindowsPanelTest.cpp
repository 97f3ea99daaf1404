// The windows panel: its rows of check boxes and what they do to the windows.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "tests/kestrane/link/windows/WindowsFixture.h"

namespace kestrane::test {
namespace {

// The groups are made before the panel is first asked for, because its default settings place it
// in the left one. The rows refer to windows that the tests own; those are locals of the test
// body, so they go before the fixture is torn down.
class WindowsPanelTest : public WindowsFixture {
 protected:
  WindowsPanelTest() {
    makeGroups();
    panel = WindowsPanel::instance();
  }

  // The window gets its placement and is made visible before its row is added, so the row's shown
  // box starts ticked. The caller must keep the result: a window that is destroyed takes its row
  // with it.
  std::unique_ptr<TestWindow> listed(const std::string& name, std::uint32_t flags = kFloating | kWindowResident) {
    auto w = std::make_unique<TestWindow>(flags, name, 300, 100);
    w->loadPlacement(nullptr);
    w->setVisible(true);
    panel->addRow(w.get());
    return w;
  }
  // Finds the row by the window's address. A miss fails the test but still returns an empty static
  // row, so the caller has something valid to refer to. Tests look a row up again after others
  // were added or removed.
  const WindowsPanel::Row& rowOf(const ContentWindow* w) {
    for (const auto& row : panel->rows()) {
      if (row.window == w) return row;
    }
    ADD_FAILURE() << "no row";
    static WindowsPanel::Row none;
    return none;
  }
  // The id must belong to a control that exists, as the pointer is dereferenced unchecked. A test
  // that expects a control to be gone asks the fake directly.
  FakeFrameWindows::Control& control(int id) { return *windows->control(panel->rowsWindow(), id); }
  void click(int id) { windows->clickCheckBox(panel->rowsWindow(), id); }

  WindowsPanel* panel = nullptr;
};

TEST_F(WindowsPanelTest, ThePanelIsPlacedByItsSettings) {
  auto* frame = dynamic_cast<PanelFrame*>(panel->frame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->group(), left.get()) << "the default settings put it in the left group";
  EXPECT_EQ(panel->getTitle(), "Windows");
  EXPECT_EQ(panel->height(), 227) << "the stored height";
  EXPECT_EQ(WindowsPanel::instance(), panel);
}

TEST_F(WindowsPanelTest, ARowHasTheTitleAndTheThreeBoxesOfItsWindow) {
  auto w = listed("sone");
  const auto& row = rowOf(w.get());
  EXPECT_EQ(control(row.label).text, "Test");
  EXPECT_EQ(control(row.label).rect, (EdgeRect{6, 4, 106, 24}));
  EXPECT_EQ(control(row.shown).rect, (EdgeRect{108, 4, 128, 24}));
  EXPECT_TRUE(control(row.shown).checked);
  EXPECT_FALSE(control(row.logged).enabled) << "its text cannot be logged";
  EXPECT_FALSE(control(row.detached).checked);
  // No heading names the boxes: each tells what it does.
  EXPECT_EQ(control(row.shown).toolTip, "Show this window");
  EXPECT_EQ(control(row.logged).toolTip, "Write this window's text to the log file");
  EXPECT_EQ(control(row.detached).toolTip, "Float this window on the desktop");
  auto second = listed("stwo");
  // The first row starts at 4 and each row is 20 high, so the second starts at 24 and two rows end
  // at 44.
  EXPECT_EQ(control(rowOf(second.get()).label).rect.top, 24);
  EXPECT_EQ(panel->rowsHeight(), 44);
}

TEST_F(WindowsPanelTest, AWindowAddedAgainKeepsItsOneRowWithTheNewTitle) {
  // Switched on before the window is added twice, since the second add is looked for in the debug
  // text.
  clientFlags().debugOutput = true;
  auto w = listed("stwice");
  w->setTitle("Renamed");
  panel->addRow(w.get());
  EXPECT_EQ(panel->rows().size(), 1u);
  EXPECT_EQ(control(rowOf(w.get()).label).text, "Renamed");
  EXPECT_NE(services.debug->text().find("Attempted to add [stwice] to windows panel again"), std::string::npos);
}

TEST_F(WindowsPanelTest, TheShownBoxHidesAndExposesItsWindow) {
  auto w = listed("sshown");
  const auto& row = rowOf(w.get());
  // The window starts visible, so the first click unticks the box and the second ticks it again.
  click(row.shown);
  EXPECT_FALSE(w->isVisibleSetting());
  EXPECT_EQ(hooks->focusBlocked.back(), false) << "the command line gets the focus back";
  click(row.shown);
  EXPECT_TRUE(w->isVisibleSetting());
  EXPECT_TRUE(control(row.shown).checked);
}

TEST_F(WindowsPanelTest, AWindowThatCannotBeHiddenHasItsShownBoxDisabled) {
  auto story = std::make_unique<TestWindow>(kFloating | kWindowResident, "smain");
  // Set before addRow(), which builds the row. The click below is sent all the same: the tick and
  // the window must stay as they were, and no message box may appear.
  story->hideable = false;
  story->loadPlacement(nullptr);
  panel->addRow(story.get());
  const auto& row = rowOf(story.get());
  EXPECT_FALSE(control(row.shown).enabled);
  click(row.shown);
  EXPECT_TRUE(control(row.shown).checked);
  EXPECT_TRUE(story->isVisibleSetting());
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(WindowsPanelTest, TheLoggedBoxStaysUncheckedWhenTheLogCannotStart) {
  auto w = std::make_unique<TestWindow>(kFloating | kWindowResident, "slog");
  w->loggable = true;
  w->loadPlacement(nullptr);
  panel->addRow(w.get());
  const auto& row = rowOf(w.get());
  // logIsOpen stays true throughout, so the box cannot be going by logOpen() alone: the failed
  // startLog() must keep it unticked and the window's logging off.
  hooks->logStarts = false;
  click(row.logged);
  EXPECT_FALSE(control(row.logged).checked);
  EXPECT_FALSE(w->logging);
  hooks->logStarts = true;
  click(row.logged);
  EXPECT_TRUE(control(row.logged).checked);
  EXPECT_TRUE(w->logging);
}

TEST_F(WindowsPanelTest, AWindowLoggedByItsSettingsShowsTickedOnlyWhileTheLogRuns) {
  hooks->logIsOpen = false;
  auto stored = std::make_unique<TestWindow>(kFloating | kWindowResident, "sstored");
  auto other = std::make_unique<TestWindow>(kFloating | kWindowResident, "sother");
  for (TestWindow* w : {stored.get(), other.get()}) {
    w->loggable = true;
    w->loadPlacement(nullptr);
    panel->addRow(w);
  }
  stored->logging = true;  // as its settings say
  // The field was set directly, which tells the panel nothing, so the row has to be refreshed by
  // hand.
  panel->updateRowChecks(stored.get());
  EXPECT_FALSE(control(rowOf(stored.get()).logged).checked) << "nothing is written until the player starts the log";

  // The player starts the log from another row: the stored window writes into it too.
  click(rowOf(other.get()).logged);
  // The click made startLog() open the log. The stored row was not clicked, so its tick shows that
  // starting the log refreshes the other rows as well.
  EXPECT_TRUE(control(rowOf(other.get()).logged).checked);
  EXPECT_TRUE(control(rowOf(stored.get()).logged).checked);
}

TEST_F(WindowsPanelTest, TheDetachedBoxFloatsTheWindowOnTheDesktopAndRemembersWhere) {
  auto w = listed("sfloat");
  click(rowOf(w.get()).detached);
  EXPECT_TRUE(w->isDetached());
  auto* frame = dynamic_cast<FloatFrame*>(w->frame());
  ASSERT_NE(frame, nullptr);
  // Parent 0 means the frame lies on the desktop and not in the main window.
  EXPECT_EQ(windows->parentOf(frame->windowId()), 0u);
  EXPECT_EQ(attribute("stream", "sfloat", "location"), "detach");
  EXPECT_TRUE(control(rowOf(w.get()).detached).checked);
}

TEST_F(WindowsPanelTest, ALabelPressBringsItsWindowFullyForward) {
  auto w = listed("sforward");
  auto* frame = dynamic_cast<FloatFrame*>(w->frame());
  // The frame is 302 wide and reaches to 1252, past the area's edge at 1000. Coming forward must
  // also move it left, until its right edge meets the left edge of the right group.
  windows->setRect(frame->windowId(), {950, 100, 1252, 233});
  panel->onLabelPress(rowOf(w.get()).label);
  EXPECT_EQ(windows->rect(frame->windowId()).right, 1000 - right->width());
}

TEST_F(WindowsPanelTest, TheScrollBarShowsOnlyWhenTheRowsDoNotFit) {
  std::vector<std::unique_ptr<TestWindow>> many;
  // 227 pixels hold the first row's top of 4 and eleven rows of 20.
  for (int i = 0; i < 11; ++i) many.push_back(listed("s" + std::to_string(i)));
  // Eleven rows need 4 + 11 * 20 = 224 pixels and fit into 227; the twelfth makes it 244.
  EXPECT_FALSE(windows->isShown(panel->scrollBar()));
  many.push_back(listed("s11"));
  EXPECT_TRUE(windows->isShown(panel->scrollBar()));
  // With twelve rows only 17 pixels stick out, less than one wheel step of 20. Twenty rows need
  // 404 pixels, which leaves room for a whole step.
  for (int i = 12; i < 20; ++i) many.push_back(listed("s" + std::to_string(i)));
  windows->events(panel->rowsWindow())->onWheel(-120);
  EXPECT_EQ(panel->scrollPosition(), 20);
  EXPECT_EQ(windows->rect(panel->rowsWindow()).top, -20);
}

TEST_F(WindowsPanelTest, AWindowThatGoesTakesItsRowAndTheRowsBelowMoveUp) {
  auto a = listed("sa");
  auto b = listed("sb");
  auto c = listed("sc");
  // The id is copied out, because b's row no longer exists once b is destroyed.
  const int labelOfB = rowOf(b.get()).label;
  b.reset();
  ASSERT_EQ(panel->rows().size(), 2u);
  EXPECT_EQ(windows->control(panel->rowsWindow(), labelOfB), nullptr);
  EXPECT_EQ(control(rowOf(c.get()).label).rect.top, 24);
  EXPECT_EQ(panel->rowsHeight(), 44);
  // The row moved up, and its box must still act on c.
  click(rowOf(c.get()).shown);
  EXPECT_FALSE(c->isVisibleSetting());
}

TEST_F(WindowsPanelTest, RowsPastTwoHundredFiftySixKeepControlsOfTheirOwn) {
  std::vector<std::unique_ptr<TestWindow>> many;
  for (int i = 0; i < 300; ++i) {
    // No placement is loaded here; the test needs only rows and their ids.
    auto w = std::make_unique<TestWindow>(kWindowResident, "s" + std::to_string(i), 100, 50);
    w->setVisible(true);
    panel->addRow(w.get());
    many.push_back(std::move(w));
  }
  std::set<int> ids;
  for (const auto& row : panel->rows()) ids.insert({row.label, row.shown, row.logged, row.detached});
  EXPECT_EQ(ids.size(), 4u * 300);
  // Row 260 is 256 past row 4, so an id cut to eight bits would hide window 4 instead.
  click(rowOf(many[260].get()).shown);
  EXPECT_FALSE(many[260]->isVisibleSetting());
  EXPECT_TRUE(many[4]->isVisibleSetting());
  // An id that belongs to no row is reported in a message box.
  panel->onCheckBox(-5, true);
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_TRUE(boxTexts()[0].starts_with("window not found id=-5"));
}

}  // namespace
}  // namespace kestrane::test
