// The export and import dialogs in the real program under the window manager, as a player meets
// them: Alt-Ctrl-E exports the settings to a file, Alt-Ctrl-I reads that file back and imports its
// variables, and the imported variable is used on the command line at once.
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class SettingsTransfer : public EndToEnd {
 protected:
  static bool waitForFile(const std::string& file) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!std::filesystem::exists(file)) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }
};

TEST_F(SettingsTransfer, TheExportWritesAFileThatTheImportReadsBack) {
  const int port = startServer("settings.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Settings Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  // The dialogs are looked at once the splash has gone.
  const auto settled = reportWhen(splashGone, kPatience);
  ASSERT_TRUE(settled.has_value()) << clientErrors();
  const ReportedWindow* splash = settled->window("Splash");
  ASSERT_TRUE(splash == nullptr || !splash->shown) << settled->text();

  const std::string file = folder() + "/exported.xml";
  press("ctrl+alt+e");
  const auto exporting = whenShown("ExportDialog", "Okay");
  ASSERT_TRUE(exporting.has_value()) << clientErrors();
  clickObject(*exporting, "ExportDialog", "InnerEditBox");
  type(file);
  screenshot("export-dialog");
  clickObject(*exporting, "ExportDialog", "Okay");
  ASSERT_TRUE(gone("ExportDialog")) << clientErrors();
  ASSERT_TRUE(waitForFile(file)) << clientErrors();
  std::string text = fileText(file);
  EXPECT_EQ(text.rfind("<settings client=\"", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 13), "\r\n</settings>") << text;
  // The player adds a variable to the file by hand.
  const std::size_t vars = text.find("<vars>");
  ASSERT_NE(vars, std::string::npos) << text;
  text.insert(vars + 6, "<k name='where' value='north gate'/>");
  std::ofstream(file, std::ios::binary) << text;

  press("ctrl+alt+i");
  const auto importing = whenShown("ImportDialog", "Okay");
  ASSERT_TRUE(importing.has_value()) << clientErrors();
  clickObject(*importing, "ImportDialog", "InnerEditBox");
  type(file);
  // The variables' drop-down: its menu's third item, "import all".
  clickObject(*importing, "ImportDialog", "VariablesDdb");
  std::this_thread::sleep_for(500ms);
  screenshot("import-dialog-menu");
  press("Down");
  press("Down");
  press("Down");
  press("Return");
  const auto chosen = reportWhen([](const ReportedWindows& r) {
    const ReportedWindow* w = r.window("ImportDialog");
    if (w == nullptr) return false;
    for (const ReportedWindow& e : r.entries())
      if (e.object && e.text == "import all") return true;
    return false;
  });
  ASSERT_TRUE(chosen.has_value()) << clientErrors();
  screenshot("import-dialog");
  clickObject(*chosen, "ImportDialog", "Okay");
  ASSERT_TRUE(gone("ImportDialog")) << clientErrors();

  // The imported variable is there on the command line.
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  type("go %where%");
  press("Return");

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
