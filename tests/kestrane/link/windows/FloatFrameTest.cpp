// Floating frames: their size and place, maximizing, the story window over all others, auto-hide,
// and scripted drags with what they leave in the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/link/windows/WindowCommands.h"
#include "tests/kestrane/link/windows/WindowsFixture.h"

namespace kestrane::test {
namespace {

class FloatFrameTest : public WindowsFixture {
 protected:
  // A window floating at (x, y) of the float area with 400 by 100 content pixels.
  std::unique_ptr<TestWindow> floating(const std::string& name, int x, int y, std::uint32_t flags = kFloating) {
    auto w = std::make_unique<TestWindow>(flags, name, 400, 100);
    TeskDomNode* node = entry("stream", name);
    node->setAttribute("x", std::to_string(x));
    node->setAttribute("y", std::to_string(y));
    node->setAttribute("width", "400");
    node->setAttribute("height", "100");
    w->loadPlacement(nullptr);
    return w;
  }
  static FloatFrame& frameOf(ContentWindow& w) { return *dynamic_cast<FloatFrame*>(w.frame()); }
  FrameWindowEvents& eventsOf(ContentWindow& w) { return *windows->events(frameOf(w).windowId()); }
  // The frame's rectangle in the float area.
  EdgeRect placed(ContentWindow& w) { return windows->rect(frameOf(w).windowId()); }
  // Screen point of a point of the float area.
  static skin::Point screen(int x, int y) { return {x, y + 40}; }
};

TEST_F(FloatFrameTest, AFrameIsItsContentPlusTheSkinsBorderAndTheContentSitsInNewClient) {
  auto w = floating("sframe", 100, 120);
  FloatFrame& frame = frameOf(*w);
  EXPECT_EQ(placed(*w), (EdgeRect{100, 120, 502, 253}));
  EXPECT_EQ(frame.extraWidth(), 2);
  EXPECT_EQ(frame.extraHeight(), 33);
  EXPECT_EQ(w->resizes.back(), (std::pair<int, int>{400, 100}));
  EXPECT_TRUE(windows->isShown(frame.windowId()));
  EXPECT_EQ(windows->window(frame.windowId()).title, "Test");
  EXPECT_TRUE(windows->window(frame.windowId()).sizingBorder);
  EXPECT_EQ(attribute("stream", "sframe", "frame"), "float");
  EXPECT_EQ(frame.getRect(), (EdgeRect{100, 160, 502, 293}));
}

// Made unplaced too, as a frame floated out of a panel is: it is placed later.
TEST_F(FloatFrameTest, TheButtonsOfWhatAWindowCannotDoAreUnavailableAndSaySo) {
  for (const bool can : {true, false}) {
    auto w = std::make_unique<TestWindow>(can ? kFloating : (kFloating & ~kWindowResizable) | kWindowNoAutoHide,
                                          can ? "scan" : "scannot", 400, 100);
    w->hideable = can;
    FloatFrame::create(*w, false, 10, 10, 400, 100);
    const skin::Object* form = frameOf(*w).getSkinForm()->object();
    const skin::Object* close = form->findDescendant("Close");
    const skin::Object* pin = form->findDescendant("AutoHide");
    const skin::Object* maximize = form->findDescendant("Maximize");
    ASSERT_TRUE(close != nullptr && pin != nullptr && maximize != nullptr);
    EXPECT_EQ(close->usable(), can);
    EXPECT_EQ(close->toolTip(), can ? "Close" : "This window stays open");
    EXPECT_EQ(pin->usable(), can);
    EXPECT_EQ(pin->toolTip(), can ? "Hide automatically" : "This window does not hide itself");
    EXPECT_EQ(maximize->usable(), can);
    EXPECT_EQ(maximize->toolTip(), can ? "Maximize" : "This window keeps its size");
  }
}

// The main window passes through sizes it never shows while the desktop places it: a frame made
// then is smaller than its skin's form, and its content still gets what the form leaves it.
TEST_F(FloatFrameTest, AFrameMadeSmallerThanItsFormGivesItsContentWhatTheFormLeavesIt) {
  auto w = std::make_unique<TestWindow>(kFloating, "ssmall", 0, 0);
  FloatFrame::create(*w, true, 0, 0, 0, 0);
  FloatFrame& frame = frameOf(*w);
  EXPECT_EQ(frame.extraWidth(), 2);
  EXPECT_EQ(frame.extraHeight(), 33);
  eventsOf(*w).onSized(400, 300);
  EXPECT_EQ(w->resizes.back(), (std::pair<int, int>{398, 267}));
}

TEST_F(FloatFrameTest, AContentWidthOfZeroLeavesOnePixel) {
  auto w = std::make_unique<TestWindow>(kFloating, "snarrow", 0, 50);
  FloatFrame::create(*w, false, 10, 10, 0, 50);
  EXPECT_EQ(w->resizes.back(), (std::pair<int, int>{1, 50}));
}

TEST_F(FloatFrameTest, NewFramesStayInsideTheAreaAndClearOfOpenGroups) {
  makeGroups();
  auto w = std::make_unique<TestWindow>(kFloating, "sfit", 400, 100);
  FloatFrame::create(*w, false, 5, 550, 400, 100);
  const EdgeRect at = placed(*w);
  EXPECT_EQ(at.left, left->width());
  EXPECT_EQ(at.bottom, 600);
  auto far = std::make_unique<TestWindow>(kFloating, "sfar", 400, 100);
  FloatFrame::create(*far, false, 900, 10, 400, 100);
  EXPECT_EQ(placed(*far).right, 1000 - right->width());
}

TEST_F(FloatFrameTest, AFrameMadeWhileTheAreaHasNoRoomKeepsItsStoredPlaceForWhenItHas) {
  makeGroups();
  // The main window passes through a size of a few pixels while the desktop decorates it.
  FloatFrame::setAreaSize(2, 0);
  auto w = std::make_unique<TestWindow>(kFloating, "sroom", 400, 100);
  TeskDomNode* node = entry("stream", "sroom");
  node->setAttribute("x", "540");
  node->setAttribute("y", "auto");
  node->setAttribute("width", "auto");
  node->setAttribute("height", "100");
  w->loadPlacement(nullptr);
  EXPECT_EQ(attribute("stream", "sroom", "x"), "540");
  FloatFrame::setAreaSize(1000, 600);
  EXPECT_EQ(attribute("stream", "sroom", "x"), "540");
  EXPECT_EQ(attribute("stream", "sroom", "width"), "auto");
  EXPECT_EQ(placed(*w), (EdgeRect{540, 0, 1000 - right->width(), 133}));
}

TEST_F(FloatFrameTest, AFrameFlushRightFollowsTheAreaWhenTheMainWindowGrows) {
  auto w = floating("sright", 598, 100);
  EXPECT_EQ(attribute("stream", "sright", "width"), "auto");
  FloatFrame::setAreaSize(1200, 600);
  EXPECT_EQ(placed(*w), (EdgeRect{598, 100, 1200, 233}));
  EXPECT_EQ(w->resizes.back(), (std::pair<int, int>{600, 100}));
}

TEST_F(FloatFrameTest, MaximizingFillsTheAreaAndKeepsTheStoredPlaceForLater) {
  auto w = floating("smax", 100, 120);
  FloatFrame& frame = frameOf(*w);
  eventsOf(*w).onCaptionDoubleClick();
  EXPECT_TRUE(frame.isMaximized());
  EXPECT_EQ(attribute("stream", "smax", "maximized"), "t");
  EXPECT_EQ(placed(*w), (EdgeRect{0, 0, 1000, 600}));
  EXPECT_EQ(frame.sizingEdges(), 0u) << "no sizing cursor";
  EdgeRect sized{10, 60, 500, 300};
  eventsOf(*w).onSizing(kSizeRight, sized);
  EXPECT_EQ(sized, (EdgeRect{0, 40, 1000, 640})) << "sized anyway, it keeps the float area";

  frame.setMaximized(false);
  EXPECT_EQ(placed(*w), (EdgeRect{100, 120, 502, 253}));
  EXPECT_EQ(entry("stream", "smax")->queryAttribute("maximized"), std::nullopt);
}

// The desktop maximizes a detached window later than asked, or of its own accord: the Maximize
// button shows what was asked until then and what the desktop did from then on, so each click
// asks for the other state.
TEST_F(FloatFrameTest, ADetachedFramesMaximizeButtonFollowsTheDesktopWhoeverAsked) {
  windows->maximizeLater = true;
  auto w = std::make_unique<TestWindow>(kFloating, "saway", 400, 100);
  entry("stream", "saway")->setAttribute("location", "detach");
  w->loadPlacement(nullptr);
  FloatFrame& frame = frameOf(*w);
  const WindowId shell = frame.windowId();
  SkinElement* button = frame.getSkinForm()->findChild("Maximize", false);
  ASSERT_NE(button, nullptr);
  const auto stored = [&] {
    const TeskDomNode* child = entry("stream", "saway")->findChild("detach");
    return child != nullptr && child->getAttribute("maximized") == "t";
  };
  for (const bool on : {true, false, true, false}) {
    skinHost->engine().click(*button->object());
    EXPECT_EQ(button->isChecked(), on) << "asked for, not yet done";
    EXPECT_EQ(windows->window(shell).maximizeAsked, on);
    windows->desktopMaximizes(shell, on);
    EXPECT_EQ(button->isChecked(), on);
    EXPECT_EQ(frame.isMaximized(), on);
    EXPECT_EQ(stored(), on);
  }

  // The window manager's own maximize: the button and the settings follow it, and placing the
  // frames again (the main window resized) neither restores nor sizes the window.
  const EdgeRect before = windows->screenRect(shell);
  windows->desktopMaximizes(shell, true);
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(stored());
  FloatFrame::setAreaSize(900, 500);
  EXPECT_NE(windows->window(shell).maximizeAsked, false);
  EXPECT_EQ(windows->screenRect(shell), before);
  skinHost->engine().click(*button->object());
  EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(windows->window(shell).maximizeAsked, false) << "the first click restores it";
  windows->desktopMaximizes(shell, false);
  EXPECT_FALSE(stored());
}

TEST_F(FloatFrameTest, DoubleClickingTheCaptionOfAFixedSizeWindowChangesNothing) {
  auto w = floating("sfixed", 100, 120, kWindowSave | kWindowDockable);
  takeRecords();
  eventsOf(*w).onCaptionDoubleClick();
  EXPECT_FALSE(frameOf(*w).isMaximized());
  EXPECT_EQ(placed(*w), (EdgeRect{100, 120, 502, 253}));
  EXPECT_EQ(takeRecords(), "");
}

TEST_F(FloatFrameTest, TheStoryWindowMaximizedHidesTheOthersUntilRestored) {
  auto story = floating("smain", 100, 100);
  auto other = floating("sother", 300, 300);
  FloatFrame::setStoryMaximized(true);
  EXPECT_TRUE(FloatFrame::storyMaximized());
  EXPECT_FALSE(windows->isShown(frameOf(*other).windowId()));
  EXPECT_EQ(placed(*story), (EdgeRect{0, 0, 1000, 600}));
  EXPECT_TRUE(frameOf(*story).isMaximized());
  EXPECT_EQ(hooks->storyScrolls, 1);
  EXPECT_EQ(ContentWindow::activeWindow(), story.get());

  FloatFrame::setStoryMaximized(true);
  EXPECT_EQ(hooks->storyScrolls, 1) << "the second time changes nothing";

  FloatFrame::setStoryMaximized(false);
  EXPECT_TRUE(windows->isShown(frameOf(*other).windowId()));
  EXPECT_EQ(placed(*story), (EdgeRect{100, 100, 502, 233}));
}

TEST_F(FloatFrameTest, ADetachedWindowsPlaceGoesToTheFrameBelowUntilItComesBackAndIsNeverStored) {
  auto room = floating("sroom", 0, 0);
  auto story = floating("sstory", 0, 133);
  const EdgeRect roomPlace = placed(*room);
  const EdgeRect storyPlace = placed(*story);
  ASSERT_EQ(storyPlace, (EdgeRect{0, 133, 402, 266}));

  room->setDetached(true);
  EXPECT_EQ(placed(*story), (EdgeRect{0, 0, 402, 266}));
  EXPECT_EQ(story->resizes.back(), (std::pair<int, int>{400, 233}));
  // The main window's layout keeps the place lent; the story's own place stays in its settings.
  FloatFrame::setAreaSize(1200, 700);
  EXPECT_EQ(placed(*story), (EdgeRect{0, 0, 402, 266}));
  EXPECT_EQ(attribute("stream", "sstory", "y"), "133");
  EXPECT_EQ(attribute("stream", "sstory", "height"), "100");

  room->setDetached(false);
  EXPECT_EQ(placed(*room), roomPlace);
  EXPECT_EQ(placed(*story), storyPlace);
  EXPECT_EQ(story->resizes.back(), (std::pair<int, int>{400, 100}));

  // A window that ends while on the desktop takes its place back with it.
  room->setDetached(true);
  ASSERT_EQ(placed(*story), (EdgeRect{0, 0, 402, 266}));
  room.reset();
  EXPECT_EQ(placed(*story), storyPlace);
}

TEST_F(FloatFrameTest, AWindowSpanningItsRowStartsRightOfAWindowShownAtItsLeftEdgeAndNeverStoresIt) {
  auto room = std::make_unique<TestWindow>(kFloating, "sroom", 400, 100);
  TeskDomNode* node = entry("stream", "sroom");
  for (const char* name : {"x", "y", "width"}) node->setAttribute(name, "auto");
  node->setAttribute("height", "100");
  room->loadPlacement(nullptr);
  const EdgeRect spanning = placed(*room);
  ASSERT_EQ(spanning, (EdgeRect{0, 0, 1000, 133}));

  // A map in its built-in place, the top left corner.
  auto map = floating("smap", 0, 0);
  ASSERT_EQ(placed(*map), (EdgeRect{0, 0, 402, 133}));
  EXPECT_EQ(placed(*room), (EdgeRect{402, 0, 1000, 133}));
  EXPECT_EQ(room->resizes.back(), (std::pair<int, int>{596, 100}));
  // The main window's layout keeps it beside the map; its own place stays in its settings.
  FloatFrame::setAreaSize(1200, 600);
  EXPECT_EQ(placed(*room), (EdgeRect{402, 0, 1200, 133}));
  EXPECT_EQ(attribute("stream", "sroom", "x"), "auto");
  EXPECT_EQ(attribute("stream", "sroom", "width"), "auto");

  map->setVisible(false);
  EXPECT_EQ(placed(*room), (EdgeRect{0, 0, 1200, 133}));
  map->setVisible(true);
  EXPECT_EQ(placed(*room), (EdgeRect{402, 0, 1200, 133}));
  map.reset();
  EXPECT_EQ(placed(*room), (EdgeRect{0, 0, 1200, 133}));
}

TEST_F(FloatFrameTest, AFrameMadeOrGoneCostsTheSameHoweverManyFramesFloatAndAllGoingCostOnePass) {
  // Each frame made or gone asked about every frame left: a server's thousands of dialogs took
  // half a minute to open, and as long to end.
  auto room = std::make_unique<TestWindow>(kFloating, "sroom", 400, 100);
  TeskDomNode* node = entry("stream", "sroom");
  for (const char* name : {"x", "y", "width"}) node->setAttribute(name, "auto");
  room->loadPlacement(nullptr);
  std::vector<std::unique_ptr<TestWindow>> many;
  const auto questionsForOneMore = [&] {
    windows->rectQuestions = 0;
    auto one = floating("sone", 300, 300);
    one.reset();
    return windows->rectQuestions;
  };
  for (int i = 0; i < 5; ++i) many.push_back(floating("sfew" + std::to_string(i), 20 + i, 200 + i));
  const int few = questionsForOneMore();
  for (int i = 0; i < 60; ++i) many.push_back(floating("smany" + std::to_string(i), 40 + i, 220 + i));
  EXPECT_EQ(questionsForOneMore(), few);
  // One at the row's start still moves the spanning frame, and gives its start back as it goes.
  auto map = floating("smap", 0, 0);
  EXPECT_EQ(placed(*room).left, 402);
  map.reset();
  EXPECT_EQ(placed(*room).left, 0);

  // With a window away on the desktop, every frame going at once (the end) costs one pass.
  many.front()->setDetached(true);
  windows->rectQuestions = 0;
  FloatFrame::deleteAll();
  EXPECT_TRUE(FloatFrame::frames().empty());
  EXPECT_LT(windows->rectQuestions, 4 * static_cast<int>(many.size()));
}

TEST_F(FloatFrameTest, ExposeMovesAFrameBackIntoViewAndFlashesIt) {
  auto w = floating("sexpose", 100, 100);
  const WindowId id = frameOf(*w).windowId();
  windows->setRect(id, {990, 100, 1392, 233});
  w->expose(10);
  EXPECT_EQ(placed(*w).left, 1000 - 402 / 10);
  EXPECT_EQ(windows->window(id).flashes, 1);
}

TEST_F(FloatFrameTest, AutoHideCollapsesAnUnattendedFrameAndOpensItWhenTheCursorRests) {
  auto w = floating("shide", 100, 100);
  FloatFrame& frame = frameOf(*w);
  windows->cursor = screen(700, 500);  // outside the frame
  frame.getSkinForm()->findChild("AutoHide", false)->setChecked(true);

  services.clock->advance(FloatFrame::kAutoHidePeriod);
  EXPECT_TRUE(frame.autoHide());
  EXPECT_EQ(attribute("stream", "shide", "autohide"), "t");
  EXPECT_EQ(frame.hoverCount(), 29);
  // The counter runs down from 30, then five steps take the frame to its caption.
  services.clock->advance(FloatFrame::kAutoHidePeriod * 29);
  EXPECT_TRUE(frame.isExpanded());
  services.clock->advance(FloatFrame::kAutoHidePeriod);
  EXPECT_FALSE(frame.isExpanded());
  services.clock->advance(FloatFrame::kAutoHidePeriod * 10);
  EXPECT_EQ(frame.currentHeight(), 32);
  EXPECT_EQ(placed(*w).height(), 32);
  EXPECT_EQ(frame.fullHeight(), 133);
  const std::size_t timers = services.clock->runningTimers();

  // The cursor comes back and rests: after 20 ticks the frame opens again.
  windows->cursor = screen(150, 110);
  windows->moveCursor(windows->cursor, frame.windowId());
  EXPECT_EQ(services.clock->runningTimers(), timers + 1) << "the frame's timer stopped once collapsed";
  services.clock->advance(FloatFrame::kAutoHidePeriod * 18);
  EXPECT_FALSE(frame.isExpanded());
  services.clock->advance(FloatFrame::kAutoHidePeriod);
  EXPECT_TRUE(frame.isExpanded());
  services.clock->advance(FloatFrame::kAutoHidePeriod * 5);
  EXPECT_EQ(frame.currentHeight(), 133);
  EXPECT_EQ(frame.getRect().height(), 133);

  // Open under the pointer it rests; the button wakes it.
  EXPECT_FALSE(frame.autoHideAwake());
  skinHost->engine().click(*frame.getSkinForm()->findChild("AutoHide", false)->object());
  services.clock->advance(FloatFrame::kAutoHidePeriod);
  EXPECT_EQ(entry("stream", "shide")->queryAttribute("autohide"), std::nullopt);
}

TEST_F(FloatFrameTest, AnAutoHideTickAsksAboutThePointerOnceAndFramesWithNothingToDoAreNotTicked) {
  const std::size_t timers = services.clock->runningTimers();
  std::vector<std::unique_ptr<TestWindow>> many;
  for (int i = 0; i < 40; ++i) many.push_back(floating("smany" + std::to_string(i), 10 + i, 10 + i));
  windows->cursor = screen(990, 590);  // over none of them
  services.clock->advance(FloatFrame::kAutoHidePeriod);
  // Open, auto-hide off: nothing to do, nothing asked, no timer.
  windows->pointerQuestions = 0;
  services.clock->advance(FloatFrame::kAutoHidePeriod * 10);
  EXPECT_EQ(windows->pointerQuestions, 0);
  EXPECT_EQ(services.clock->runningTimers(), timers);
  for (const auto& w : many) EXPECT_FALSE(frameOf(*w).autoHideAwake());

  // Auto-hide on for every frame (the button, and the menu): one question a tick for all of them.
  for (std::size_t i = 0; i < many.size(); ++i) {
    FloatFrame& frame = frameOf(*many[i]);
    if (i % 2 == 0) {
      skinHost->engine().click(*frame.getSkinForm()->findChild("AutoHide", false)->object());
    } else {
      frame.onMenuCommand(kMenuAutoHide);
    }
    ASSERT_TRUE(frame.getSkinForm()->findChild("AutoHide", false)->isChecked()) << i;
  }
  services.clock->advance(FloatFrame::kAutoHidePeriod * 3);
  EXPECT_EQ(windows->pointerQuestions, 3);
  EXPECT_EQ(services.clock->runningTimers(), timers + 1);
  for (const auto& w : many) EXPECT_TRUE(frameOf(*w).autoHide());

  // Collapsed, they rest again; the pointer resting on one wakes that one alone, and it opens.
  services.clock->advance(FloatFrame::kAutoHidePeriod * 40);
  for (const auto& w : many) {
    EXPECT_FALSE(frameOf(*w).isExpanded());
    EXPECT_FALSE(frameOf(*w).autoHideAwake());
  }
  EXPECT_EQ(services.clock->runningTimers(), timers);
  FloatFrame& last = frameOf(*many.back());
  windows->cursor = windows->clientToScreen(last.windowId(), {20, 5});
  windows->moveCursor(windows->cursor, last.windowId());
  windows->pointerQuestions = 0;
  services.clock->advance(FloatFrame::kAutoHidePeriod * 25);
  EXPECT_TRUE(last.isExpanded());
  EXPECT_EQ(last.currentHeight(), last.fullHeight());
  // One question a tick until it is fully open; then it rests under the pointer, and so do all.
  EXPECT_LT(windows->pointerQuestions, 25);
  windows->pointerQuestions = 0;
  services.clock->advance(FloatFrame::kAutoHidePeriod * 10);
  EXPECT_EQ(windows->pointerQuestions, 0);
  EXPECT_EQ(std::count_if(many.begin(), many.end(), [](const auto& w) { return frameOf(*w).autoHideAwake(); }), 0);
  EXPECT_EQ(services.clock->runningTimers(), timers);
}

TEST_F(FloatFrameTest, AWindowThatForbidsAutoHideGreysTheButton) {
  auto w = floating("snohide", 100, 100, kFloating | kWindowNoAutoHide);
  SkinElement* button = frameOf(*w).getSkinForm()->findChild("AutoHide", false);
  EXPECT_FALSE(button->object()->enabled());
}

TEST_F(FloatFrameTest, ADraggedFrameSnapsToTheAreaEdgeAndItsPlaceIsSaved) {
  auto w = floating("sdrag", 100, 100);
  ASSERT_TRUE(eventsOf(*w).onCaptionPress(screen(150, 105)));
  EXPECT_EQ(windows->capture, frameOf(*w).windowId());
  // 3 pixels short of the right edge: it snaps flush.
  windows->moveCursor(screen(595 + 50, 200 + 5));
  EXPECT_EQ(placed(*w).left, 598);
  windows->release(screen(595 + 50, 200 + 5));
  EXPECT_EQ(FloatFrame::dragged(), nullptr);
  EXPECT_EQ(windows->capture, 0u);
  EXPECT_EQ(placed(*w), (EdgeRect{598, 200, 1000, 333}));
  EXPECT_EQ(attribute("stream", "sdrag", "x"), "598");
  EXPECT_EQ(attribute("stream", "sdrag", "width"), "auto");
  EXPECT_EQ(attribute("stream", "sdrag", "y"), "200");
  EXPECT_EQ(attribute("stream", "sdrag", "location"), "center");
}

TEST_F(FloatFrameTest, DroppingAFrameWhereItStartedRecordsNothingAndKeepsItsDetachChild) {
  auto w = floating("sstill", 100, 100);
  TeskDomNode* node = entry("stream", "sstill");
  node->appendChild(TeskDomNode::createElement("detach"))->setAttribute("width", "640");
  takeRecords();
  eventsOf(*w).onCaptionPress(screen(150, 105));
  windows->moveCursor(screen(150, 105));
  windows->release(screen(150, 105));
  EXPECT_EQ(takeRecords(), "");
  EXPECT_NE(node->findChild("detach"), nullptr);
  EXPECT_EQ(node->queryAttribute("location"), std::nullopt);
}

TEST_F(FloatFrameTest, DroppedOverAPanelGroupTheFrameBecomesAPanelThere) {
  makeGroups();
  auto w = floating("sdock", 300, 100);
  const WindowId floatWindow = frameOf(*w).windowId();
  eventsOf(*w).onCaptionPress(screen(350, 105));
  // Over the right group the frame floats above everything and the drop indicator shows.
  windows->moveCursor({900, 200});
  EXPECT_EQ(windows->parentOf(floatWindow), 0u);
  const WindowId indicator = PanelFrame::dropIndicator();
  EXPECT_TRUE(windows->isShown(indicator));
  EXPECT_EQ(windows->parentOf(indicator), right->window());
  // Back over the float area, the frame is a child of it again and the indicator hides.
  windows->moveCursor(screen(350, 105));
  EXPECT_EQ(windows->parentOf(floatWindow), FakeFrameWindows::kFloatArea);
  EXPECT_FALSE(windows->isShown(indicator));

  windows->moveCursor({900, 200});
  windows->release({900, 200});
  auto* panel = dynamic_cast<PanelFrame*>(w->frame());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->group(), right.get());
  EXPECT_FALSE(windows->exists(floatWindow));
  EXPECT_FALSE(windows->isShown(indicator));
  EXPECT_EQ(attribute("stream", "sdock", "frame"), "panel");
  EXPECT_EQ(attribute("stream", "sdock", "panel"), "Right");
  EXPECT_EQ(attribute("stream", "sdock", "location"), "right");
  EXPECT_NE(Settings::instance()->findEntry("panels", "Right")->findChildByAttribute("id", "sdock"), nullptr);
}

TEST_F(FloatFrameTest, AWindowThatCannotDockIsDraggedButNoGroupOffersAPlace) {
  makeGroups();
  auto w = floating("sundocked", 300, 100, kWindowSave | kWindowResizable);
  eventsOf(*w).onCaptionPress(screen(350, 105));
  windows->moveCursor({900, 200});
  EXPECT_FALSE(windows->isShown(PanelFrame::dropIndicator()));
  EXPECT_EQ(windows->parentOf(frameOf(*w).windowId()), FakeFrameWindows::kFloatArea);
  windows->release({900, 200});
  ASSERT_NE(dynamic_cast<FloatFrame*>(w->frame()), nullptr);
  EXPECT_EQ(placed(*w).right, 1000) << "a plain move, kept inside the main window";
}

TEST_F(FloatFrameTest, AFrameDeletedWhileDraggedEndsTheDrag) {
  makeGroups();
  auto w = floating("sgone", 300, 100);
  eventsOf(*w).onCaptionPress(screen(350, 105));
  windows->moveCursor({900, 200});
  w.reset();
  EXPECT_EQ(FloatFrame::dragged(), nullptr);
  EXPECT_EQ(windows->capture, 0u);
  EXPECT_FALSE(windows->isShown(PanelFrame::dropIndicator()));
  EXPECT_TRUE(right->panels().empty()) << "the placeholder left the group";
}

TEST_F(FloatFrameTest, CyclingBringsTheLowestFrameUpAndSendsTheTopOneDown) {
  auto a = floating("sa", 100, 100);
  auto b = floating("sb", 200, 200);
  auto c = floating("sc", 300, 300);
  const WindowId ida = frameOf(*a).windowId(), idb = frameOf(*b).windowId(), idc = frameOf(*c).windowId();
  EXPECT_EQ(windows->floatAreaChildren(), (std::vector<WindowId>{idc, idb, ida}));
  cycleWindows();
  EXPECT_EQ(windows->floatAreaChildren(), (std::vector<WindowId>{ida, idc, idb}));
  cycleWindowsReverse();
  EXPECT_EQ(windows->floatAreaChildren(), (std::vector<WindowId>{idc, idb, ida}));
  b->setVisible(false);
  cycleWindowsReverse();
  cycleWindowsReverse();
  EXPECT_EQ(windows->floatAreaChildren(), (std::vector<WindowId>{idb, idc, ida})) << "the hidden frame is skipped";
}

}  // namespace
}  // namespace kestrane::test
