// What the server, the scripts and the player reach through the assembled client, headless: a
// "nomenu" lets the clicked link go, the mode tags switch the status bar and the hand displays, a
// script's message after the prompt starts a line of its own, the recorder hands the keyboard back
// to the command line, a restart ends the client in order first, the windows panel's log box
// starts the window log, web links and the server's "LaunchURL" open pages in the browser, and the
// server's dialogs count down on the server's clock, open the portal's pages, show their text boxes
// and take dropped links.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/input/TeskEditWindow.h"
#include "kestrane/automation/recording/RecordPanelWindows.h"
#include "kestrane/automation/recording/RecordScript.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/ui/RestartClient.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/HandDisplaySwitch.h"
#include "kestrane/link/streams/LinkDrag.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/text/Paragraph.h"
#include "kestrane/link/windows/Logging.h"
#include "kestrane/link/windows/WindowsPanel.h"
#include "support/kestrane/automation/input/FakeCommandLineWindow.h"
#include "support/kestrane/link/server/ServerLineCapture.h"
#include "support/kestrane/link/streams/FakeTextAreaWindows.h"
#include "support/kestrane/platform/ScriptedFileDialogs.h"
#include "tests/kestrane/app/AppFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

// Sets the portal variable for a scope (unset with null) and puts it back.
class PortalVariable {
 public:
  // The old value is copied into a string before the variable changes, because the pointer from
  // getenv may not stay valid after setenv or unsetenv.
  explicit PortalVariable(const char* value) {
    if (const char* old = std::getenv(kName)) saved_ = old;
    set(value);
  }
  // When nothing was saved this passes null, which unsets the variable again instead of leaving it
  // set to an empty text.
  ~PortalVariable() { set(saved_ ? saved_->c_str() : nullptr); }
  // A copy would put the old value back a second time, at the end of its own scope.
  PortalVariable(const PortalVariable&) = delete;
  PortalVariable& operator=(const PortalVariable&) = delete;

 private:
  static constexpr const char* kName = "KESTRANE_PORTAL_URL";
  static void set(const char* value) {
    if (value != nullptr)
      ::setenv(kName, value, 1);
    else
      ::unsetenv(kName);
  }
  // Empty optional means the variable was not set, which differs from being set to an empty
  // string.
  std::optional<std::string> saved_;
};

// Adds the text areas, the command line and a capture of the server's lines to the assembled
// client. The base constructor has already made the client when these fakes are installed, but it
// is started only in play(), so what the start creates finds them.
class ClientLinksTest : public AppFixture {
 protected:
  ClientLinksTest()
      : textAreas(std::make_shared<FakeTextAreaWindows>()),
        commandLines(std::make_shared<FakeCommandLineWindows>()),
        textAreasInstallation_(textAreas),
        commandLinesInstallation_(commandLines) {}

  // Started, connected and in game mode: the server's lines are read as markup.
  void play() {
    // A failed ASSERT in a helper leaves only the helper, so the calling test goes on, without
    // game mode.
    ASSERT_TRUE(start("/GDR/Hh/P1/Kk"));
    receive("<mode id=\"GAME\"/>\n");
  }
  static void receive(const std::string& bytes) {
    // The bytes go in exactly as given, so a caller that means a whole line has to write its "\n".
    ServerInterface::instance().dataReceived(bytes.data(), bytes.size());
  }
  // The commands the server got since the last call, without "<c>" and the line end.
  Lines sent() {
    Lines out;
    for (std::string line : server.take()) {
      // "<c>look\n" becomes "look". A line without the prefix is kept, so unexpected output still
      // shows up in a comparison.
      if (line.starts_with("<c>")) line.erase(0, 3);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      out.push_back(line);
    }
    return out;
  }
  static Lines textOf(const ScrollTextWindow& window) {
    Lines lines;
    const TextView& view = window.view();
    for (std::size_t i = 0; i < view.paragraphCount(); ++i) lines.emplace_back(view.paragraphAt(i)->text());
    return lines;
  }
  static DynamicDialog& dialog(const std::string& id) {
    DynamicDialog* found = DynamicDialogManager::instance().findDialog(id);
    EXPECT_NE(found, nullptr) << id;
    return *found;
  }

