/*
 * Runs the annotate effect against fake windows and a clock that moves only when a test advances
 * it. The fake turns each frame shown or hidden into a line of text, and take() hands over the
 * lines since the last call, so a test checks one stretch of time after another. The effect is one
 * shared instance, started directly or by a link that is shown, and it ends by time or through the
 * target events the fake keeps from watch(). Tests fire those events themselves to play the user's
 * press or the window's end.
 */
#include "kestrane/link/windows/AnnotateEffect.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/text/LinkData.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane::test {
namespace {

// Windows as screen rectangles; the frame's places and the watch, as events.
class FakeAnnotationWindows : public AnnotationWindows {
 public:
  std::optional<EdgeRect> screenRect(WindowId window) override {
    auto it = rects.find(window);
    if (it == rects.end()) return std::nullopt;
    return it->second;
  }
  // The point is ignored: a window is covered as a whole or not at all.
  bool covered(WindowId window, skin::Point) override { return coveredWindow == window; }
  void showFrame(const EdgeRect& r, ColorRef, ColorRef) override {
    events.push_back("frame " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                     "," + std::to_string(r.bottom));
  }
  void hideFrame() override { events.push_back("hide"); }
  WindowId windowUnderPointer() override { return 0; }
  // Keeps the effect's event pointer without owning it; unwatch() clears it, so tests may call
  // through it only while the effect watches a window.
  void watch(WindowId window, AnnotationTargetEvents* e) override {
    watched = window;
    targetEvents = e;
  }
  void unwatch() override {
    watched = 0;
    targetEvents = nullptr;
  }
  std::vector<std::string> take() { return std::exchange(events, {}); }

  std::map<WindowId, EdgeRect> rects;
  WindowId coveredWindow = 0;
  WindowId watched = 0;
  AnnotationTargetEvents* targetEvents = nullptr;
  std::vector<std::string> events;
};

class AnnotateEffectTest : public ::testing::Test {
 protected:
  static constexpr WindowId kControl = 42;
  AnnotateEffectTest() : windows(std::make_shared<FakeAnnotationWindows>()), installation_(windows) {
    windows->rects[kControl] = {100, 200, 180, 220};
  }

  std::shared_ptr<FakeAnnotationWindows> windows;
  ClientTestServices services;

 private:
  // Members are built in this order and destroyed in reverse: the fake windows exist before they
  // are installed, and the effect's installation goes before the windows and the clock services.
  AnnotationWindowsInstallation installation_;
  AnnotateEffectInstallation effect_;
};

TEST_F(AnnotateEffectTest, ZeroSecondsRunsTheDefaultMinuteOfShrinkingFramesOnTimersThenStops) {
  AnnotateEffect& effect = AnnotateEffect::instance();
  const std::int64_t start = services.clock->tickMillis();
  // Zero seconds stands for the default of 60, hence 60000 ms after the start.
  EXPECT_EQ(effect.start(kControl, std::nullopt, 0), start + 60000);
  EXPECT_EQ(windows->watched, kControl);
  EXPECT_TRUE(windows->take().empty()) << "the first frame comes with the first tick";

  services.clock->advance(1000);
  EXPECT_EQ(windows->take(), std::vector<std::string>{"frame 95,195,185,225"});
  // The first frame lies 5 pixels outside {100, 200, 180, 220}. Each 33 ms brings it one pixel
  // closer, so step 4 gives 96,196,184,224, and after step 1 it is hidden.
  for (int step = 4; step >= 1; --step) {
    services.clock->advance(33);
    const int l = 100 - step, t = 200 - step, r = 180 + step, b = 220 + step;
    EXPECT_EQ(windows->take(), std::vector<std::string>{"frame " + std::to_string(l) + "," + std::to_string(t) + "," +
                                                        std::to_string(r) + "," + std::to_string(b)});
  }
  services.clock->advance(33);
  EXPECT_EQ(windows->take(), std::vector<std::string>{"hide"});

  // Covered, the frame is not drawn, but the time runs on.
  windows->coveredWindow = kControl;
  services.clock->advance(10000);
  EXPECT_TRUE(windows->take().empty());
  windows->coveredWindow = 0;
  // So far 1000 + 5 * 33 + 10000 = 11165 ms have passed. These 48 seconds lead to 59165, still
  // short of the end at 60000; the next one passes it.
  for (int second = 0; second < 48; ++second) services.clock->advance(1000);
  EXPECT_TRUE(effect.running());
  services.clock->advance(1000);  // 60 s after the start
  EXPECT_FALSE(effect.running());
  EXPECT_EQ(windows->watched, 0u);
  windows->take();
  services.clock->advance(5000);
  EXPECT_TRUE(windows->take().empty()) << "no timer is left";
}

TEST_F(AnnotateEffectTest, APressIntoTheWindowOrItsEndStopsTheEffectAtOnce) {
  for (const bool pressed : {true, false}) {
    AnnotateEffect& effect = AnnotateEffect::instance();
    effect.start(kControl, std::nullopt, 30);
    // Just after the first frame at 1000 ms and before the next step 33 ms later, so a frame is on
    // screen and stopping has to hide it.
    services.clock->advance(1010);
    ASSERT_NE(windows->targetEvents, nullptr);
    windows->take();
    if (pressed)
      static_cast<AnnotationTargetEvents*>(windows->targetEvents)->targetPressed();
    else
      windows->targetEvents->targetGone();
    EXPECT_FALSE(effect.running());
    EXPECT_EQ(windows->take(), std::vector<std::string>{"hide"}) << "the frame on screen goes";
    services.clock->advance(3000);
    EXPECT_TRUE(windows->take().empty());
  }
}

TEST_F(AnnotateEffectTest, ALinkMadeAnewFromItsOpenLineKeepsTheSecondsLeft) {
  auto root = TeskDomNode::createElement("p");
  ASSERT_EQ(root->parse("<a exist='7' annotate='0'>lever</a>"), "");
  const TeskDomNode& element = *root->firstChild();

  std::shared_ptr<LinkData> first = LinkData::create(element);
  // The link's rectangle is relative to its window at (100, 200): {4, 0, 44, 16} becomes
  // 104,200,144,216 on screen, and the first frame adds 5 pixels on each side.
  first->shown(kControl, {4, 0, 44, 16});
  AnnotateEffect& effect = AnnotateEffect::instance();
  const std::int64_t end = effect.endTick();
  EXPECT_EQ(end, services.clock->tickMillis() + 60000) << "\"0\" is the default time";
  services.clock->advance(1000);
  EXPECT_EQ(windows->take().front(), "frame 99,195,149,221") << "the link's place in its window";

  // The open line grows: its paragraph and links are made again from the same element.
  services.clock->advance(19000);
  // The old link goes before the new one is made, so the running time must outlast the LinkData
  // object that started it.
  first.reset();
  std::shared_ptr<LinkData> again = LinkData::create(element);
  again->shown(kControl, {4, 16, 44, 32});
  EXPECT_TRUE(effect.running());
  EXPECT_EQ(effect.endTick(), end) << "40 seconds left, not a new minute";

  // Once the user ended it with a click, a link made anew is not marked again.
  windows->targetEvents->targetPressed();
  // The user's ending must also outlast the link: the third one comes from the same element, whose
  // annotate attribute still asks for the effect.
  again.reset();
  std::shared_ptr<LinkData> third = LinkData::create(element);
  third->shown(kControl, {4, 32, 44, 48});
  EXPECT_FALSE(effect.running());
}

}  // namespace
}  // namespace kestrane::test
