// The macros and variables dialogs in the real program under the window manager, as a player
// meets them: Alt-Ctrl-M opens the macros dialog, a new binding is made on a captured key and used
// at once, and Alt-V opens the variables dialog.
#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Macros : public EndToEnd {
 protected:
  // The report once the named top-level window shows with its skin object, or the last one read.
  std::optional<ReportedWindows> once(const std::string& window, const std::string& object) {
    return reportWhen(
        [&](const ReportedWindows& r) {
          const ReportedWindow* w = r.window(window);
          return w != nullptr && w->shown && r.object(object, w) != nullptr;
        },
        kPatience);
  }
  // Clicks the centre of a skin object of a window in the report.
  void clickObject(const ReportedWindows& r, const std::string& window, const std::string& object) {
    const ReportedWindow* w = r.window(window);
    ASSERT_NE(w, nullptr) << window << "\n" << r.text();
    const ReportedWindow* o = r.object(object, w);
    ASSERT_NE(o, nullptr) << object << "\n" << r.text();
    click(centreX(o->rect), centreY(o->rect));
  }
  // Clicks the object until the window `opens` shows with its object `in` (a click that comes
  // before a new window takes input is lost); the report then, or none.
  std::optional<ReportedWindows> clickUntilShown(const std::string& window, const std::string& object,
                                                 const std::string& opens, const std::string& in) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    do {
      const auto r = report();
      if (!r) return std::nullopt;
      clickObject(*r, window, object);
      const auto shown = reportWhen(
          [&](const ReportedWindows& now) {
            const ReportedWindow* w = now.window(opens);
            return w != nullptr && w->shown && now.object(in, w) != nullptr;
          },
          2000ms);
      if (shown && shown->window(opens) != nullptr && shown->window(opens)->shown) return shown;
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
  }
  // Waits until no window of that name shows.
  bool gone(const std::string& window) {
    return reportWhen(
               [&](const ReportedWindows& r) {
                 const ReportedWindow* w = r.window(window);
                 return w == nullptr || !w->shown;
               },
               kPatience)
        .has_value();
  }
};

TEST_F(Macros, AltCtrlMOpensTheMacrosDialogANewBindingIsUsedAndAltVOpensTheVariables) {
  const int port = startServer("macros.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Macros Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  const auto start = steadyReport("MainInput");
  ASSERT_TRUE(start.has_value()) << clientErrors();
  const ReportedWindow* line = start->window("MainInput");
  ASSERT_NE(line, nullptr) << start->text();
  click(line->rect.x + 20, centreY(line->rect));

  press("ctrl+alt+m");
  auto macros = once("Macros", "MacroAdd");
  ASSERT_TRUE(macros.has_value()) << clientErrors();
  screenshot("macros-dialog");
  auto editor = clickUntilShown("Macros", "MacroAdd", "AddMacro", "AddMacroOkay");
  ASSERT_TRUE(editor.has_value()) << clientErrors();
  // The capture box has the keyboard: the key is named, not typed.
  clickObject(*editor, "AddMacro", "InnerKeyEditBox");
  press("ctrl+F9");
  clickObject(*editor, "AddMacro", "InnerEditBox");
  type("wave\\r");
  screenshot("macro-editor");
  clickObject(*editor, "AddMacro", "AddMacroOkay");
  ASSERT_TRUE(gone("AddMacro")) << clientErrors();
  macros = report();
  ASSERT_TRUE(macros.has_value());
  clickObject(*macros, "Macros", "MacroOkay");
  ASSERT_TRUE(gone("Macros")) << clientErrors();

  // The new key sends its action to the server.
  press("ctrl+F9");

  press("alt+v");
  const auto variables = once("VarDialog", "VarOkay");
  ASSERT_TRUE(variables.has_value()) << clientErrors();
  screenshot("variables-dialog");
  clickObject(*variables, "VarDialog", "VarCancel");
  ASSERT_TRUE(gone("VarDialog")) << clientErrors();

  // Closing the main window sends "quit" and ends the program.
  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