  ServerLineCapture server;
  std::shared_ptr<FakeTextAreaWindows> textAreas;
  std::shared_ptr<FakeCommandLineWindows> commandLines;

 private:
  // Members are built in the order they are declared, so the installations must stay below the
  // shared pointers they are made from.
  TextAreaWindowsInstallation textAreasInstallation_;
  CommandLineWindowsInstallation commandLinesInstallation_;
};

TEST_F(ClientLinksTest, NomenuLetsTheClickedObjectLinkGo) {
  play();
  auto holder = TeskDomNode::createElement("p");
  // parse() gives back an error text, so an empty string is success.
  ASSERT_EQ(holder->parse("<a exist='7' noun='crate'>crate</a>"), "");
  auto link = LinkData::create(*holder->firstChild());
  // Stands in for the click: for a link with an exist attribute it asks the server for the
  // object's menu.
  link->buildLink({10, 10});
  const Lines asked = sent();
  ASSERT_EQ(asked.size(), 1u);
  // The space after the 7 is part of the check, so that "#70" would not pass.
  EXPECT_TRUE(asked[0].starts_with("_menu #7 ")) << asked[0];
  EXPECT_EQ(hoverLink(), link) << "the link stays marked while its menu is on its way";
  // The server's answer that there is no menu must release the link, just as hoverLink() shows
  // below.
  receive("<nomenu/>\n");
  EXPECT_EQ(hoverLink(), nullptr);
}

TEST_F(ClientLinksTest, TheModeTagsSwitchTheStatusBarAndTheHandDisplays) {
  play();
  receive(
      "<openDialog id='status' location='statBar' width='500' height='20'><d><label id='a' value='x'/></d>"
      "</openDialog>\n");
  DynamicDialog* status = DynamicDialog::statusBarDialog();
  ASSERT_NE(status, nullptr);
  // The bar has to be visible before the loop, or the rows that expect it hidden would prove
  // nothing.
  ASSERT_TRUE(dialogWindows->isShown(status->outerWindow()));
  // The rows run in one session, each starting from the state the row before left, so their order
  // matters. For monopolize it is the presence of showStatBar or showHands that counts, not the
  // value: "n" and an empty text both keep the part visible, and leaving the attribute out hides
  // it.
  struct Case {
    const char* line;
    bool statusBar;
    bool hands;
  };
  // Leaving game mode reads lines as plain text until the mode text comes again.
  const Case cases[] = {
      {"<mode id=\"CMD\" maximize=\"\"/>", false, false},
      {"<mode id=\"GAME\"/>", true, true},
      {"<monopolize id=\"main\"/>", false, false},
      {"<monopolize id=\"main\" showStatBar=\"n\" showHands=\"n\"/>", true, true},
      {"<monopolize id=\"main\" showHands=\"\"/>", false, true},
      {"<monopolize/>", true, true},
  };
  for (const Case& c : cases) {
    receive(std::string(c.line) + "\n");
    // The outer window and the client window are separate in the fake, so both must follow the
    // mode.
    EXPECT_EQ(dialogWindows->isShown(status->outerWindow()), c.statusBar) << c.line;
    EXPECT_EQ(dialogWindows->isShown(status->clientWindow()), c.statusBar) << c.line;
    EXPECT_EQ(handDisplaysShown(), c.hands) << c.line;
  }
}

