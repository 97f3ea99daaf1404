// The story's left edge in the real program under the window manager: wherever a press there
// sizes the story's frame the pointer shows the sizing arrows, also over the story's text area,
// and the text starts clear of that border, so that a press on a line's first letter selects.
#include <chrono>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

const ReportedWindow* storyFrame(const ReportedWindows& r) { return r.window("FloatWin", "Story"); }

// The story's text area: the window inside its frame that shows the text.
const ReportedWindow* storyText(const ReportedWindows& r) {
  const ReportedWindow* frame = storyFrame(r);
  if (frame == nullptr) return nullptr;
  for (const ReportedWindow& w : r.entries())
    if (!w.object && w.type.find("TextAreaPanel") != std::string::npos && r.within(w, *frame)) return &w;
  return nullptr;
}

class StoryEdge : public EndToEnd {
 protected:
  // Moves the pointer there and waits for the shape the program gives it (on a loaded machine the
  // program may take seconds to see the move); the shape then.
  std::string pointerAt(int x, int y, const std::string& awaited) {
    player.moveTo(x, y);
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (this->x.pointerShape() != awaited && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
    return this->x.pointerShape();
  }
};

TEST_F(StoryEdge, WhereAPressSizesThePointerShowsItAndTheTextStartsClearOfIt) {
  const int port = startServer("tools/game-server/demo/saltmere.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Saltmere Harbour", kPatience).has_value()) << serverErrors() << clientErrors();
  const auto r = steadyReport([](const ReportedWindows& now) { return splashGone(now) ? storyText(now) : nullptr; });
  ASSERT_TRUE(r.has_value()) << clientErrors();
  const ScreenBox frame = storyFrame(*r)->rect;
  const ScreenBox text = storyText(*r)->rect;
  ASSERT_EQ(text.x, frame.x + 1) << "the text area lies on the frame's border";
  const int middle = centreY(text);

  // The frame's border sizes it four pixels in, three of them over the text area.
  for (int in = 0; in < 4; ++in)
    EXPECT_EQ(pointerAt(frame.x + in, middle, "sb_h_double_arrow"), "sb_h_double_arrow") << in;
  for (int in : {4, 9}) EXPECT_EQ(pointerAt(frame.x + in, middle, "left_ptr"), "left_ptr") << in;
  // The same moves while the program is held (as a loaded machine holds it): it hears of them
  // late, all at once, and the pointer still shows what lies under it now.
  for (int in : {4, 9}) {
    ASSERT_EQ(pointerAt(frame.x, middle, "sb_h_double_arrow"), "sb_h_double_arrow");
    {
      const ChildProcess::Held held(client.get());
      for (int step = 1; step <= in; ++step) player.moveTo(frame.x + step, middle);
    }
    EXPECT_EQ(pointerAt(frame.x + in, middle, "left_ptr"), "left_ptr") << in << " after a held program";
  }
  screenshot("story-edge");
  // No letter lies under the border: its columns show the story's background alone.
  EXPECT_TRUE(x.soleColor({text.x, text.y, 3, text.height}).has_value()) << "text lies on the story's sizing border";

  // A press just past the border, on the lines' first letters, selects.
  player.drag(frame.x + 4, text.y + 4, frame.x + 200, text.y + 60);
  const auto selected = x.selectionText("PRIMARY");
  EXPECT_TRUE(selected.has_value() && !selected->empty());
  // A press on the border sizes the story.
  player.drag(frame.x + 2, middle, frame.x + 42, middle);
  const auto sized = reportWhen([&](const ReportedWindows& now) {
    const ReportedWindow* f = storyFrame(now);
    return f != nullptr && f->rect.x != frame.x;
  });
  ASSERT_TRUE(sized.has_value());
  EXPECT_GT(storyFrame(*sized)->rect.x, frame.x + 20);
}

}  // namespace
}  // namespace kestrane::e2e
