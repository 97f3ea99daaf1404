// The list over a skin object with the skin's scroll bar: lines, selection, scrolling by the bar,
// the wheel and the keys, on the macros dialog's form of the default skin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/dialogs/skinned/SkinList.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/skin/Object.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

class Activations : public SkinList::Listener {
 public:
  void onLineActivated(int line) override { lines.push_back(line); }
  std::vector<int> lines;
};

class SkinListTest : public PopupFixture {
 protected:
  SkinListTest() {
    EXPECT_TRUE(popup.open("Macros", "Macros", true, nullptr));
    // The pop-up must be open before the list is built over one of its objects. 160 is the tab
    // stop for the text after each line's tab.
    list = std::make_unique<SkinList>(popup, "MacroList", "MacrosVScrollBar", 160, &activations);
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) lines.push_back("key" + std::to_string(100 + i) + "\taction");
    list->setLines(lines);
  }
  ~SkinListTest() override {
    // The list was built on the pop-up and its window lies over the form, so it goes before the
    // pop-up closes.
    list.reset();
    popup.close();
  }
  skin::ScrollState bar() const { return popup.form()->object()->findDescendant("MacrosVScrollBar")->scrollState(); }
  const ListView& shown() { return popups->find(list->window())->view; }

  SkinnedPopup popup;
  Activations activations;
  std::unique_ptr<SkinList> list;
};

TEST_F(SkinListTest, TheListLiesOverItsObjectAndTheBarFollowsItsLines) {
  const EdgeRect area = popup.rectOf("MacroList");
  EXPECT_EQ(popups->find(list->window())->rect, area);
  EXPECT_FALSE(popup.form()->findChild("MacroList", false)->visible());
  // A line is 20 high and a cut-off one does not count: an area 170 high has a page of 8.
  const int page = area.height() / 20;
  EXPECT_EQ(list->pageLines(), page);
  // The range ends at the last line's index, 39, not at the count of 40.
  EXPECT_EQ(bar(), (skin::ScrollState{0, 39, page, 0}));
  EXPECT_EQ(shown().lines.size(), 40u);
  EXPECT_EQ(shown().tabStop, 160);
}

TEST_F(SkinListTest, TheBarTheWheelAndTheKeysScrollWithinTheLines) {
  // A press on the bar's lower arrow, through the skin engine.
  const skin::Rect r = popup.form()->object()->findDescendant("MacrosVScrollBar")->windowRect();
  skinHost->engine().mouseDown(popup.window(), 1, {r.x + r.width / 2, r.y + r.height - 8});
  skinHost->engine().mouseUp(popup.window(), 1, {r.x + r.width / 2, r.y + r.height - 8});
  EXPECT_EQ(list->topLine(), 1);
  SkinElement* scrollBar = popup.form()->findChild("MacrosVScrollBar", false);
  struct Step {
    skin::ScrollCode code;
    int position;
    int top;
  } steps[] = {
      {skin::ScrollCode::LineUp, 0, 0},
      {skin::ScrollCode::LineUp, 0, 0},
      {skin::ScrollCode::LineDown, 0, 1},
      {skin::ScrollCode::PageDown, 0, 1 + list->pageLines()},
      {skin::ScrollCode::ThumbTrack, 500, 40 - list->pageLines()},
      {skin::ScrollCode::PageUp, 0, 40 - 2 * list->pageLines()},
      {skin::ScrollCode::ThumbPosition, 3, 3},
  };
  // Each step starts from the top the one before left. With a page of 10 the tops would run 0, 0,
  // 1, 11, 30, 20, 3: the second LineUp stays at the first line, and the thumb at 500 stops at 40
  // - 10, where the last page is still full.
  for (const Step& step : steps) {
    list->onScroll(scrollBar, step.code, step.position);
    EXPECT_EQ(list->topLine(), step.top);
    EXPECT_EQ(bar().position, step.top);
    EXPECT_EQ(shown().top, step.top);
  }
  // From top 3 a single notch reaches 0, so it covers at least three lines.
  popups->find(list->window())->events->onListWheel(list->window(), 1);
  EXPECT_EQ(list->topLine(), 0);
  popups->find(list->window())->events->onListKey(list->window(), ListKey::End);
  // End selects the last line but scrolls only until it is the lowest one shown, so the top is 40
  // less a page, not 39.
  EXPECT_EQ(list->selection(), 39);
  EXPECT_EQ(list->topLine(), 40 - list->pageLines());
  popups->find(list->window())->events->onListKey(list->window(), ListKey::Home);
  EXPECT_EQ(list->selection(), 0);
  EXPECT_EQ(list->topLine(), 0);
}

TEST_F(SkinListTest, ClicksSelectADoubleClickActivatesAndRemovalKeepsTheRest) {
  list->scrollTo(5);
  popups->clickRow(list->window(), 2);
  EXPECT_EQ(list->selection(), 7);
  EXPECT_EQ(shown().selected, 7);
  popups->clickRow(list->window(), 3, true);
  EXPECT_EQ(activations.lines, std::vector<int>{8});
  // Below the last line: the selection goes.
  list->setLines({"a\t1", "b\t2"});
  popups->clickRow(list->window(), 1);
  popups->clickRow(list->window(), 9);
  EXPECT_EQ(list->selection(), -1);
  // The capital letter finds "b", so the match ignores case.
  list->selectFirstStartingWith("B");
  EXPECT_EQ(list->selectedLine(), std::optional<std::string>("b\t2"));
  list->removeSelected();
  EXPECT_EQ(list->lines(), std::vector<std::string>{"a\t1"});
  // The remaining line does not inherit the selection, and with one line left the bar's range is 0
  // to 0.
  EXPECT_EQ(list->selection(), -1);
  EXPECT_EQ(bar(), (skin::ScrollState{0, 0, list->pageLines(), 0}));
}

}  // namespace
}  // namespace kestrane::test