TEST_F(ClientLinksTest, AScriptsMessageAfterThePromptStartsALineOfItsOwn) {
  play();
  auto script = TeskDomNode::createElement("s");
  script->setAttribute("name", "hi");
  script->setAttribute("comment", "");
  // Made as a text node and not parsed, so the "<" in the script needs no escaping.
  script->appendChild(TeskDomNode::createText("wait\r\necho 3 < 4\r\n"));
  // The settings take over the node, and script is null from here on. The script must be stored
  // before it can be run by name.
  Settings::instance()->addToSection("scripts", std::move(script));
  automationHooks().runNamedScript("hi");
  // Gives the script time to reach its "wait" before the prompt arrives, so that the prompt is
  // what sets it going again.
  services.clock->advance(100);
  // The script goes on at the prompt, which stays the open line; its message is no markup, so it
  // goes to the story as plain text.
  receive("Boats knock against the stones.\n<prompt time=\"100\">&gt;</prompt>\n");
  // The echo and the closing message come out only once the clock moves on.
  services.clock->advance(1000);
  ScrollTextWindow* story = client->storyWindow();
  ASSERT_NE(story, nullptr);
  const Lines shown = textOf(*story);
  // Guards the end() - 4 below, which would be invalid with fewer than four lines. Only the last
  // four are compared, because the start may have written lines of its own.
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(Lines(shown.end() - 4, shown.end()),
            (Lines{"Boats knock against the stones.", ">", "3 < 4", "[script done]"}))
      << "the prompt's line ends before the script's message";
}

TEST_F(ClientLinksTest, RecordingGivesTheCommandLineTheKeyboardBack) {
  // The record panel's pop-up window.
  struct PanelWindows : RecordPanelWindows {
    // The number is just a window id for the panel; no real window is behind it.
    skin::WindowId makePanelWindow(int, int, int, int) override { return 500; }
  };
  RecordPanelWindowsInstallation panels(std::make_shared<PanelWindows>());
  play();
  FakeCommandLineWindow* line = commandLines->last;
  ASSERT_NE(line, nullptr);
  // Runs what the start had posted, so that no leftover request can give the focus back later and
  // make the test pass by accident.
  line->runPosted();
  line->edit.focused = false;  // the player clicked the script editor's record button
  RecordScript::start(std::make_shared<Script>("rec", "", ""));
  // The keyboard is handed back by posted work, so focused changes only when the queue is run.
  line->runPosted();
  EXPECT_TRUE(line->edit.focused);
  // Typed on, the command is recorded.
  ServerInterface::instance().sendUserCommand("look", true, false);
  // The recorder writes the command as a script line: "look" becomes "put look" with a carriage
  // return and line feed.
  EXPECT_EQ(ScriptRecording::instance().recordedScript()->getText(), "put look\r\n");
  RecordScript::updateButtons(ScriptRecording::kStopped);
}

TEST_F(ClientLinksTest, ARestartEndsTheClientInOrderFirstSoTheChangedSettingsAreKept) {
  play();
  // The instance and the player's id make up the path of the settings file, GS4/4711.xml, so both
  // must arrive before anything can be saved there.
  receive("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>\n");
  Settings::instance()->setMisc("inputhelp", "n");
  // Drops what the start wrote, so that the one line expected below can only come from the
  // restart.
  link->written.clear();
  const std::string file = folder() + "/GS4/4711.xml";
  std::string savedAtRestart;
  Lines writtenAtRestart;
  std::vector<bool> quitsAtRestart;
  // The state is captured inside the hook, at the moment the process would be replaced. Reading it
  // after restartClient() returns would also accept a client that saved or quit too late.
  services.process->onRestart = [&] {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    savedAtRestart = text.str();
    writtenAtRestart = link->written;
    quitsAtRestart = link->quits;
  };
  restartClient();
  ASSERT_EQ(services.process->restarts(), 1);
  // The change goes to two places before the restart: to the server as a single update, and into
  // the local file.
  ASSERT_EQ(writtenAtRestart.size(), 1u);
  EXPECT_TRUE(writtenAtRestart[0].starts_with("<stgupd>")) << writtenAtRestart[0];
  EXPECT_NE(writtenAtRestart[0].find("inputhelp"), std::string::npos) << writtenAtRestart[0];
  EXPECT_NE(savedAtRestart.find("id='inputhelp' value='n'"), std::string::npos) << savedAtRestart;
  // One flag is recorded for each quit, so a vector with one entry also shows that the client quit
  // just once.
  EXPECT_EQ(quitsAtRestart, (std::vector<bool>{true}));
}

