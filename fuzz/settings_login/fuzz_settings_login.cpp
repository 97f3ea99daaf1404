// Arbitrary bytes as a character's settings file, taken through what a login does with such a
// tree: read, adopted as the copy the server sent, compared with the server's, activated, checked
// against the server's limit, uploaded and flushed; then merged, section by section, into a fresh
// store, as an import would. All in memory: no settings folder is known, so no file is read or
// written, and without a connection the lines for the server go nowhere. Nothing may crash,
// throw out, hang or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/core/messages/Reports.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/Services.h"
#include "support/kestrane/platform/FakeClock.h"

namespace {

using kestrane::Settings;
using kestrane::TeskDomNode;

void setUpOnce() {
  static const bool done = [] {
    auto& services = kestrane::platform::Services::instance();
    static kestrane::ReportPolicyInstallation quiet(std::make_shared<kestrane::QuietReports>());
    services.installClockAndTimers(std::make_shared<kestrane::platform::FakeClock>());
    return true;
  }();
  (void)done;
}

// Hands element to the handler of its tag, inside a line as the server would send it.
void serverSends(std::unique_ptr<TeskDomNode> element) {
  auto line = TeskDomNode::createElement("input");
  TeskDomNode* sent = element.get();
  line->appendChild(std::move(element));
  kestrane::ServerCommandRegistry::find(sent->getName())->handle(sent, line.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setUpOnce();
  kestrane::resetSettingsFolders();
  auto tree = Settings::readText(std::string(reinterpret_cast<const char*>(data), size));
  if (!tree) return 0;

  auto id = TeskDomNode::createElement("playerID");
  id->setAttribute("id", "4711");
  serverSends(std::move(id));
  serverSends(tree->clone(true));
  auto info = TeskDomNode::createElement("settingsInfo");
  info->setAttribute("crc", "1");
  serverSends(std::move(info));
  serverSends(TeskDomNode::createElement("forcesave"));
  Settings::instance()->flushChanges();
  Settings::destroyInstance();

  Settings* fresh = Settings::instance();
  while (TeskDomNode* section = tree->firstChild()) {
    auto taken = TeskDomNode::detach(section);
    if (taken->isElement()) (void)fresh->mergeSection(std::move(taken), true);
  }
  (void)fresh->serverText(fresh->root());
  (void)fresh->checkServerLimit();
  Settings::destroyInstance();
  return 0;
}
