#include "kestrane/skin/Menu.h"

#include <utility>

namespace kestrane::skin {

MenuItem& Menu::add(int id, std::string text, bool enabled, bool checked) {
  MenuItem item;
  item.id = id;
  item.text = std::move(text);
  item.enabled = enabled;
  item.checked = checked;
  items.push_back(std::move(item));
  return items.back();
}

void Menu::addSeparator() {
  MenuItem item;
  item.separator = true;
  items.push_back(std::move(item));
}

MenuItem& Menu::addSubmenu(std::string text) {
  MenuItem item;
  item.text = std::move(text);
  items.push_back(std::move(item));
  return items.back();
}

namespace {

bool offersIn(const std::vector<MenuItem>& items, int id) {
  for (const MenuItem& item : items) {
    if (item.separator || !item.enabled) continue;
    if (item.submenu.empty() ? item.id == id : offersIn(item.submenu, id)) return true;
  }
  return false;
}

}  // namespace

bool Menu::offers(int id) const { return id != 0 && offersIn(items, id); }

}  // namespace kestrane::skin
