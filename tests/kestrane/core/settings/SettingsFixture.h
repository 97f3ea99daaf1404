/*
 * Gives the settings tests a private world: SetUp() points the client's services at a new
 * temporary folder, a test feeds server lines in through serverSends(), and TearDown() takes the
 * shared store and the folders down again. The Settings store is a process-wide singleton, so
 * leaving it alive would carry one test's character into the next.
 */
#pragma once
// A settings store in a scratch folder: fake clock, timers and boxes, the lines written to the
// server captured, the per-user folder and the per-server folder inside a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "support/kestrane/core/linkseam/RecordingServerLines.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/FixedUserFolders.h"

namespace kestrane::test {

namespace fs = std::filesystem;

class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    services.link->lineWriter = &lines;
    // mkdtemp() replaces the X characters in place, so it needs a writable string that afterwards
    // holds the real path.
    std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    platform::Services::instance().install(std::make_shared<platform::FixedUserFolders>(
        (dir / "config" / "kestrane").string(), (dir / "data" / "kestrane").string()));
    // Comes after the install, so that folders are worked out from the new locations and not from
    // earlier ones.
    resetSettingsFolders();
    services.link->serverPrefix = (dir / "settings" / "game.example.com4900").string();
    clientFlags().debugOutput = true;
  }

  void TearDown() override {
    // The store goes first, while the link and the folders it works with are still in place.
    Settings::destroyInstance();
    resetSettingsFolders();
    services.link->serverPrefix.clear();
    // The link holds a plain pointer to lines, which is destroyed before services, so it must be
    // detached here.
    services.link->lineWriter = nullptr;
    std::error_code ec;
    // The error_code form does not throw, so a failed cleanup cannot fail the test.
    fs::remove_all(dir, ec);
  }

  // Hands each element of a server line to its registered handler, as the line dispatch will.
  void serverSends(const std::string& line) {
    auto root = TeskDomNode::createElement("input");
    // parse() returns an empty string on success. A failed ASSERT leaves this helper only; the
    // calling test runs on.
    ASSERT_EQ(root->parse(line), "") << line;
    for (TeskDomNode* child = root->firstChild(); child != nullptr;) {
      // Fetched before the handler runs, since a handler may take the child out of the tree.
      TeskDomNode* next = child->nextSibling();
      ServerCommandHandler* handler = ServerCommandRegistry::find(child->getName());
      ASSERT_NE(handler, nullptr) << child->getName();
      handler->handle(child, root.get());
      child = next;
    }
  }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& shown : services.boxes->shown()) texts.push_back(shown.request.text);
    return texts;
  }

  // A missing file reads as an empty string, so tests check that a text is not empty where the
  // difference matters.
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

  bool debugSaid(const std::string& text) const { return services.debug->text().find(text) != std::string::npos; }

  fs::path userFolder() const { return dir / "config" / "kestrane"; }

  ClientTestServices services;
  RecordingServerLines lines;
  fs::path dir;
};

}  // namespace kestrane::test
