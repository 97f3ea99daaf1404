// Escape and Enter in a skinned pop-up click the buttons its dialog names (the variables form of
// the default skin), unless the dialog takes the key itself; a click that ends the dialog ends it
// safely from inside the key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

// A dialog that writes down its button clicks and may take Escape itself or close on a click.
class KeyedDialog : public SkinEventHandler, public PopupWindowEvents {
 public:
  int onClick(SkinElement* element) override {
    clicks.push_back(element->getName());
    if (closeOnClick != nullptr) closeOnClick->reset();  // deletes the pop-up
    return 1;
  }
  bool onPopupEscape(skin::WindowId) override { return takesEscape; }

  std::vector<std::string> clicks;
  bool takesEscape = false;
  std::unique_ptr<SkinnedPopup>* closeOnClick = nullptr;
};

class SkinnedPopupKeysTest : public PopupFixture {
 protected:
  bool pressEnter(skin::WindowId popup) {
    FakePopupWindows::Window* w = popups->find(popup);
    return w != nullptr && w->events != nullptr && w->events->onPopupEnter(popup);
  }
};

TEST_F(SkinnedPopupKeysTest, EscapeAndEnterClickTheNamedButtonsUnlessTheDialogTakesTheKey) {
  struct Case {
    const char* what;
    std::string cancel;
    std::string confirm;
    bool dialogTakesEscape;
    bool escapeTaken;
    bool enterTaken;
    std::vector<std::string> clicks;
  } cases[] = {
      {"both named", "VarCancel", "VarOkay", false, true, true, {"VarCancel", "VarOkay"}},
      {"the dialog answers Escape", "VarCancel", "VarOkay", true, true, true, {"VarOkay"}},
      {"no default button", "close", "", false, true, false, {"close"}},
      {"a name the skin lacks", "NoSuchButton", "VarOkay", false, false, true, {"VarOkay"}},
  };
  for (const Case& c : cases) {
    KeyedDialog dialog;
    dialog.takesEscape = c.dialogTakesEscape;
    SkinnedPopup popup;
    ASSERT_TRUE(popup.open("VarDialog", "Variables", true, &dialog)) << c.what;
    popup.setKeyButtons(dialog, c.cancel, c.confirm);
    EXPECT_EQ(popups->pressEscape(popup.window()), c.escapeTaken) << c.what;
    EXPECT_EQ(pressEnter(popup.window()), c.enterTaken) << c.what;
    EXPECT_EQ(dialog.clicks, c.clicks) << c.what;
    popup.close();
  }
}

TEST_F(SkinnedPopupKeysTest, APopupWithoutKeyButtonsLeavesTheKeysAndStillTellsItsDialog) {
  KeyedDialog dialog;
  SkinnedPopup popup;
  ASSERT_TRUE(popup.open("VarDialog", "Variables", true, &dialog));
  EXPECT_FALSE(popups->pressEscape(popup.window()));
  EXPECT_FALSE(pressEnter(popup.window()));
  dialog.takesEscape = true;
  EXPECT_TRUE(popups->pressEscape(popup.window()));
  EXPECT_TRUE(dialog.clicks.empty());
}

TEST_F(SkinnedPopupKeysTest, ACancelThatClosesTheDialogEndsThePopupFromInsideTheKey) {
  KeyedDialog dialog;
  auto popup = std::make_unique<SkinnedPopup>();
  ASSERT_TRUE(popup->open("VarDialog", "Variables", true, &dialog));
  popup->setKeyButtons(dialog, "VarCancel", "VarOkay");
  const skin::WindowId window = popup->window();
  dialog.closeOnClick = &popup;
  EXPECT_TRUE(popups->pressEscape(window));
  EXPECT_EQ(popup, nullptr);
  EXPECT_EQ(popups->find(window), nullptr);
  EXPECT_EQ(dialog.clicks, std::vector<std::string>{"VarCancel"});
  EXPECT_TRUE(popups->mainEnabled);
}

}  // namespace
}  // namespace kestrane::test
