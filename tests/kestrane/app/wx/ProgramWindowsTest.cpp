// The program's windows on wx under Xvfb: the main window, the skin's form on it and the layout
// following its size, the story window showing what the server sends, the command line in the
// bottom bar, the windows panel's log boxes, and closing it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kestrane/app/Client.h"
#include "kestrane/app/wx/ProgramWindows.h"
#include "kestrane/app/wx/WxMainWindow.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/input/wx/WxCommandLine.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/dialogs/help/HelpDialog.h"
#include "kestrane/dialogs/macros/MacrosButton.h"
#include "kestrane/dialogs/options/MiscOptionsDialog.h"
#include "kestrane/dialogs/options/OptionsDialog.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/wx/WxTextAreaWindows.h"
#include "kestrane/link/text/Paragraph.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/Logging.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/WindowsPanel.h"
#include "kestrane/link/windows/wx/WxFrameWindows.h"
#include "kestrane/platform/Seam.h"
#include "support/kestrane/app/RecordingProgramLink.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/FixedUserFolders.h"
#include "support/kestrane/platform/ScriptedFileDialogs.h"
#include "support/kestrane/platform/wx/ToolkitGeometry.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

class ProgramWindowsTest : public ::testing::Test {
 protected:
  // The order matters: the test services come first, then the user folders are replaced among
  // them, and only then are the windows built on top. A failed assertion here skips the test's
  // body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-appwx-XXXXXX").string();
    // mkdtemp writes the name it made over the six X's in place, so it needs the writable buffer,
    // and folder_ can take the name only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    services_.emplace();
    services_->process->setProgramFile(KESTRANE_PROGRAM);
    platform::Services::instance().install(
        std::shared_ptr<platform::UserFolders>(std::make_shared<platform::FixedUserFolders>(folder_ + "/")));
    // Comes after the install, and again in TearDown, so that no settings folder of one test is
    // carried into another.
    resetSettingsFolders();
    link = std::make_shared<RecordingProgramLink>();
    // The shutdown wait watches the recording link's connected flag. Its sleep and pump steps do
    // nothing and it has no clock, so closing the program costs the test no real waiting: a server
    // that never closes is given up after 30 empty pumps.
    windows = std::make_unique<ProgramWindows>(
        link, ShutdownWaitSteps{[this] { return link->connected; }, [](std::int64_t) {}, [] {}, nullptr});
  }

  // Undoes SetUp backwards. The windows go while the services they use are still there, the event
  // loop then carries out the destruction wx has deferred, and only after that do the services go.
  // The folder is removed last; a failure to delete it lands in ec and does not fail the test.
  void TearDown() override {
    windows.reset();
    settle();
    services_.reset();
    resetSettingsFolders();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Each round runs the deferred calls, lets the toolkit handle its waiting events and sleeps 10
  // ms so that the display server can answer. The default 5 rounds therefore take at least 50 ms.
  static void settle(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Polls for up to 200 rounds of 10 ms, so at least two seconds pass before it gives up. The
  // condition is asked before each round and once more at the end, so it must bear being called
  // repeatedly; one that holds already costs no wait.
  static bool settleUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 200 && !condition(); ++i) settle(1);
    return condition();
  }

  // Shared with the program's windows, so a test can read what they asked of the link.
  std::shared_ptr<RecordingProgramLink> link;
  std::unique_ptr<ProgramWindows> windows;
  ClientTestServices& services() { return *services_; }

 private:
  std::string folder_;
  // Optional, so that the services begin and end where SetUp and TearDown say and not with the
  // fixture object.
  std::optional<ClientTestServices> services_;
};

