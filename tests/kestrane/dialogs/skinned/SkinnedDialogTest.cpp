// The base of the skinned dialogs on the default skin's variable editor form: its table answers
// clicks, Escape and Enter; a dialog closed from its own click lets go of its windows at once and
// is destroyed only on the event loop's next turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/dialogs/skinned/SkinnedDialog.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

struct Journal {
  std::vector<std::string> events;
  bool destroyed = false;
};

Journal& journal() {
  static Journal j;
  return j;
}

class TableDialog : public OneSkinnedDialog<TableDialog> {
 public:
  static TableDialog* open() { return openOne(); }
  ~TableDialog() override { journal().destroyed = true; }

 private:
  friend class OneSkinnedDialog<TableDialog>;
  TableDialog() = default;
  bool show() {
    return openPopup("AddVar", "Test", false,
                     {{"VarOkay",
                       [this] {
                         closeOpen();
                         // Still whole after its own close: the members are there to write.
                         notes_.push_back("after close");
                         journal().events.push_back("okay, then " + notes_.back());
                       }},
                      {"VarCancel", [] { journal().events.push_back("cancel"); }}},
                     "VarCancel", "VarOkay");
  }
  void releaseControls() override { journal().events.push_back("controls released"); }
  void afterPopupClosed() override { journal().events.push_back("popup closed"); }

  std::vector<std::string> notes_;
};

class SkinnedDialogTest : public PopupFixture {
 protected:
  SkinnedDialogTest() { journal() = {}; }
  ~SkinnedDialogTest() override { TableDialog::closeOpen(); }
  bool pressEnter(skin::WindowId popup) {
    FakePopupWindows::Window* w = popups->find(popup);
    return w != nullptr && w->events != nullptr && w->events->onPopupEnter(popup);
  }
};

TEST_F(SkinnedDialogTest, TheTableAnswersClicksEscapeAndEnterAndLeavesOtherObjectsAlone) {
  TableDialog* dialog = TableDialog::open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TableDialog::open(), dialog);
  click(dialog->popup(), "VarCancel");
  EXPECT_TRUE(popups->pressEscape(dialog->popup().window()));
  // The window's own close button, which the table leaves out, does what Cancel does.
  click(dialog->popup(), "close");
  EXPECT_EQ(journal().events, (std::vector<std::string>{"cancel", "cancel", "cancel"}));
  // An object the table does not name goes on to whoever else takes it.
  SkinElement* box = dialog->popup().form()->findChild("InnerEditBox", false);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(dialog->onClick(box), 0);
  EXPECT_TRUE(pressEnter(dialog->popup().window()));
  EXPECT_EQ(TableDialog::existing(), nullptr);
}

TEST_F(SkinnedDialogTest, ADialogClosedInItsOwnClickGoesOnlyOnTheNextTurnWithItsWindowsGoneAtOnce) {
  TableDialog* dialog = TableDialog::open();
  ASSERT_NE(dialog, nullptr);
  const skin::WindowId window = dialog->popup().window();
  click(dialog->popup(), "VarOkay");
  EXPECT_EQ(journal().events,
            (std::vector<std::string>{"controls released", "popup closed", "okay, then after close"}));
  EXPECT_EQ(TableDialog::existing(), nullptr);
  EXPECT_EQ(popups->find(window), nullptr);
  EXPECT_FALSE(journal().destroyed);
  services.clock->advance(1);
  EXPECT_TRUE(journal().destroyed);
  // A new one opens in its place at once.
  EXPECT_NE(TableDialog::open(), nullptr);
}

// The help opened from the export dialog: as it closes, the keyboard goes back to the dialog, not
// to the main window, which stays without input until the dialog too has closed.
TEST_F(SkinnedDialogTest, APopupClosingOverAModalOneGivesItTheKeyboardAndKeepsTheMainWindowDisabled) {
  SkinnedPopup modal;
  SkinnedPopup over;
  ASSERT_TRUE(modal.open("AddVar", "Modal", false, nullptr));
  modal.makeModal();
  ASSERT_TRUE(over.open("HelpDialog", "Over", true, nullptr));
  over.closeToMainWindow();
  EXPECT_EQ(popups->focused, modal.window());
  EXPECT_FALSE(popups->mainEnabled);
  modal.closeToMainWindow();
  EXPECT_EQ(popups->focused, 0);
  EXPECT_TRUE(popups->mainEnabled);
}

}  // namespace
}  // namespace kestrane::test
