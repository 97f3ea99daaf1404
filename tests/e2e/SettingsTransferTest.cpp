// The export and import dialogs in the real program under the window manager, as a player meets
// them: Alt-Ctrl-E exports the settings to a file, Alt-Ctrl-I reads that file back and imports its
// variables, and the imported variable is used on the command line at once; macros imported the
// same way are bound at once.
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
  // Starts the server and the program and waits until the splash has gone.
  void start(const std::string& scenario, const std::string& title) {
    const int port = startServer(scenario);
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)});
    main = x.waitForWindow(title, kPatience);
    ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
    ASSERT_TRUE(clickCommandLine()) << clientErrors();
    // The dialogs are looked at once the splash has gone.
    const auto settled = whenSettled();
    ASSERT_TRUE(settled.has_value()) << clientErrors();
    const ReportedWindow* splash = settled->window("Splash");
    ASSERT_TRUE(splash == nullptr || !splash->shown) << settled->text();
  }
  // Exports the settings to the file with Alt-Ctrl-E; its text, none when a step does not come.
  std::string exportTo(const std::string& file) { return exported(file) ? fileText(file) : std::string(); }
  bool exported(const std::string& file) {
    press("ctrl+alt+e");
    const auto exporting = whenShown("ExportDialog", "Okay");
    if (!exporting) return missed("Alt-Ctrl-E opened no export dialog\n" + windowsNow());
    if (!keyboardIn("Export Settings", "ExportDialog")) return missed("the export dialog never had the keyboard");
    if (!typeIntoField("ExportDialog", "InnerEditBox", file)) return missed("the file's name never was in its field");
    screenshot("export-dialog");
    clickObject(*exporting, "ExportDialog", "Okay");
    if (!gone("ExportDialog")) return missed("the export dialog stayed after Okay\n" + windowsNow());
    if (!waitForFile(file)) return missed("the export wrote no " + file);
    return true;
  }
  // A step that did not come, said as a failure; false.
  static bool missed(const std::string& step) {
    ADD_FAILURE() << step;
    return false;
  }
  // Imports the file with Alt-Ctrl-I, the group of that drop-down set to its entry `text` (the
  // entry `downs` from the top of its menu); false when a step does not come, with that step as a
  // failure.
  bool importFrom(const std::string& file, const std::string& dropDown, int downs, const std::string& text) {
    press("ctrl+alt+i");
    const auto importing = whenShown("ImportDialog", "Okay");
    if (!importing) return missed("Alt-Ctrl-I opened no import dialog\n" + windowsNow());
    if (!keyboardIn("Import Settings", "ImportDialog")) return missed("the import dialog never had the keyboard");
    if (!typeIntoField("ImportDialog", "InnerEditBox", file)) return missed("the file's name never was in its field");
    clickObject(*importing, "ImportDialog", dropDown);
    if (!menuOpen()) return missed(dropDown + " opened no menu");
    screenshot("import-dialog-menu");
    for (int i = 0; i < downs; ++i) press("Down");
    press("Return");
    const auto chosen = reportWhen([&](const ReportedWindows& r) {
      const ReportedWindow* w = r.window("ImportDialog");
      if (w == nullptr) return false;
      for (const ReportedWindow& e : r.entries())
        if (e.object && e.parent == w->id && e.text == text) return true;
      return false;
    });
    if (!chosen) return missed(dropDown + " never showed " + text + "\n" + windowsNow());
    screenshot("import-dialog");
    clickObject(*chosen, "ImportDialog", "Okay");
    return gone("ImportDialog") || missed("the import dialog stayed after Okay\n" + windowsNow());
  }

  std::optional<unsigned long> main;
};

TEST_F(SettingsTransfer, TheExportWritesAFileThatTheImportReadsBack) {
  ASSERT_NO_FATAL_FAILURE(start("settings.scn", "Settings Ready"));
  const std::string file = folder() + "/exported.xml";
  std::string text = exportTo(file);
  ASSERT_FALSE(text.empty()) << clientErrors();
  EXPECT_EQ(text.rfind("<settings client=\"", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 13), "\r\n</settings>") << text;
  // The player adds a variable to the file by hand.
  const std::size_t vars = text.find("<vars>");
  ASSERT_NE(vars, std::string::npos) << text;
  text.insert(vars + 6, "<k name='where' value='north gate'/>");
  std::ofstream(file, std::ios::binary) << text;

  // The variables' drop-down: its menu's third item, "import all".
  ASSERT_TRUE(importFrom(file, "VariablesDdb", 3, "import all")) << clientErrors();

  // The imported variable is there on the command line.
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  type("go %where%");
  press("Return");

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(SettingsTransfer, ImportedMacrosAreBoundAtOnce) {
  ASSERT_NO_FATAL_FAILURE(start("import-macros.scn", "Import Ready"));
  const std::string file = folder() + "/macros.xml";
  std::string text = exportTo(file);
  ASSERT_FALSE(text.empty()) << clientErrors();
  // The player adds a key to the default set in the file by hand.
  const std::size_t macros = text.find("<macros");
  const std::size_t set = macros == std::string::npos ? macros : text.find("<keys", macros);
  const std::size_t inside = set == std::string::npos ? set : text.find('>', set);
  ASSERT_NE(inside, std::string::npos) << text;
  text.insert(inside + 1, "<k key='Ctrl-F8' action='wave\\r'/>");
  std::ofstream(file, std::ios::binary) << text;

  // The macros' drop-down: its menu's third item, "import all".
  ASSERT_TRUE(importFrom(file, "MacrosDdb", 3, "import all")) << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  press("ctrl+F8");
  const auto waved = x.waitForWindow("Import Done", kPatience);
  ASSERT_TRUE(waved.has_value()) << serverErrors() << clientErrors();

  x.requestClose(*waved);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
