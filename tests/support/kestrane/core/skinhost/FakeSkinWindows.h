#pragma once
// Test double for the window side of the skin: records repaints, windows destroyed and menus
// shown; answers menus from a script (0, a dismissal, when it is used up); the cursor is where
// the test puts it.
#include <deque>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/SkinWindowHost.h"
#include "kestrane/skin/Menu.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane::test {

class FakeSkinWindows : public skin::WindowSystem, public SkinWindowHost {
 public:
  // skin::WindowSystem
  void invalidate(skin::WindowId, const skin::Rect&) override {}
  int showPopupMenu(skin::WindowId, const skin::Menu& menu, skin::Point at) override {
    ++menusShown;
    lastMenu = menu;
    lastMenuAt = at;
    if (menuAnswers.empty()) return 0;
    int id = menuAnswers.front();
    menuAnswers.pop_front();
    return id;
  }
  bool beginWindowMove(skin::WindowId window, skin::Point) override {
    moves.push_back(window);
    return true;
  }
  void closeWindow(skin::WindowId) override {}

  // SkinWindowHost
  skin::Size screenSize() const override { return {1280, 800}; }
  skin::Point cursorPosition(skin::WindowId) const override { return cursor; }
  void destroyWindow(skin::WindowId window) override { destroyed.push_back(window); }
  bool controlKeyDown() const override { return control; }
  skin::Size textExtent(const skin::Font& font, std::string_view utf8) const override {
    return {static_cast<int>(utf8.size()) * 7, font.size};
  }

  std::deque<int> menuAnswers;
  int menusShown = 0;
  skin::Menu lastMenu;
  skin::Point lastMenuAt;
  std::vector<skin::WindowId> moves;
  std::vector<skin::WindowId> destroyed;
  skin::Point cursor;
  bool control = false;
};

}  // namespace kestrane::test
