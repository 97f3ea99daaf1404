// The highlights dialog in the assembled client, headless: what the player adds there colours,
// hides or leaves alone the server's next lines in the story window, and reaches the server's copy
// of the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/highlights/AddEditHighlight.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/text/Paragraph.h"
#include "kestrane/skin/Object.h"
#include "support/kestrane/automation/input/FakeCommandLineWindow.h"
#include "support/kestrane/dialogs/skinned/FakePopupWindows.h"
#include "support/kestrane/link/server/ServerLineCapture.h"
#include "support/kestrane/link/streams/FakeTextAreaWindows.h"
#include "tests/kestrane/app/AppFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// Each test calls play() to reach game mode, adds entries through the real dialog with
// addInDialog(), and then feeds server lines in with receive(). The results are read in two
// places: story() gives the story window's paragraphs as markup, and stgupd() gives the settings
// updates written to the link. The dialog's own Okay or Cancel has to be clicked before the lines
// are fed, since that click decides whether the entries count.
class HighlightsInPlayTest : public AppFixture {
 protected:
  // Members are initialised in the order they are declared, whatever this list says, so the three
  // fakes must stay declared above the installations that take them.
  HighlightsInPlayTest()
      : textAreasInstallation_(textAreas), commandLinesInstallation_(commandLines), popupsInstallation_(popups) {}
  // The dialog is reached through statics and outlives a test that failed midway. It is closed
  // here, while the fake windows are still installed, because the members go after this body.
  ~HighlightsInPlayTest() override { HighlightsDialog::closeDialog(); }

  // Started, in game mode, with the server's copy of the settings in use.
  void play() {
    ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
    receive("<mode id=\"GAME\"/>\n");
    receive("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>\n");
    // Time for what the start-up still has to write. The list is then emptied, so a test sees only
    // what its own actions sent.
    services.clock->advance(3000);
    link->written.clear();
  }
  static void receive(const std::string& bytes) {
    // The bytes enter where the link delivers them, so a caller has to end each line with its own
    // "\n".
    ServerInterface::instance().dataReceived(bytes.data(), bytes.size());
  }
  void click(const SkinnedPopup& popup, const char* name) {
    ASSERT_TRUE(popup.isOpen()) << name;
    skin::Object* object = popup.form()->object()->findDescendant(name);
    ASSERT_NE(object, nullptr) << name;
    // The click goes through the skin engine and not straight to a handler, so a button nobody
    // watches would do nothing here, as for the player.
    skinHost->engine().click(*object);
  }
  // Opens the dialog as the player's Alt-Ctrl-H does, and adds the text on the tab.
  void addInDialog(const std::string& tab, const std::string& text) {
    // An open dialog is used again, so two calls in a row gather their entries in one dialog,
    // still waiting for its Okay or Cancel.
    if (HighlightsDialog::existing() == nullptr) MacroCommand::find("HighlightsDialog")->execute("");
    HighlightsDialog* dialog = HighlightsDialog::existing();
    ASSERT_NE(dialog, nullptr);
    // The buttons' names are built from the tab's: "Custom" gives CustomTabButton here and
    // CustomAdd below.
    click(dialog->popup(), (tab + "TabButton").c_str());
    click(dialog->popup(), (tab + "Add").c_str());
    AddEditHighlight* editor = AddEditHighlight::existing();
    ASSERT_NE(editor, nullptr);
    popups->type(editor->field(), text);
    // This accepts the text into the dialog only.
    click(editor->popup(), "AddEditHighlightOkay");
  }
  // The story's paragraphs as their markup.
  Lines story() {
    Lines out;
    const ScrollTextWindow* window = client->storyWindow();
    // Without a story window the list is empty, so a comparison fails instead of the test
    // crashing.
    if (window == nullptr) return out;
    const TextView& view = window->view();
    for (std::size_t i = 0; i < view.paragraphCount(); ++i) out.push_back(view.paragraphAt(i)->markup());
    return out;
  }
  std::string lastShown() {
    const Lines shown = story();
    return shown.empty() ? std::string() : shown.back();
  }
  std::string stgupd() {
    std::string out;
    for (const std::string& text : link->written) {
      if (text.starts_with("<stgupd>")) out += text;
    }
    // Everything written is dropped, not only the updates, so a second call returns just what was
    // sent after the first.
    link->written.clear();
    return out;
  }

