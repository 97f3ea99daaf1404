// The player's file commands in the real program, each on a key bound in the macros dialog:
// "{scriptCapture}" writes the script the game sends into the file named in the save dialog, and
// "{upload}" sends the lines of the file chosen in the open dialog as typed commands.
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class FileCommands : public EndToEnd {
 protected:
  // Names the file in the desktop's file dialog of that title by typing its whole path (into the
  // name field of a save dialog, the location field of an open one); false when the dialog does
  // not come or does not go.
  bool nameInFileDialog(const std::string& title, const std::string& path, bool saving) {
    if (!x.waitForWindow(title, kPatience)) return false;
    if (!keyboardInNative(title)) return false;
    screenshot("file-dialog-" + title);
    // The dialog completes names as they are typed, and a field that opens late loses keys: the
    // whole path is typed again over what the field holds until the dialog takes it.
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (x.findWindow(title) && std::chrono::steady_clock::now() < end) {
      if (!saving) press("ctrl+l");
      press("ctrl+a");
      type(path);
      screenshot("file-dialog-typed-" + title);
      press("Return");
      const auto settle = std::chrono::steady_clock::now() + 5000ms;
      while (x.findWindow(title) && std::chrono::steady_clock::now() < settle) std::this_thread::sleep_for(100ms);
    }
    return !x.findWindow(title);
  }
  // Waits until the desktop's window of that title is the active one.
  bool keyboardInNative(const std::string& title) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      const auto shown = x.findWindow(title);
      if (shown && x.activeWindow() == shown) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(50ms);
    }
  }
};

TEST_F(FileCommands, CaptureWritesTheGamesScriptToTheChosenFileAndUploadSendsAFilesLines) {
  const int port = startServer("filecommands.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Files Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();
  ASSERT_TRUE(bindMacros({{"ctrl+F10", "{scriptCapture}"}, {"ctrl+F12", "{upload}"}})) << clientErrors();

  const std::string captured = folder() + "/harbour.bvl";
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  press("ctrl+F10");
  ASSERT_TRUE(nameInFileDialog("Script Capture", captured, true)) << clientErrors();
  // The script's lines reach the file up to the editor's end line.
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (fileText(captured).find("row out") == std::string::npos && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(100ms);
  const std::string text = fileText(captured);
  EXPECT_NE(text.find("put net in boat"), std::string::npos) << text << serverErrors() << clientErrors();
  EXPECT_NE(text.find("row out"), std::string::npos) << text;
  EXPECT_EQ(text.find("Edt:"), std::string::npos) << text;

  const std::string upload = folder() + "/greetings.txt";
  std::ofstream(upload, std::ios::binary) << "wave\nbow to the crowd\n";
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  press("ctrl+F12");
  ASSERT_TRUE(nameInFileDialog("ASCII Upload", upload, false)) << clientErrors();
  const auto uploaded = x.waitForWindow("Uploaded", kPatience);
  ASSERT_TRUE(uploaded.has_value()) << serverErrors() << clientErrors();

  x.requestClose(*uploaded);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
