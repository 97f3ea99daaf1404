#pragma once
// The client's skinned pop-ups headless: the command line of InputFixture (skin, settings store,
// key map) with the pop-ups' window side faked, and the player's clicks on skin objects injected
// through the skin engine.
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/skin/Object.h"
#include "support/kestrane/automation/input/InputFixture.h"
#include "support/kestrane/dialogs/skinned/FakePopupWindows.h"

namespace kestrane::test {

class PopupFixture : public InputFixture {
 protected:
  PopupFixture() : popupsInstallation_(popups) {}

  // Clicks the named object of the pop-up as the player would (press and release on it).
  void click(const SkinnedPopup& popup, const char* name) {
    ASSERT_TRUE(popup.isOpen()) << name;
    skin::Object* object = popup.form()->object()->findDescendant(name);
    ASSERT_NE(object, nullptr) << name;
    skinHost->engine().click(*object);
  }
  // Presses the mouse on the object (no release).
  void pressOn(const SkinnedPopup& popup, const char* name) {
    skin::Object* object = popup.form()->object()->findDescendant(name);
    ASSERT_NE(object, nullptr) << name;
    const skin::Rect r = object->windowRect();
    skinHost->engine().mouseDown(popup.window(), 1, {r.x + 2, r.y + 2});
    skinHost->engine().mouseUp(popup.window(), 1, {r.x + 2, r.y + 2});
  }
  std::string textOf(const SkinnedPopup& popup, const char* name) {
    SkinElement* element = popup.form()->findChild(name, false);
    return element != nullptr ? element->getText() : "(missing)";
  }
  // Titles and texts of the boxes shown since the last call, as "title: text".
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& box : services.boxes->shown()) out.push_back(box.request.title + ": " + box.request.text);
    services.boxes->clear();
    return out;
  }

  std::shared_ptr<FakePopupWindows> popups = std::make_shared<FakePopupWindows>();

 private:
  PopupWindowsInstallation popupsInstallation_;
};

}  // namespace kestrane::test