  // The test shares each fake with its installation, so it can type into the same windows the
  // program uses.
  std::shared_ptr<FakeTextAreaWindows> textAreas = std::make_shared<FakeTextAreaWindows>();
  std::shared_ptr<FakeCommandLineWindows> commandLines = std::make_shared<FakeCommandLineWindows>();
  std::shared_ptr<FakePopupWindows> popups = std::make_shared<FakePopupWindows>();

 private:
  TextAreaWindowsInstallation textAreasInstallation_;
  CommandLineWindowsInstallation commandLinesInstallation_;
  PopupWindowsInstallation popupsInstallation_;
};

TEST_F(HighlightsInPlayTest, ACustomHighlightAddedInTheEditorColoursTheNextLineAndGoesToTheServer) {
  play();
  addInDialog("Custom", "lantern");
  click(HighlightsDialog::existing()->popup(), "CustomOkay");
  ASSERT_EQ(HighlightsDialog::existing(), nullptr);

  receive("You see a brass lantern.\n");
  // Only the matching word is wrapped, and the full stop stays outside the span. The line's "\n"
  // is not part of the paragraph.
  EXPECT_EQ(lastShown(), "You see a brass <span color='@0' bgcolor=''>lantern</span>.");
  // The change goes to the server after a delay, so the clock has to move before the written text
  // is read.
  services.clock->advance(3000);
  const std::string sent = stgupd();
  // The update's "<<a>" is not well-formed XML, so the text is searched and not parsed.
  EXPECT_NE(sent.find(R"(<strings><<a><h text="lantern" color="@0" bgcolor=""/></<a></strings>)"), std::string::npos)
      << sent;
}

TEST_F(HighlightsInPlayTest, AnIgnoreHidesTheNextLineWhileScriptsStillReadIt) {
  play();
  addInDialog("Ignore", "spam");
  click(HighlightsDialog::existing()->popup(), "IgnoreOkay");
  auto script = TeskDomNode::createElement("s");
  script->setAttribute("name", "watch");
  script->setAttribute("comment", "");
  // The script stops at its first line until "spam" arrives and only then echoes, so "heard it" in
  // the story proves that it read the line.
  script->appendChild(TeskDomNode::createText("waitfor spam\r\necho heard it\r\n"));
  // The section takes the node over; script is null after this.
  Settings::instance()->addToSection("scripts", std::move(script));
  automationHooks().runNamedScript("watch");
  // The script needs to have reached its waitfor before the lines come, or it could miss the one
  // it waits for.
  services.clock->advance(100);

  // A line that matches nothing: it must appear, which shows that the ignore hides one line and
  // not the whole story.
  receive("Boats knock against the stones.\n");
  receive("buy spam now\n");
  receive("<prompt time=\"100\">&gt;</prompt>\n");
  services.clock->advance(1000);
  Lines texts;
  for (const std::string& line : story()) texts.push_back(line);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "buy spam now"), 0);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Boats knock against the stones."), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "heard it"), texts.end()) << "the script read the hidden line";
}

TEST_F(HighlightsInPlayTest, CancelLeavesTheTableAsItWas) {
  play();
  addInDialog("Custom", "lantern");
  // Entries now wait on two tabs, and the one Cancel on the Custom tab must drop both.
  addInDialog("Ignore", "Boats");
  click(HighlightsDialog::existing()->popup(), "CustomCancel");
  // The line holds both words, so a leftover of either entry would show: "lantern" coloured, or
  // the whole line hidden.
  receive("Boats knock against a lantern.\n");
  EXPECT_EQ(lastShown(), "Boats knock against a lantern.");
  services.clock->advance(3000);
  // Even after the delay nothing is sent, so the server's copy stays as it was too.
  EXPECT_EQ(stgupd(), "");
}

}  // namespace
}  // namespace kestrane::test