TEST_F(ProgramWindowsTest, TheLayoutFollowsTheMainWindowsSizeOnScreenAtEveryStep) {
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  WxMainWindow* main = windows->mainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsShown());
  const WindowId bottom = windows->client().layout().bottomBarWindow();
  wxWindow* bar = windowOf(bottom);
  wxWindow* floatArea = windowOf(frameWindows().floatArea());
  ASSERT_NE(floatArea, nullptr);
  // Larger, smaller, larger again: each step is on screen at once, not one step later. (A window
  // manager may give the window a little less than asked: the layout follows what it gives.)
  for (const wxSize asked : {wxSize(1100, 760), wxSize(900, 640), wxSize(1200, 800)}) {
    main->SetClientSize(asked);
    wxSize size;
    // The size is read anew in each poll and kept for the checks below. For 1100 x 760 a width of
    // 1093 to 1107 and a height of 729 to 791 count as granted. The steps lie at least 200 apart
    // in width, so none can pass on the size of the one before.
    ASSERT_TRUE(settleUntil([&] {
      size = main->GetClientSize();
      // GetBottom() is the last row inside the bar, so in a client area 760 high it must be 759.
      // The rectangles allocated on screen are compared too, because wx can already report a
      // geometry that the toolkit has not yet carried out.
      return std::abs(size.x - asked.x) < 8 && std::abs(size.y - asked.y) < 32 &&
             bar->GetRect().GetBottom() + 1 == size.y && allocatedRect(bar) == bar->GetRect() &&
             allocatedRect(floatArea) == floatArea->GetRect();
    })) << asked.x
        << "x" << asked.y << ": the bar is at " << bar->GetRect().GetBottom() << " (on screen "
        << allocatedRect(bar).GetBottom() << ") in " << size.y << ", the float area " << floatArea->GetSize().x
        << " wide (on screen " << allocatedRect(floatArea).width << ") in " << size.x;
    EXPECT_EQ(bar->GetSize().x, size.x);
    EXPECT_EQ(main->surface()->GetSize(), size);
    const EdgeRect area = frameWindows().rect(frameWindows().floatArea());
    EXPECT_EQ(area.width(), size.x);
    // The bottom edge is exclusive, so it equals the bar's top row when the two meet without a gap
    // or an overlap.
    EXPECT_EQ(area.bottom, bar->GetPosition().y);
    ASSERT_NE(PanelGroup::right(), nullptr);
    EXPECT_EQ(PanelGroup::right()->visibleHeight(), area.height());
  }
}

// The paragraphs of a stream window, as plain text.
std::vector<std::string> textOf(const ScrollTextWindow& window) {
  std::vector<std::string> lines;
  const TextView& view = window.view();
  // Each text is put into a string of its own, so the result does not depend on the paragraphs
  // staying alive.
  for (std::size_t i = 0; i < view.paragraphCount(); ++i) lines.emplace_back(view.paragraphAt(i)->text());
  return lines;
}

// Hands the bytes straight to the server interface, with no socket involved. Callers run settle()
// before they look at what was painted.
void receive(const std::string& bytes) { ServerInterface::instance().dataReceived(bytes.data(), bytes.size()); }

TEST_F(ProgramWindowsTest, TheStoryWindowShowsThePlainTextAndTheMarkupAndTheCommandLineSitsInTheBottomBar) {
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  WxMainWindow* main = windows->mainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(link->pumpTimerStarts, 1);
  ScrollTextWindow* story = windows->client().storyWindow();
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(StreamRegistry::instance().find("smain"), story);
  // Under wx the text area's handle is the window's own pointer, hence the cast.
  wxWindow* area = reinterpret_cast<wxWindow*>(story->textArea());
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(settleUntil([&] { return area->IsShownOnScreen(); }));
  // It fills the float area's width, as a window whose width follows the area's does.
  const EdgeRect floatArea = frameWindows().rect(frameWindows().floatArea());
  EXPECT_GT(area->GetSize().x, floatArea.width() / 2);

  receive("Welcome to the test harbour.\n");
  // The mode tag switches the markup on, so the style and bold tags have to come after it, while
  // the welcome line before it goes through as plain text.
  receive("<mode id=\"GAME\"/>\n<style id=\"roomName\"/>[The Quay]\n");
  receive("<style id=\"\"/>Boats knock against the <pushBold/>stones<popBold/>.\n");
  settle();
  // The lines are searched for and not compared as a whole, since the story may hold other text
  // too. The bold tags leave no trace in the text and do not split their sentence into several
  // paragraphs.
  const std::vector<std::string> shown = textOf(*story);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Welcome to the test harbour."), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "[The Quay]"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Boats knock against the stones."), shown.end());
  EXPECT_GT(WxTextAreaWindows::paintCount(), 0);

  // A window the server opens goes where its definition says: this one into the right panel.
  receive("<streamWindow id=\"chatter\" title=\"Chatter\" location=\"right\"/>\n");
  receive("<pushStream id=\"chatter\"/>Hello there.\n<popStream/>\n");
  settle();
  // The registry's names put an "s" before the server's id: "chatter" is found as "schatter", just
  // as the story is "smain".
  ScrollTextWindow* chatter = StreamRegistry::instance().find("schatter");
  ASSERT_NE(chatter, nullptr);
  // Compared whole: the new window holds the line sent between pushStream and popStream and
  // nothing of the story.
  EXPECT_EQ(textOf(*chatter), std::vector<std::string>{"Hello there."});
  ASSERT_NE(PanelGroup::right(), nullptr);
  EXPECT_NE(std::find_if(PanelGroup::right()->panels().begin(), PanelGroup::right()->panels().end(),
                         [&](const PanelFrame* panel) { return panel->window() == chatter; }),
            PanelGroup::right()->panels().end());

  // The command line sits in the bottom bar over its box.
  MainInput* input = MainInput::existing();
  ASSERT_NE(input, nullptr);
  wxWindow* line = windowOf(input->window().id());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetParent(), windowOf(windows->client().layout().bottomBarWindow()));
  EXPECT_TRUE(line->IsShownOnScreen());
  EXPECT_GT(line->GetSize().x, 100);
}

