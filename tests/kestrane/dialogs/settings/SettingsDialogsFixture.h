#pragma once
// The settings location, export and import dialogs headless: the skinned pop-ups' fixture with
// the settings store's lines to the server recorded, file dialogs answered from a script, and a
// scratch folder of the test's own for export files.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/settings/ExportDialog.h"
#include "kestrane/dialogs/settings/ImportDialog.h"
#include "kestrane/dialogs/settings/SettingsLocationDialog.h"
#include "kestrane/skin/Object.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"
#include "support/kestrane/platform/ScriptedFileDialogs.h"

namespace kestrane::test {

class SettingsDialogsFixture : public PopupFixture {
 protected:
  SettingsDialogsFixture()
      : folder_(std::filesystem::temp_directory_path() /
                ("kestrane-setdlg-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(folder_);
    platform::Services::instance().install(std::shared_ptr<platform::FileDialogService>(files));
    services.link->lineWriter = &lines;
    sent();
    boxes();
    Settings::instance()->changes().clear();
  }
  ~SettingsDialogsFixture() override {
    SettingsLocationDialog::closeDialog();
    ExportDialog::closeDialog();
    ImportDialog::closeDialog();
    services.link->lineWriter = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // Clicks the named object inside another named object (the rows and drop-downs repeat names).
  void clickIn(const SkinnedPopup& popup, const char* outer, const char* name) {
    ASSERT_TRUE(popup.isOpen()) << outer;
    skin::Object* within = popup.form()->object()->findDescendant(outer);
    ASSERT_NE(within, nullptr) << outer;
    skin::Object* object = within->findDescendant(name);
    ASSERT_NE(object, nullptr) << outer << " " << name;
    skinHost->engine().click(*object);
  }
  std::string textIn(const SkinnedPopup& popup, const char* outer, const char* name) {
    SkinElement* within = popup.form()->findChild(outer, false);
    SkinElement* element = within != nullptr ? within->findChild(name, false) : nullptr;
    return element != nullptr ? element->getText() : "(missing)";
  }
  bool checkedIn(const SkinnedPopup& popup, const char* outer, const char* name) {
    SkinElement* within = popup.form()->findChild(outer, false);
    SkinElement* element = within != nullptr ? within->findChild(name, false) : nullptr;
    return element != nullptr && element->isChecked();
  }

  // The markup of a section of the store, "(none)" when it lacks it.
  static std::string section(const std::string& name) {
    const TeskDomNode* s = Settings::instance()->findSection(name);
    return s != nullptr ? s->getMarkup() : "(none)";
  }
  // A node's entries as a merge leaves them: the same names, attributes and values, whichever
  // quotes the start tags were written with (a merge rewrites the attributes it overwrites).
  static std::string canonical(const TeskDomNode& node) {
    if (!node.isElement()) return node.rawText();
    auto fresh = TeskDomNode::createElement(node.getName());
    node.copyAttributes(*fresh);
    std::string out = fresh->startTag() + "{";
    for (const TeskDomNode* c = node.firstChild(); c != nullptr; c = c->nextSibling()) out += canonical(*c);
    return out + "}";
  }
  static std::string canonicalSection(const std::string& name) {
    const TeskDomNode* s = Settings::instance()->findSection(name);
    return s != nullptr ? canonical(*s) : "(none)";
  }
  static std::unique_ptr<TeskDomNode> parsed(const std::string& markup) {
    auto scratch = TeskDomNode::createElement("root");
    EXPECT_EQ(scratch->parse(markup), "");
    return TeskDomNode::detach(scratch->firstChild());
  }
  static void add(const std::string& sectionName, const std::string& markup) {
    auto scratch = TeskDomNode::createElement("root");
    ASSERT_EQ(scratch->parse(markup), "");
    Settings::instance()->addToSection(sectionName, TeskDomNode::detach(scratch->firstChild()));
  }

  std::shared_ptr<platform::ScriptedFileDialogs> files = std::make_shared<platform::ScriptedFileDialogs>();

 private:
  std::filesystem::path folder_;
};

}  // namespace kestrane::test
