// Arbitrary bytes as a server line of command lists and menu replies: each "cmdlist" is merged
// into the command database, every other element is taken as the reply to a menu request (its
// id made to match), shown, and each of its items chosen in turn, which fills and sends commands
// and echoes them. All in memory: no cache file is known, and without a connection the lines
// go nowhere. Nothing may crash, throw out, hang or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/CommandLinks.h"
#include "kestrane/link/commands/ServerMenu.h"
#include "kestrane/platform/Services.h"
#include "support/kestrane/platform/FakeClock.h"

namespace {

using kestrane::TeskDomNode;

// Items chosen per reply at most: enough for every shape of menu, bounded for speed.
constexpr int kMaxChoices = 40;

class SilentBoxes : public kestrane::platform::MessageBoxService {
 protected:
  kestrane::platform::BoxAnswer present(const kestrane::platform::BoxRequest&) override {
    return kestrane::platform::BoxAnswer::Yes;
  }
};

// Chooses the item it is told to; counts the items each menu offers.
class ChoosingLinks : public kestrane::CommandLinks {
 public:
  int choice = 0;
  int offered = 0;

  void showPopupMenu(const kestrane::skin::Menu& menu, kestrane::skin::Point,
                     kestrane::MenuCallbackInterface* target) override {
    offered = 0;
    count(menu.items);
    target->onMenuCommand(choice);
  }
  void appendTextToWindow(std::string_view, std::string_view, bool) override {}
  void pause(std::int64_t) override {}

 private:
  void count(const std::vector<kestrane::skin::MenuItem>& items) {
    for (const auto& item : items) {
      if (item.id > 0) ++offered;
      count(item.submenu);
    }
  }
};

ChoosingLinks& setUpOnce() {
  static const std::shared_ptr<ChoosingLinks> links = [] {
    auto& services = kestrane::platform::Services::instance();
    services.install(std::shared_ptr<kestrane::platform::MessageBoxService>(std::make_shared<SilentBoxes>()));
    services.installClockAndTimers(std::make_shared<kestrane::platform::FakeClock>());
    auto made = std::make_shared<ChoosingLinks>();
    static kestrane::CommandLinksInstallation installed(made);
    return made;
  }();
  return *links;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ChoosingLinks& links = setUpOnce();
  auto& menu = kestrane::ServerMenu::instance();
  auto line = TeskDomNode::createElement("input");
  line->parse(std::string(reinterpret_cast<const char*>(data), size));
  // A handler may take the element it is given out of its line: the walk reads the next one first.
  for (TeskDomNode *element = line->firstChild(), *next = nullptr; element != nullptr; element = next) {
    next = element->nextSibling();
    if (!element->isElement()) continue;
    if (element->getName() == "cmdlist") {
      kestrane::ServerCommandRegistry::find("cmdlist")->handle(element, line.get());
      continue;
    }
    auto link = TeskDomNode::createElement("a");
    link->setAttribute("exist", "1");
    menu.request("1", "thing", {0, 0}, link.get());
    try {
      element->setAttribute("id", std::string(1, menu.sequence()));
    } catch (const kestrane::AttributeSyntaxError&) {
      continue;  // a start tag that cannot be read is dropped as a mismatched reply
    }
    links.offered = 0;
    for (int choice = 0; choice <= kMaxChoices && choice <= links.offered; ++choice) {
      links.choice = choice;
      // Each answer is a reply of its own, which the menu keeps until it is shown.
      auto reply = TeskDomNode::createElement("input");
      TeskDomNode* copy = reply->appendChild(element->clone(true));
      menu.handle(copy, reply.get());
      menu.showPending();
    }
  }
  menu.reset();
  kestrane::CommandDatabase::destroyInstance();
  return 0;
}
