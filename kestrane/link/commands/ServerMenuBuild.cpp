// The pop-up menu of a server menu reply: its items grouped by category, in submenus by path.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/ServerMenu.h"
#include "kestrane/platform/TextCodec.h"

namespace kestrane {
namespace {

struct GroupedItem {
  const TeskDomNode* element;
  const TeskDomNode* entry;  // its database entry, when it names one
  std::string category;
};

// A menu while it is built: items and submenus in the order they were added. Submenus are held
// by pointer so that the map of paths can keep pointing at them while their parents grow.
struct MenuNode {
  struct Entry {
    int id = 0;
    std::string label;
    bool separator = false;
    std::unique_ptr<MenuNode> submenu;
  };
  std::vector<Entry> entries;

  void fill(std::vector<skin::MenuItem>& out) const {
    for (const Entry& entry : entries) {
      if (entry.separator) {
        skin::MenuItem separator;
        separator.separator = true;
        out.push_back(std::move(separator));
        continue;
      }
      skin::MenuItem item;
      item.id = entry.id;
      item.text = platform::toUtf8(entry.label);
      if (entry.submenu) entry.submenu->fill(item.submenu);
      out.push_back(std::move(item));
    }
  }
};

std::vector<std::string> splitOn(std::string_view text, char separator) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    words.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return words;
}

std::string labelOf(const GroupedItem& item) {
  const TeskDomNode& element = *item.element;
  if (const std::optional<std::string> cmd = element.queryAttribute("cmd")) {
    std::string text = element.getAttribute("text");
    return text.empty() ? *cmd : text;
  }
  if (element.getName() == "fe") return element.getAttribute("text");
  if (item.entry == nullptr) return element.getMarkup();
  std::string noun = element.getAttribute("noun");
  if (noun.empty()) noun = "[no noun in mi tag]";
  return findMenuCommand(item.entry, noun, "");
}

}  // namespace

ServerMenuItems buildServerMenu(const TeskDomNode& reply, const CommandDatabase& database) {
  // Items by category key (the category up to its first "_"), each key in reply order.
  std::unordered_map<std::string, std::vector<GroupedItem>> groups;
  for (const TeskDomNode* child = reply.firstChild(); child != nullptr; child = child->nextSibling()) {
    if (!child->isElement()) continue;
    GroupedItem item{child, nullptr, {}};
    if (!child->queryAttribute("cmd")) item.entry = database.findFor(*child);
    std::optional<std::string> category = child->queryAttribute("menu_cat");
    if (!category && item.entry != nullptr) category = item.entry->queryAttribute("menu_cat");
    item.category = category ? std::move(*category) : "unknown";
    const std::string key = item.category.substr(0, item.category.find('_'));
    groups[key].push_back(std::move(item));
  }

  ServerMenuItems built;
  MenuNode root;
  std::unordered_map<std::string, MenuNode*> submenus;  // by path after the "_"
  int nextId = 1;
  bool first = true;
  for (const std::string& key : splitOn(reply.getAttribute("cat_list"), ' ')) {
    auto group = groups.find(key);
    if (group == groups.end()) continue;
    if (!first) root.entries.push_back({0, {}, true, nullptr});
    first = false;
    for (const GroupedItem& item : group->second) {
      MenuNode* target = &root;
      if (const std::size_t underscore = item.category.find('_'); underscore != std::string::npos) {
        std::string path;
        bool top = true;
        for (const std::string& level : splitOn(std::string_view(item.category).substr(underscore + 1), '-')) {
          if (!top) path += '-';
          path += level;
          top = false;
          MenuNode*& submenu = submenus[path];
          if (submenu == nullptr) {
            target->entries.push_back({0, level, false, std::make_unique<MenuNode>()});
            submenu = target->entries.back().submenu.get();
          }
          target = submenu;
        }
      }
      const int id = nextId++;
      target->entries.push_back({id, labelOf(item), false, nullptr});
      built.items[id] = item.element->clone(true);
    }
  }
  root.fill(built.menu.items);
  return built;
}

}  // namespace kestrane
