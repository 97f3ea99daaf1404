#pragma once
// The command database and the server menus in a scratch folder: every platform service faked,
// the lines written to the server captured, the command links recorded, the per-user and data
// folders inside a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/ServerMenu.h"
#include "kestrane/link/server/ServerInterface.h"
#include "support/kestrane/core/linkseam/RecordingServerLines.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/link/commands/RecordingCommandLinks.h"
#include "support/kestrane/platform/FixedUserFolders.h"

namespace kestrane::test {

namespace fs = std::filesystem;

class CommandsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "commands-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    platform::Services::instance().install(
        std::make_shared<platform::FixedUserFolders>((dir / "config").string() + "/", (dir / "data").string() + "/"));
    resetSettingsFolders();
    fs::create_directories(dir / "char");
    cache = (dir / "char" / "cmdlist1.xml").string();
    ServerInterface::instance().setLineWriter(&lines);
    ServerInterface::instance().setMarkupMode(true);
    ServerMenu::instance();  // takes the "menu" tag
  }

  void TearDown() override {
    // The sandbox tears the database and the menu down with the other singletons.
    ServerInterface::instance().setMarkupMode(false);
    ServerInterface::instance().setLineWriter(nullptr);
    resetSettingsFolders();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  CommandDatabase& database() { return CommandDatabase::instance(); }

  // The lines sent to the server since the last call: commands go out one per pump tick, so the
  // queue is pumped empty first.
  std::vector<std::string> sent() {
    for (int tick = 0; tick < 50; ++tick) ServerInterface::instance().pump();
    return lines.take();
  }
  ServerMenu& menu() { return ServerMenu::instance(); }

  // Hands each element of a server line to its registered handler, as the line dispatch will.
  void serverSends(const std::string& line) {
    auto root = TeskDomNode::createElement("input");
    ASSERT_EQ(root->parse(line), "") << line;
    for (TeskDomNode* child = root->firstChild(); child != nullptr;) {
      TeskDomNode* next = child->nextSibling();
      ServerCommandHandler* handler = ServerCommandRegistry::find(child->getName());
      ASSERT_NE(handler, nullptr) << child->getName();
      handler->handle(child, root.get());
      child = next;
    }
  }

  static std::unique_ptr<TeskDomNode> element(const std::string& markup) {
    auto root = TeskDomNode::createElement("root");
    EXPECT_EQ(root->parse(markup), "") << markup;
    return TeskDomNode::detach(root->firstChild());
  }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& shown : services.boxes->shown()) {
      std::string text = shown.request.text;
      const auto more = text.find("\r\n\r\nDo you want to see more popup messages this run?");
      if (more != std::string::npos) text.resize(more);
      texts.push_back(text);
    }
    services.boxes->clear();
    return texts;
  }

  bool debugSaid(const std::string& text) const { return services.debug->text().find(text) != std::string::npos; }

  static std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  static void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  ClientTestServices services;
  RecordingServerLines lines;
  std::shared_ptr<RecordingCommandLinks> links = std::make_shared<RecordingCommandLinks>();
  CommandLinksInstallation linksInstallation{links};
  MoreOptionsWindowsInstallation moreOptionsInstallation{links};
  fs::path dir;
  std::string cache;
};

}  // namespace kestrane::test
