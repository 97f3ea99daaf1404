// Every button that a skinned dialog of the default skin shows reaches a handler that takes its
// click: a button the player sees never does nothing for want of being watched (check boxes and
// radios change their own state). Each dialog is opened as the program opens it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/macros/AddMacro.h"
#include "kestrane/dialogs/macros/MacrosDialog.h"
#include "kestrane/dialogs/options/MiscOptionsDialog.h"
#include "kestrane/dialogs/scripts/ImportScript.h"
#include "kestrane/dialogs/scripts/ScriptsDialog.h"
#include "kestrane/dialogs/settings/ExportDialog.h"
#include "kestrane/dialogs/settings/ImportDialog.h"
#include "kestrane/dialogs/settings/SettingsLocationDialog.h"
#include "kestrane/dialogs/variables/AddVar.h"
#include "kestrane/dialogs/variables/VarDialog.h"
#include "kestrane/skin/Object.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

struct OpenedDialog {
  const char* form;
  // Opens the dialog; its pop-up, or null.
  std::function<const SkinnedPopup*()> open;
  std::function<void()> close;
};

// The names of the buttons shown in the pop-up's form that no handler takes, the button itself or
// an object it lies in (as the skin's events climb).
std::vector<std::string> unwatchedButtons(const SkinnedPopup& popup) {
  std::vector<std::string> unwatched;
  SkinElement* form = popup.form();
  const skin::Object* formObject = form->object();
  std::function<void(const skin::Object&)> walk = [&](const skin::Object& object) {
    if (object.kind() == skin::ObjectKind::Button && object.shown() && !object.name().empty()) {
      bool taken = false;
      for (const skin::Object* at = &object; at != nullptr && !taken; at = at->parent()) {
        SkinElement* element = at == formObject ? form : form->findChild(at->name(), false);
        taken = element != nullptr && handlerOf(element) != nullptr;
        if (at == formObject) break;
      }
      if (!taken) unwatched.push_back(object.name());
    }
    for (const auto& child : object.children()) walk(*child);
  };
  walk(*formObject);
  return unwatched;
}

class DialogButtonsTest : public PopupFixture {};

TEST_F(DialogButtonsTest, EveryButtonADialogShowsIsWatched) {
  const OpenedDialog dialogs[] = {
      {"VarDialog",
       [] {
         VarDialog* d = VarDialog::open();
         return d != nullptr ? &d->popup() : nullptr;
       },
       [] { VarDialog::closeDialog(); }},
      {"AddVar",
       [] {
         AddVar* d = AddVar::open("", "");
         return d != nullptr ? &d->popup() : nullptr;
       },
       [] { AddVar::closeEditor(); }},
      {"Macros",
       [] {
         MacrosDialog* d = MacrosDialog::instance();
         return d != nullptr ? &d->popup() : nullptr;
       },
       [] { MacrosDialog::closeDialog(); }},
      {"AddMacro",
       [] {
         AddMacro* d = AddMacro::open(MacrosDialog::instance(), "");
         return d != nullptr ? &d->popup() : nullptr;
       },
       [] { MacrosDialog::closeDialog(); }},
      {"ExportDialog",
       [] {
         ExportDialog* d = ExportDialog::instance();
         return d != nullptr ? &d->popup() : nullptr;
       },
       [] { ExportDialog::closeDialog(); }},
      {"ImportDialog",
       [] {
         ImportDialog* d = ImportDialog::instance();
         return d != nullptr ? &d->popup() : nullptr;
       },
       [] { ImportDialog::closeDialog(); }},
      {"SettingsLocationDialog",
       [] {
         SettingsLocationDialog* d = SettingsLocationDialog::open();
         return d != nullptr ? &d->popup() : nullptr;
       },
       [] { SettingsLocationDialog::closeDialog(); }},
      {"Scripts",
       [] {
         ScriptsDialog* d = ScriptsDialog::instance();
         return d != nullptr ? &d->popup() : nullptr;
       },
       [] { ScriptsDialog::closeDialog(); }},
      {"ImportScriptDialog",
       [] {
         ImportScript* d = ImportScript::open();
         return d != nullptr ? &d->popup() : nullptr;
       },
       [] { ImportScript::closeDialog(); }},
      {"MiscOptionsDialog",
       [] {
         MiscOptionsDialog* d = MiscOptionsDialog::instance();
         return d != nullptr ? &d->popup() : nullptr;
       },
       [] { MiscOptionsDialog::closeDialog(); }},
  };
  for (const OpenedDialog& d : dialogs) {
    const SkinnedPopup* popup = d.open();
    ASSERT_TRUE(popup != nullptr && popup->isOpen()) << d.form;
    EXPECT_EQ(unwatchedButtons(*popup), std::vector<std::string>{}) << d.form;
    d.close();
  }
}

}  // namespace
}  // namespace kestrane::test
