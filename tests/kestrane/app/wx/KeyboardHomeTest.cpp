// Keys that come to a dialog's field after the dialog has hidden on its way out (the display server
// not yet told) go to the command line; a shown dialog's field and the main window keep theirs.
#include "kestrane/app/wx/KeyboardHome.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <string>

#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

TEST(KeyboardHome, KeysOfADialogThatHasGoneGoToTheCommandLine) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  auto* main = new wxFrame(nullptr, wxID_ANY, "main");
  auto* mainField = new wxTextCtrl(main, wxID_ANY);
  auto* dialog = new wxFrame(main, wxID_ANY, "dialog");
  auto* dialogField = new wxTextCtrl(dialog, wxID_ANY);
  main->Show();
  dialog->Show();
  std::string taken;
  {
    KeyboardHome home(
        *main, [] {},
        [&](const wxKeyEvent& event) {
          taken += static_cast<char>(event.GetUnicodeKey());
          return true;
        });
    const auto press = [](wxWindow* to, char key) {
      wxKeyEvent event(wxEVT_CHAR_HOOK);
      event.m_keyCode = key;
      event.m_uniChar = key;
      event.SetEventObject(to);
      return to->ProcessWindowEvent(event);
    };
    press(dialogField, 'a');
    press(mainField, 'b');
    EXPECT_EQ(taken, "");
    dialog->Hide();
    EXPECT_TRUE(press(dialogField, 'c'));
    EXPECT_TRUE(press(dialogField, 'd'));
    press(mainField, 'e');
    EXPECT_EQ(taken, "cd");
  }
  dialog->Destroy();
  main->Destroy();
}

}  // namespace
}  // namespace kestrane::test