TEST_F(ProgramWindowsTest, KeysTypedAfterAClickAnywhereInTheWindowReachTheCommandLine) {
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  WxMainWindow* main = windows->mainWindow();
  ASSERT_NE(main, nullptr);
  main->Raise();
  windows->client().focusCommandLineNow();
  ScrollTextWindow* story = windows->client().storyWindow();
  ASSERT_NE(story, nullptr);
  wxWindow* storyText = reinterpret_cast<wxWindow*>(story->textArea());
  ASSERT_TRUE(settleUntil([&] { return storyText->IsShownOnScreen(); }));
  MainInput* input = MainInput::existing();
  ASSERT_NE(input, nullptr);
  wxWindow* bottomBar = windowOf(windows->client().layout().bottomBarWindow());
  struct Place {
    const char* what;
    wxWindow* window;
    wxPoint at;  // in the window
  };
  // Worked out only now that the story is on screen, because the points depend on the windows'
  // sizes. Each is in its own window's coordinates and is turned into a screen position just
  // before the click.
  const Place places[] = {
      {"the story's text", storyText, wxPoint(storyText->GetSize().x / 2, storyText->GetSize().y - 10)},
      {"the bottom bar", bottomBar, wxPoint(bottomBar->GetSize().x - 4, 4)},
      {"the top bar", main->surface(), wxPoint(main->surface()->GetSize().x / 2, 10)},
  };
  // The simulator's clicks and keys travel through the display server, so they reach whatever is
  // on top at that point. That is why the window was raised first and why each action is followed
  // by settle().
  wxUIActionSimulator player;
  for (const Place& place : places) {
    // Emptied for each place, so the text found below was typed after this click and is not left
    // over from the one before.
    input->edit().setText("");
    player.MouseMove(place.window->ClientToScreen(place.at));
    player.MouseClick();
    settle();
    player.Text("look");
    settle();
    EXPECT_EQ(input->edit().text(), "look") << "after a click on " << place.what;
  }
}

