#pragma once
// Test double for the command line's window: a rectangle in its parent with a fixed-width edit
// (FixedWidthEditWindow). Later calls wait until the test runs them (runPosted), as the event
// loop would; repaints are counted; the Script Prompt answers from the test.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/automation/input/CommandLineWindow.h"
#include "support/kestrane/automation/input/FixedWidthEditWindow.h"

namespace kestrane::test {

class FakeCommandLineWindow : public CommandLineWindow {
 public:
  static constexpr skin::WindowId kId = 0x1000;

  TeskEditWindow& editWindow() override { return edit; }
  skin::WindowId id() const override { return kId; }
  void place(const EdgeRect& r) override {
    placed = r;
    edit.width = r.width();
  }
  EdgeRect rect() const override { return placed; }
  void placeEdit(int y, int width, int height) override {
    editY = y;
    edit.width = width;
    editHeight = height;
  }
  EdgeRect rectInMainWindow() const override {
    return {placed.left + mainOffset.x, placed.top + mainOffset.y, placed.right + mainOffset.x,
            placed.bottom + mainOffset.y};
  }
  skin::Point toScreen(skin::Point client) const override { return {client.x + 1000, client.y + 2000}; }
  void invalidate() override { ++invalidations; }
  void repaintNow() override { ++repaints; }
  void post(std::function<void()> call) override { posted.push_back(std::move(call)); }
  bool applicationActive() const override { return active; }
  skin::WindowId activeWindow() const override { return activeTop; }
  skin::WindowId makeBalloonWindow(int x, int y, int, int) override {
    balloonAt = {x, y};
    return ++lastBalloon;
  }
  void moveBalloon(skin::WindowId, int x, int y) override { balloonAt = {x, y}; }
  std::optional<std::string> askScriptPrompt(const std::string& prompt) override {
    prompts.push_back(prompt);
    return promptReply;
  }

  // Runs what was posted, as the event loop would, also what those calls post.
  void runPosted() {
    while (!posted.empty()) {
      auto call = std::move(posted.front());
      posted.pop_front();
      call();
    }
  }

  FixedWidthEditWindow edit{10, 300};
  EdgeRect placed{0, 0, 300, 30};
  skin::Point mainOffset{0, 600};
  int editY = -1;
  int editHeight = -1;
  int invalidations = 0;
  int repaints = 0;
  bool active = true;
  skin::WindowId activeTop = 0;
  std::deque<std::function<void()>> posted;
  skin::WindowId lastBalloon = 0x2000;
  skin::Point balloonAt{-1, -1};
  std::vector<std::string> prompts;
  std::optional<std::string> promptReply;
};

// Makes FakeCommandLineWindows and keeps a pointer to the last one.
class FakeCommandLineWindows : public CommandLineWindows {
 public:
  std::unique_ptr<CommandLineWindow> create(skin::WindowId parentWindow, MainInput&) override {
    parent = parentWindow;
    auto made = std::make_unique<FakeCommandLineWindow>();
    last = made.get();
    return made;
  }
  FakeCommandLineWindow* last = nullptr;
  skin::WindowId parent = 0;
};

}  // namespace kestrane::test