TEST_F(ClientLinksTest, TheWindowsPanelsLogBoxStartsTheLogWhichGetsTheStorysTextAsShown) {
  auto fileDialogs = std::make_shared<platform::ScriptedFileDialogs>();
  // Replaces the file dialog service before the client starts, so the panel gets scripted answers
  // instead of a real dialog.
  platform::Services::instance().install(std::shared_ptr<platform::FileDialogService>(fileDialogs));
  play();
  receive("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>\n");
  ScrollTextWindow* story = client->storyWindow();
  ASSERT_NE(story, nullptr);
  WindowsPanel* panel = WindowsPanel::existing();
  ASSERT_NE(panel, nullptr);
  const WindowsPanel::Row* row = nullptr;
  for (const auto& r : panel->rows())
    if (r.window == story) row = &r;
  // The panel has a row for each window; without one for the story there is no log box to tick.
  ASSERT_NE(row, nullptr);
  FakeFrameWindows::Control* box = windows->control(panel->rowsWindow(), row->logged);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->toolTip, "Write this window's text to the log file");

  // Ticked by the player: the file dialog names the log, the story writes into it.
  const std::string path = folder() + "/story.txt";
  // The answer has to be queued first, because the dialog is shown and answered within
  // onCheckBox().
  fileDialogs->answerNext(path);
  // The fake does not tick itself, so the test sets the state and then reports it, as a desktop's
  // check box would.
  box->checked = true;
  panel->onCheckBox(row->logged, true);
  ASSERT_EQ(fileDialogs->shown().size(), 1u);
  EXPECT_TRUE(box->checked);
  EXPECT_TRUE(story->isLogging());
  // The choice is also kept in the settings, as log='t' on the stream's entry "smain".
  EXPECT_EQ(Settings::instance()->findEntry("stream", "smain")->getAttribute("log"), "t");
  receive("You see a <a exist='456' noun='lantern'>brass lantern</a>.\n");
  // The file is read while the log is still open, so the line must already have been written out.
  // Binary mode keeps the line end as it is on disk.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream written;
  written << in.rdbuf();
  // The link's tags are gone and the server's "\n" has become "\r\n".
  EXPECT_EQ(written.str(), "You see a brass lantern.\r\n");

  // Unticked, the last logged window stops: the file closes.
  box->checked = false;
  panel->onCheckBox(row->logged, false);
  // Unticking must both end the window's logging and close the file, which are checked separately.
  EXPECT_FALSE(story->isLogging());
  ASSERT_NE(Logging::existing(), nullptr);
  EXPECT_FALSE(Logging::existing()->isOpen());
}

TEST_F(ClientLinksTest, TheServersSettingsNeitherStartTheLogNorChooseItsFile) {
  play();
  receive("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>\n");
  // The server's copy of the settings turns the story's log on and names a file of its choice.
  const std::string target = folder() + "/any/folder/x.txt";
  // The folder is made in advance, so a missing file shows that the client did not open it, not
  // that its folder was absent.
  std::filesystem::create_directories(folder() + "/any/folder");
  receive(
      "<settings client=\"1.1.0.0\" major=\"7\"><stream><w id=\"smain\" log=\"t\"/></stream><misc><m "
      "id=\"logFile\" value=\"" +
      target + "\"/></misc></settings>\n");
  receive("Text of the server's choosing.\n");
  ScrollTextWindow* story = client->storyWindow();
  ASSERT_NE(story, nullptr);
  // Without this the checks below would also pass if the settings had simply been ignored.
  ASSERT_TRUE(story->isLogging()) << "the settings were taken";
  // The text did reach the story while its log flag was on, so there was something that could have
  // been written.
  EXPECT_EQ(textOf(*story).back(), "Text of the server's choosing.");
  EXPECT_FALSE(std::filesystem::exists(target));
  // Nor may the client fall back to its own logs folder: that must not even be created.
  EXPECT_FALSE(std::filesystem::exists(Logging::logsFolder()));
  ASSERT_NE(Logging::existing(), nullptr);
  EXPECT_FALSE(Logging::existing()->isOpen());
  // The story's log box says so: nothing is written until the player ticks it.
  WindowsPanel* panel = WindowsPanel::existing();
  ASSERT_NE(panel, nullptr);
  for (const auto& row : panel->rows()) {
    if (row.window == story) {
      // isLogging() is true here and the box is still unticked, so the box must not be filled from
      // that flag alone.
      EXPECT_FALSE(windows->control(panel->rowsWindow(), row.logged)->checked);
    }
  }
}

