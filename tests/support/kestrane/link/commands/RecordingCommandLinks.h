#pragma once
// Test double for the command links: records what the database and the menus ask of the parts
// around them as readable events, keeps the prompt flag, and answers menus from a script.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandLinks.h"

namespace kestrane::test {

// Writes a menu as text: "id:label" items, "-" separators, "label>(...)" submenus, "|" between.
inline std::string describeMenu(const std::vector<skin::MenuItem>& items) {
  std::string out;
  for (const skin::MenuItem& item : items) {
    if (!out.empty()) out += "|";
    if (item.separator)
      out += "-";
    else if (!item.submenu.empty())
      out += item.text + ">(" + describeMenu(item.submenu) + ")";
    else
      out += std::to_string(item.id) + ":" + item.text;
  }
  return out;
}

class RecordingCommandLinks : public CommandLinks, public MoreOptionsWindows {
 public:
  std::vector<std::string> events;
  bool prompt = false;
  std::vector<std::string> menus;  // every menu shown, described
  std::deque<int> menuAnswers;     // ids chosen, in order; 0 (dismissed) once used up
  // Runs while a menu is up, before the choice is handed over.
  std::function<void()> whileMenuUp;
  // Made for each "More Commands" request; null makes none.
  std::function<std::unique_ptr<MoreOptionsWindow>(const std::string&, const std::string&)> makeMoreOptions;

  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }

  bool promptShown() override { return prompt; }
  void setPromptShown(bool shown) override {
    prompt = shown;
    events.push_back(shown ? "prompt shown" : "prompt cleared");
  }
  void appendTextToWindow(std::string_view text, std::string_view key, bool newline) override {
    events.push_back("[" + std::string(key) + "] " + std::string(text) + (newline ? "\n" : ""));
  }
  void renderCommandEcho(const TeskDomNode& node) override {
    std::string inner;
    node.serializeContent(inner);
    events.push_back("echo " + inner);
  }
  void clearHoverLine() override { events.push_back("hover cleared"); }
  void showPopupMenu(const skin::Menu& menu, skin::Point screen, MenuCallbackInterface* target) override {
    menus.push_back(describeMenu(menu.items));
    events.push_back("menu at " + std::to_string(screen.x) + "," + std::to_string(screen.y));
    if (whileMenuUp) whileMenuUp();
    int id = 0;
    if (!menuAnswers.empty()) {
      id = menuAnswers.front();
      menuAnswers.pop_front();
    }
    target->onMenuCommand(id);
  }
  std::unique_ptr<MoreOptionsWindow> openMoreOptions(const std::string& objectId, const std::string& noun) override {
    events.push_back("more options " + objectId + " " + noun);
    return makeMoreOptions ? makeMoreOptions(objectId, noun) : nullptr;
  }
  void pause(std::int64_t millis) override { events.push_back("pause " + std::to_string(millis)); }
};

}  // namespace kestrane::test
