// Arbitrary bytes as a character's settings file, taken through what a login does with it: the
// server's "settingsInfo" makes the store read, adopt, activate and upload it, then it is merged
// section by section into a fresh store, and written back. Nothing may crash, throw out, hang,
// leak or write outside the scratch folder.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kestrane/core/Settings.h"
#include "kestrane/core/SettingsFolders.h"
#include "kestrane/core/TeskDomNode.h"
#include "kestrane/link/ServerInterface.h"
#include "kestrane/platform/FakeClock.h"
#include "kestrane/platform/Services.h"

namespace {

namespace fs = std::filesystem;
using kestrane::Settings;
using kestrane::TeskDomNode;

class SilentBoxes : public kestrane::platform::MessageBoxService {
 protected:
  kestrane::platform::BoxAnswer present(const kestrane::platform::BoxRequest&) override {
    return kestrane::platform::BoxAnswer::Yes;
  }
};

class DiscardedLines : public kestrane::ServerLineWriter {
 public:
  void writeLine(const std::string&) override {}
};

fs::path scratchFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "fuzz-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    auto& services = kestrane::platform::Services::instance();
    services.install(std::shared_ptr<kestrane::platform::MessageBoxService>(std::make_shared<SilentBoxes>()));
    services.installClockAndTimers(std::make_shared<kestrane::platform::FakeClock>());
    services.install(std::make_shared<kestrane::platform::FixedUserFolders>(pattern + "/config"));
    static DiscardedLines lines;
    kestrane::ServerInterface::instance().setLineWriter(&lines);
    kestrane::ServerInterface::instance().setPerServerPrefix(pattern + "/server");
    static const std::string removeAtExit = pattern;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(removeAtExit, ec);
    });
    return fs::path(pattern);
  }();
  return folder;
}

void handle(const char* tag, std::unique_ptr<TeskDomNode> element) {
  kestrane::ServerInterface::instance().findHandler(tag)->handle(element.get(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path folder = scratchFolder();
  kestrane::resetSettingsFolders();
  const fs::path file = folder / "config" / "GS4" / "4711.xml";
  fs::create_directories(file.parent_path());
  const auto writeInput = [&] {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  };
  writeInput();

  auto id = TeskDomNode::createElement("playerID");
  id->setAttribute("id", "4711");
  handle("playerID", std::move(id));
  auto info = TeskDomNode::createElement("settingsInfo");
  info->setAttribute("instance", "GS4");
  info->setAttribute("crc", "1");
  handle("settingsInfo", std::move(info));
  Settings::instance()->flushChanges();
  Settings::destroyInstance();

  // The same bytes merged, section by section, as an import would.
  writeInput();
  if (auto tree = Settings::readFile(file.string())) {
    Settings* fresh = Settings::instance();
    while (TeskDomNode* section = tree->firstChild()) {
      auto taken = TeskDomNode::detach(section);
      if (taken->isElement()) (void)fresh->mergeSection(std::move(taken), true);
    }
    (void)fresh->serverText(fresh->root());
    (void)fresh->checkServerLimit();
    Settings::destroyInstance();
  }
  return 0;
}