TEST_F(ClientLinksTest, ADialogsTimerCountsDownOnTheServersClock) {
  play();
  // Sets the server's clock to 1000, so the timer's end at 1030 lies 30 seconds ahead.
  receive("<prompt time=\"1000\">&gt;</prompt>\n");
  receive(
      "<openDialog id='boat' title='Boat'><d><timer id='t' value='1030' max='30' width='100'/></d>"
      "</openDialog>\n");
  DynamicControl* timer = dialog("boat").findControl("t");
  ASSERT_TRUE(timer != nullptr && timer->skinElement != nullptr);
  SkinElement* number = timer->skinElement->findChild("rtnum", true);
  ASSERT_NE(number, nullptr);
  // Half a second on, 29.5 seconds are left and the number reads 30: a second that has begun still
  // counts.
  services.clock->advance(500);
  EXPECT_EQ(number->getText(), "30") << "not the end time itself";
  services.clock->advance(10000);
  // After 10.5 seconds in all, 19.5 are left, shown as 20.
  EXPECT_EQ(number->getText(), "20");
}

TEST_F(ClientLinksTest, ADialogsUrlCommandOpensThePortalsPageInTheBrowser) {
  struct Case {
    const char* variable;  // null: unset
    std::string page;
  };
  // The command "url:/tides?day=1" loses its "url:" and its leading slash, and the rest is added
  // to a base that ends in a slash.
  const Case cases[] = {
      {nullptr, portalBaseUrl() + "tides?day=1"},
      {"http://127.0.0.1:9/portal/", "http://127.0.0.1:9/portal/tides?day=1"},
  };
  for (const Case& c : cases) {
    // Set before freshRun(), so that the new client is made and started with the variable in
    // place.
    PortalVariable variable(c.variable);
    // Each row gets a new client and an empty list of opened pages; otherwise the second row would
    // also see the page of the first.
    freshRun();
    play();
    receive(
        "<openDialog id='harbour' title='Harbour'><d><link id='web' value='Tides' cmd='url:/tides?day=1'/></d>"
        "</openDialog>\n");
    DynamicDialog& harbour = dialog("harbour");
    DynamicControl* web = harbour.findControl("web");
    ASSERT_NE(web, nullptr);
    harbour.onLeftDown(web->window);
    EXPECT_EQ(services.webPages->opened, Lines{c.page}) << (c.variable ? c.variable : "(unset)");
    EXPECT_TRUE(sent().empty()) << "nothing goes to the server";
  }
  EXPECT_TRUE(portalBaseUrl().starts_with("https://")) << "the build's default is a web address";
}

TEST_F(ClientLinksTest, AWebLinkInTheStoryAndTheServersLaunchUrlOpenInTheBrowser) {
  PortalVariable variable("http://127.0.0.1:9/portal/");
  play();
  auto holder = TeskDomNode::createElement("p");
  ASSERT_EQ(holder->parse("<a href='charts.example/quay'>charts</a>"), "");
  LinkData::create(*holder->firstChild())->buildLink({10, 10});
  receive("<LaunchURL src='/news.html'/>\n");
  EXPECT_EQ(services.webPages->opened, (Lines{"http://127.0.0.1:9/bounce/redirect.asp?URL=https://charts.example/quay",
                                              "http://127.0.0.1:9/portal/news.html"}));
  EXPECT_TRUE(sent().empty()) << "nothing goes to the server";
}