// Without the server's settings (as in the demo) the player's tick still starts the log: a save
// dialog in the logs folder names it. A cancelled dialog leaves the box unticked.
TEST_F(ProgramWindowsTest, TheWindowsPanelsLogBoxLogsWithoutTheServersSettings) {
  auto fileDialogs = std::make_shared<platform::ScriptedFileDialogs>();
  // In place before start(), so the program meets the scripted dialogs from the beginning. Until
  // answerNext() is called a dialog has no answer and counts as cancelled.
  platform::Services::instance().install(std::shared_ptr<platform::FileDialogService>(fileDialogs));
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  WxMainWindow* main = windows->mainWindow();
  ASSERT_NE(main, nullptr);
  main->Raise();
  ScrollTextWindow* story = windows->client().storyWindow();
  WindowsPanel* panel = WindowsPanel::existing();
  ASSERT_TRUE(story != nullptr && panel != nullptr);
  const WindowsPanel::Row* row = nullptr;
  for (const auto& r : panel->rows())
    if (r.window == story) row = &r;
  ASSERT_NE(row, nullptr);
  // The row holds the box's wx id, which is looked up among the children of the rows' window. The
  // cast gives null if there is no such child or if it is not a check box.
  auto* box = dynamic_cast<wxCheckBox*>(windowOf(panel->rowsWindow())->FindWindow(row->logged));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(settleUntil([&] { return box->IsShownOnScreen(); }));
  EXPECT_FALSE(box->GetValue());
  EXPECT_EQ(box->GetToolTipText(), "Write this window's text to the log file");
  wxUIActionSimulator player;
  // On a busy machine the click comes late, or lands while the panel still moves: look again.
  for (int attempt = 0; attempt < 3 && fileDialogs->shown().empty(); ++attempt) {
    // The centre of the box is worked out again for each try, since the panel may have moved it in
    // the meantime.
    player.MouseMove(box->GetScreenRect().GetPosition() + box->GetSize() / 2);
    player.MouseClick();
    settleUntil([&] { return !fileDialogs->shown().empty(); });
  }
  // Exactly one: if a late click and its repetition had both come through, the dialog would have
  // been asked for twice.
  ASSERT_EQ(fileDialogs->shown().size(), 1u);
  EXPECT_TRUE(fileDialogs->shown()[0].saving);
  // A cancelled dialog must leave all three alike: the box unticked, the window not logging and
  // the stream's settings entry without its mark.
  EXPECT_FALSE(box->GetValue());
  EXPECT_FALSE(story->isLogging());
  EXPECT_NE(Settings::instance()->findEntry("stream", "smain")->getAttribute("log"), "t");

  const std::string path = Logging::logsFolder() + "demo.txt";
  // Queued before the click, because the dialog is asked for and answered while the click is being
  // handled.
  fileDialogs->answerNext(path);
  // The pointer still rests on the box from the loop above, so no move is needed.
  player.MouseClick();
  settleUntil([&] { return fileDialogs->shown().size() == 2 && box->GetValue(); });
  ASSERT_EQ(fileDialogs->shown().size(), 2u);
  // The dialog is given the folder without its closing slash, while logsFolder() ends in one.
  EXPECT_EQ(fileDialogs->shown()[1].folder + "/", Logging::logsFolder());
  EXPECT_TRUE(box->GetValue());
  EXPECT_TRUE(story->isLogging());
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(ProgramWindowsTest, TheMacroSetDropDownWorksFromTheStart) {
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  ASSERT_NE(MacrosButton::existing(), nullptr);
  // The names are there although the server has sent nothing. The entry at index 9 bears the
  // number 9, not 10, so the numbering starts at 0.
  EXPECT_EQ(MacrosButton::existing()->setNames()[9], "Macro set 9");
}

TEST_F(ProgramWindowsTest, TheOptionsButtonDropsThePanelWhoseMoreOptionsOpenTheAdvancedOptions) {
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  OptionsDialog* panel = OptionsDialog::existing();
  ASSERT_NE(panel, nullptr);
  SkinForm* skin = skinForm();
  ASSERT_NE(skin, nullptr);
  skin::Object* button = skin->mainForm()->object()->findDescendant("Options Button");
  ASSERT_NE(button, nullptr);
  // Clicks through the skin's engine and not through the display server, so neither pointer nor
  // focus plays a part and the panel can be checked straight away.
  skin->engine().click(*button);
  ASSERT_TRUE(panel->isOpen());
  skin::Object* more = panel->panel()->object()->findDescendant("MiscellaneousButton");
  ASSERT_NE(more, nullptr);
  skin->engine().click(*more);
  // The panel closes within the click itself, while the advanced options appear only once the
  // test's clock moves on.
  EXPECT_FALSE(panel->isOpen());
  // The button's action runs after its click.
  services().clock->advance(1);
  EXPECT_NE(MiscOptionsDialog::existing(), nullptr);
}

// The help dialog's pages in the program's own windows: a pop-up of the skin's "HelpDialog" with
// the page in a text window of its own. With KESTRANE_SCREENSHOT_DIR set, each page is saved there
// as help-PAGE.png.
TEST_F(ProgramWindowsTest, TheHelpDialogShowsEachPageInTheProgramsWindows) {
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  // The splash's time is over.
  services().clock->advance(5000);
  settle(20);
  const std::pair<const char*, void (*)()> pages[] = {
      {"about", openAboutPage}, {"export", openExportHelp}, {"import", openImportHelp}};
  for (const auto& [name, open] : pages) {
    // Each page is opened without closing the one before, so the dialog is fetched again
    // afterwards and not kept from an earlier round.
    open();
    HelpDialog* dialog = HelpDialog::existing();
    ASSERT_NE(dialog, nullptr) << name;
    auto* popup = dynamic_cast<wxTopLevelWindow*>(windowOf(dialog->popup().window()));
    ASSERT_NE(popup, nullptr) << name;
    popup->Raise();
    // Repaints are gathered on the (test's) clock.
    for (int i = 0; i < 10; ++i) {
      // Both kinds of time have to pass: the test's clock releases the gathered repaints, and the
      // real event loop then carries them out. Ten rounds of 20 ms make 200 ms on the test's clock
      // for each page.
      services().clock->advance(20);
      settle(4);
    }
    EXPECT_TRUE(popup->IsShown()) << name;
    EXPECT_EQ(popup->GetClientSize(), wxSize(600, 370)) << name;
    // A lower bound and not an exact count, so the wording of a page can change while an empty
    // page still fails.
    EXPECT_GT(dialog->pageWindow()->view().paragraphCount(), 5u) << name;
    if (const char* folder = std::getenv("KESTRANE_SCREENSHOT_DIR")) {
      // Screen position and outer size, so the picture takes in the window's frame. A pop-up of
      // 600 x 400 at 100, 80 gives "-crop 600x400+100+80". The command is ImageMagick's import,
      // which is needed only when the variable is set.
      const wxRect area(popup->GetScreenPosition(), popup->GetSize());
      const std::string command = "import -window root -crop " + std::to_string(area.width) + "x" +
                                  std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
                                  std::to_string(area.y) + " " + folder + "/help-" + name + ".png";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
  }
  HelpDialog::close();
  settle();
  EXPECT_EQ(HelpDialog::existing(), nullptr);
}

TEST_F(ProgramWindowsTest, ClosingTheMainWindowSendsQuitOnceAndEndsIt) {
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  WxMainWindow* main = windows->mainWindow();
  ASSERT_NE(main, nullptr);
  // The second Close() comes before the event loop has run again, so the shutdown begun by the
  // first may still be under way. It must not send quit another time.
  main->Close();
  main->Close();
  EXPECT_EQ(link->quits, (std::vector<bool>{true}));
  // Shutting down may go on after Close() has returned, so it is waited for. From here on main
  // points to a window that is gone and must not be used.
  EXPECT_TRUE(settleUntil([&] { return windows->client().tornDown() && windows->mainWindow() == nullptr; }));
}

TEST_F(ProgramWindowsTest, TheProgramInstallsEverySeam) {
  ASSERT_TRUE(windows->start("/GDR/H127.0.0.1/P1/Kkey", "1.0.0.0"));
  // Walks the program's own list of seams, so one that is added to it later is checked without a
  // change here.
  for (const SeamList::Entry& seam : SeamList::all()) {
    // A seam with a built-in implementation works without being installed, so it is passed over.
    if (seam.builtIn) continue;
    EXPECT_TRUE(seam.installed()) << seam.name << " is not installed (" << seam.installer << " installs it)";
  }
  // The test's services stand in for the link's seams; the program's own must be in their place.
  EXPECT_NE(&linkHooks(), static_cast<LinkHooks*>(services().link.get()));
  EXPECT_NE(&streamWindowText(), static_cast<StreamWindowText*>(services().link.get()));
}

}  // namespace
}  // namespace kestrane::test
