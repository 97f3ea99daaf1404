#pragma once

#include <string>
#include <vector>

namespace kestrane::skin {

// A pop-up menu as the client builds it; the window side shows it in the skin's style.
struct MenuItem {
  int id = 0;        // delivered when chosen; 0 is never a command
  std::string text;  // UTF-8
  bool enabled = true;
  bool checked = false;
  bool separator = false;
  std::vector<MenuItem> submenu;
};

struct Menu {
  std::vector<MenuItem> items;

  MenuItem& add(int id, std::string text, bool enabled = true, bool checked = false);
  void addSeparator();
  MenuItem& addSubmenu(std::string text);
  // True when an enabled, non-separator item with this id exists at any depth.
  bool offers(int id) const;
};

}  // namespace kestrane::skin
