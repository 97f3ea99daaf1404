#pragma once

#include "kestrane/skin/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrane::skin::testing {

// Records what the engine asks of the window side; pop-up menus answer with `menuAnswer`.
class FakeWindowSystem : public WindowSystem {
 public:
  void invalidate(WindowId window, const Rect& area) override { invalidated.push_back({window, area}); }
  int showPopupMenu(WindowId window, const Menu& menu, Point screen) override {
    menus.push_back({window, screen, menu});
    return menuAnswer;
  }
  bool beginWindowMove(WindowId window, Point screen) override {
    moves.push_back({window, screen});
    return true;
  }
  void closeWindow(WindowId window) override { closed.push_back(window); }

  struct Invalidation {
    WindowId window;
    Rect area;
  };
  struct ShownMenu {
    WindowId window;
    Point screen;
    Menu menu;
  };
  struct Move {
    WindowId window;
    Point screen;
  };
  std::vector<Invalidation> invalidated;
  std::vector<ShownMenu> menus;
  std::vector<Move> moves;
  std::vector<WindowId> closed;
  int menuAnswer = 0;
};

// Writes each event as one line ("up Ok 1 10,20 checked=1"), so a test compares a sequence.
class RecordingListener : public EventListener {
 public:
  void onClick(Object& o) override { add("click " + o.name() + state(o)); }
  void onDoubleClick(Object& o) override { add("dblclick " + o.name()); }
  void onMouseDown(Object& o, int button, int x, int y) override {
    add("down " + o.name() + " " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void onMouseUp(Object& o, int button, int x, int y) override {
    add("up " + o.name() + " " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y) + state(o));
  }
  void onPressedMove(Object& o, int x, int y) override {
    if (recordMoves) add("moved " + o.name() + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void onPressLost(Object& o) override { add("lost " + o.name()); }
  void onScroll(Object& o, ScrollCode code, int position) override {
    add("scroll " + o.name() + " " + std::to_string(static_cast<int>(code)) + " " + std::to_string(position));
  }

  std::vector<std::string> events;
  // Whether the moves of a held press are written too.
  bool recordMoves = false;
  // Runs after each event is recorded (a handler that closes its dialog, for instance).
  std::function<void(const std::string&)> after;

 private:
  static std::string state(Object& o) {
    return isCheckable(o.kind()) ? std::string(" checked=") + (o.checked() ? "1" : "0") : std::string();
  }
  void add(std::string line) {
    events.push_back(line);
    if (after) after(line);
  }
};

inline std::shared_ptr<const SkinFile> parseSkin(std::string_view text) {
  auto result = SkinFile::parse(text, "fixture.skn", ".");
  if (auto* error = std::get_if<LoadError>(&result)) {
    ADD_FAILURE() << error->message;
    return nullptr;
  }
  return std::get<std::shared_ptr<const SkinFile>>(result);
}

}  // namespace kestrane::skin::testing