TEST_F(ClientLinksTest, LaunchUrlWithCloseWritesTheWaitingCommandsThenQuitsAndEndsTheProcess) {
  play();
  // Empties the capture, so that only the three commands below are compared.
  sent();
  for (const char* command : {"look", "north", "east"}) ServerInterface::instance().sendCommand(command, false, true);
  // The first command goes out at once and the pacing holds back "north" and "east".
  EXPECT_EQ(ServerInterface::instance().queuedCommands(), 2u) << "two wait for the next tick";
  receive("<LaunchURL src='/bye.html' close='True'/>\n");
  // Read without running the pacing: the process ends here, no tick comes.
  EXPECT_EQ(server.writtenWithoutPacing(), (Lines{"<c>look\n", "<c>north\n", "<c>east\n"}));
  // The waiting commands have to be written before the quit, or the server would never get them.
  EXPECT_EQ(link->quits, std::vector<bool>{false}) << "then \"quit\", not echoed";
  // The fake process records the exit code and returns, which is why the test can still look at
  // what happened.
  EXPECT_EQ(services.process->exitCodes(), std::vector<int>{0});
}

TEST_F(ClientLinksTest, ADialogsTextBoxShowsItsStreamAndFollowsItsSize) {
  play();
  receive(
      "<openDialog id='news' title='News' width='300' height='200'><d>"
      "<streamBox id='board' width='200' height='80' scroll='auto'/></d></openDialog>\n");
  DynamicControl* box = dialog("news").findControl("board");
  ASSERT_NE(box, nullptr);
  // The control's id "board" names the stream window "dboard", while the server goes on addressing
  // it as "board".
  ScrollTextWindow* text = findStreamWindow("dboard");
  ASSERT_NE(text, nullptr);
  // The control and the stream registry must hold the same window, or text sent to the stream
  // would not show in the dialog.
  EXPECT_EQ(box->textBox.get(), text);
  EXPECT_TRUE(text->followsOutput());
  EXPECT_EQ(windows->window(text->frameWindow()).parent, box->window) << "it lies in the control's window";
  receive("<dynaStream id='board'>The ferry is late again.</dynaStream>\n");
  EXPECT_EQ(textOf(*text), Lines{"The ferry is late again."});
  // The size is the control's own 200 by 80, not the 300 by 200 of the dialog around it.
  EXPECT_EQ(text->width(), 200);
  EXPECT_EQ(text->height(), 80);
  // Closed with its dialog, the stream has no window any more.
  receive("<closeDialog id='news'/>\n");
  // The window is looked for only after the clock has moved, which leaves room for a removal that
  // is put off.
  services.clock->advance(100);
  EXPECT_EQ(findStreamWindow("dboard"), nullptr);
}

TEST_F(ClientLinksTest, ALinkDroppedOnADialogGoesToTheServerAsADragOntoItsTarget) {
  play();
  receive(
      "<openDialog id='hands' title='Hands' target='lefthand'><d><label id='l' value='Left hand'/></d>"
      "</openDialog>\n<openDialog id='plain' title='Plain'><d><label id='l' value='Nothing'/></d>"
      "</openDialog>\n");
  ScrollTextWindow* story = client->storyWindow();
  ASSERT_NE(story, nullptr);
  auto holder = TeskDomNode::createElement("p");
  ASSERT_EQ(holder->parse("<a exist='7' noun='crate'>crate</a>"), "");
  auto crate = LinkData::create(*holder->firstChild());
  struct Case {
    const char* dialog;
    Lines sent;
  };
  // The target attribute decides: "hands" names lefthand and gets the drag with the link's number
  // 7, while "plain" has no target and nothing may be sent.
  for (const Case& c : {Case{"hands", {"_drag #7 lefthand"}}, Case{"plain", {}}}) {
    DynamicDialog& target = dialog(c.dialog);
    // Over the dialog (the desktop finds the dialog from any of its windows).
    textAreas->pointerOver = target.clientWindow();
    LinkDrag& drag = LinkDrag::instance();
    drag.press(crate, story->textArea(), {10, 10});
    // From 10,10 to 60,60 is far enough for the press to become a drag. If it had not, the release
    // would prove nothing about dropping, hence the ASSERT that follows.
    drag.move({60, 60});
    ASSERT_TRUE(drag.dragging());
    drag.release({60, 60}, true);
    // sent() empties the capture on each pass, so the empty list expected for "plain" is not
    // spoilt by the drag before it.
    EXPECT_EQ(sent(), c.sent) << c.dialog;
  }
}

}  // namespace
}  // namespace kestrane::test
