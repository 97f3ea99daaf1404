/*
 * Drives the command line's settings dialog as a user would, by mouse presses on named skin
 * elements and by the callbacks its window was given. DialogWindows stands in for the desktop and
 * records what the dialog asks of it, and scripted menus and fonts answer in place of the real
 * ones. Asking for the dialog's instance opens it if none is there, so the first press in a test
 * is also what opens it. Choices stay inside the dialog, shown in its previews, until "CIOkay" or
 * Enter writes them to the command line's node; the other ways out drop them. Settings a test
 * wants the dialog to start from must therefore be loaded before its first press.
 */
#include "kestrane/dialogs/cmdinput/CommandInputDialog.h"

#include <gtest/gtest.h>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/skinhost/PaletteColors.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/dialogs/cmdinput/CommandInputWindows.h"
#include "kestrane/dialogs/skinned/RetiredDialogs.h"
#include "support/kestrane/automation/input/InputFixture.h"
#include "support/kestrane/platform/ScriptedFonts.h"

namespace kestrane::test {
namespace {

// A pop-up window numbered 700 on a main window at (100, 100) of 1000 x 700; the main window's
// enabled state as the dialog left it.
struct DialogWindows : CommandInputWindows {
  skin::WindowId makeDialogWindow(int x, int y, int width, int height, std::function<void()> close,
                                  std::function<void(bool)> keyed) override {
    made.push_back({x, y, width, height});
    // Both callbacks are kept here even after the dialog closes, so a test can also fire one late.
    // The next dialog's window replaces them.
    closeRequest = std::move(close);
    keyRequest = std::move(keyed);
    return 700;
  }
  bool mainWindowPlacement(ScreenRect& mainWindow, ScreenRect& workArea) override {
    mainWindow = {100, 100, 1100, 800};
    workArea = {0, 0, 1280, 800};
    return true;
  }
  skin::Point clientToScreen(skin::WindowId, skin::Point client) override { return {client.x + 1000, client.y}; }
  void setMainWindowEnabled(bool enabled) override { mainEnabled = enabled; }

  std::vector<std::vector<int>> made;
  std::function<void()> closeRequest;
  std::function<void(bool)> keyRequest;
  bool mainEnabled = true;
};

class CommandInputDialogTest : public InputFixture {
 protected:
  CommandInputDialogTest() : windowsInstallation_(windows) {
    platform::Services::instance().install(std::shared_ptr<platform::FontService>(fonts));
  }
  // Runs while the fake windows are still installed, so a dialog left open by a test closes
  // against them and does not reach the next test.
  ~CommandInputDialogTest() override { CommandInputDialog::close(); }

  // Opens the dialog when there is none. To check that it has closed, use
  // CommandInputDialog::existing(), since this call would bring up a new one.
  CommandInputDialog& dialog() {
    CommandInputDialog* open = CommandInputDialog::instance();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  SkinElement* object(const char* name) { return dialog().form()->findChild(name, false); }
  // The left button goes down and up on the middle of a named object of the dialog, through the
  // skin engine as the window side feeds it.
  void press(const char* name) {
    SkinElement* element = object(name);
    // A failed assert leaves only this helper; the calling test runs on.
    ASSERT_NE(element, nullptr) << name;
    EdgeRect r;
    element->position(dialog().form(), r);
    const skin::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Read once, so that press and release go to the same window: if the press closed the dialog,
    // asking dialog() again would open another.
    const skin::WindowId window = dialog().window();
    skinHost->engine().mouseDown(window, skin::button::kLeft, p);
    skinHost->engine().mouseUp(window, skin::button::kLeft, p);
  }
  // Picks a colour for a target swatch from a cell of the palette.
  void pick(const char* target, const char* cell) {
    // The swatch has to come first, since a palette cell gives its colour to the target chosen
    // before it.
    press(target);
    press(cell);
  }
  TeskDomNode& cmdline() { return *input().cmdlineNode(); }

  std::shared_ptr<DialogWindows> windows = std::make_shared<DialogWindows>();
  std::shared_ptr<platform::ScriptedFonts> fonts = std::make_shared<platform::ScriptedFonts>();

 private:
  // Declared after windows because members are built in that order and this one is constructed
  // from it.
  CommandInputWindowsInstallation windowsInstallation_;
};

TEST_F(CommandInputDialogTest, OpensOnceCentredOverADisabledMainWindowShowingTheLinesSettings) {
  cmdline().setAttribute("histMin", "4");
  // Brings the changed attribute into the input before dialog() below opens the dialog on those
  // settings.
  input().loadSettings();
  CommandInputDialog& opened = dialog();
  EXPECT_EQ(CommandInputDialog::instance(), &opened);
  // Centred on the main window: 100 + (1000 - 480) / 2 = 360 across and 100 + (700 - 476) / 2 =
  // 212 down. The bottom edge at 688 stays inside the work area of 800.
  EXPECT_EQ(windows->made, (std::vector<std::vector<int>>{{360, 212, 480, 476}}));
  EXPECT_FALSE(windows->mainEnabled);
  EXPECT_EQ(object("Selection")->getText(), "4");
  EXPECT_EQ(opened.historyChoice(), 4);
  EXPECT_EQ(opened.foreground(), "skin");
  // getBarColor takes false for the round-time bar and true for the cast-time bar.
  EXPECT_EQ(opened.roundTimeColor(), getBarColor(false));
  EXPECT_EQ(object("RegularFontNameLbl")->getText(),
            input().font()->faceName() + ", " + std::to_string(input().font()->pointSize()) + "pt");

  press("CICancel");
  EXPECT_EQ(CommandInputDialog::existing(), nullptr);
  EXPECT_TRUE(windows->mainEnabled);
  EXPECT_EQ(skinWindows.destroyed, (std::vector<skin::WindowId>{700}));
}

TEST_F(CommandInputDialogTest, AChosenThresholdIsStoredOnOkayAndAMenuDismissedOrForeignIdChangesNothing) {
  press("DropDownArrow");
  EXPECT_EQ(skinWindows.menusShown, 1);
  ASSERT_EQ(dialog().historyMenu().items.size(), 10u);
  EXPECT_EQ(dialog().historyMenu().items[3].text, "3");
  // Menu ids are one above the threshold they stand for, as 0 already means a dismissed menu: id 4
  // chooses 3.
  skinWindows.menuAnswers = {4};
  press("DropDownArrow");
  EXPECT_EQ(object("Selection")->getText(), "3");
  // The first menu was dismissed (0); neither that nor an id the menu never offered counts.
  dialog().onMenuCommand(0);
  dialog().onMenuCommand(46);
  // The ten items have the ids 1 to 10, so 11 is the first one past the end.
  dialog().onMenuCommand(11);
  EXPECT_EQ(dialog().historyChoice(), 3);
  press("CIOkay");
  EXPECT_EQ(CommandInputDialog::existing(), nullptr);
  EXPECT_EQ(cmdline().getAttribute("histMin"), "3");
  EXPECT_EQ(input().historyMin(), 3);
}

TEST_F(CommandInputDialogTest, ColoursPickedReachTheCommandLineAndTheBarsOnOkay) {
  // Kept to show at the end that the input resolved "@5" to the colour of palette entry 5, while
  // the node stores the reference itself.
  const std::string entry5 = PaletteColors::instance()->entry(5)->getAttribute("color");
  pick("foregroundColor", "pal-5");
  pick("backgroundColor", "pal-7");
  pick("rtColor", "pal-transparent");
  pick("ctColor", "pal-9");
  EXPECT_EQ(dialog().foreground(), "@5");
  EXPECT_EQ(dialog().background(), "@7");
  EXPECT_EQ(dialog().roundTimeColor(), "");
  EXPECT_EQ(dialog().castTimeColor(), "@9");
  // The previews follow: the round-time bar is not drawn, the cast-time bar is.
  EXPECT_EQ(object("InputBox")->textColor(), parseColor("@5", "PresetInputBox", true));
  EXPECT_TRUE(object("rtColor")->findChild("transparent", false)->visible());
  EXPECT_FALSE(object("ctColor")->findChild("transparent", false)->visible());
  for (int i = 1; i <= 5; ++i) {
    EXPECT_FALSE(object(("rtBar" + std::to_string(i)).c_str())->visible()) << i;
    EXPECT_TRUE(object(("ctBar" + std::to_string(i)).c_str())->visible()) << i;
    EXPECT_EQ(object(("ctBar" + std::to_string(i)).c_str())->backgroundColor(), parseColor("@9", "", false));
  }
  // The preview has the new colour, but the real command line must not change before "CIOkay".
  EXPECT_NE(input().textColor(), parseColor("@5", "PresetInputBox", true));

  press("CIOkay");
  EXPECT_EQ(cmdline().getAttribute("fgcolor"), "@5");
  EXPECT_EQ(cmdline().getAttribute("bgcolor"), "@7");
  EXPECT_EQ(input().textColor(), parseColor(entry5, "", true));
  EXPECT_EQ(input().backgroundColor(), parseColor("@7", "PresetInputBox", false));
  EXPECT_EQ(getBarColor(false), "");
  EXPECT_EQ(getBarColor(true), "@9");
}

TEST_F(CommandInputDialogTest, ATransparentBackgroundIsRefusedWithItsMessage) {
  pick("backgroundColor", "pal-transparent");
  // The refusal leaves the earlier choice in place, and exactly one message box tells of it.
  EXPECT_EQ(dialog().background(), "skin");
  ASSERT_EQ(services.boxes->shown().size(), 1u);
  EXPECT_EQ(services.boxes->shown()[0].request.title, "Unable to set color");
  EXPECT_EQ(services.boxes->shown()[0].request.text, "Can't set it to use a transparent background");
}

TEST_F(CommandInputDialogTest, CancelCloseAndTheDesktopsCloseLeaveTheSettingsAsTheyWere) {
  cmdline().setAttribute("histMin", "2");
  input().loadSettings();
  const std::string before = cmdline().getMarkup();
  // Starts from the font in use and changes only the face, so that the dialog gets a complete font
  // back.
  fonts->nextChoice = input().font()->logicalFont();
  fonts->nextChoice->faceName = "Courier";
  for (const char* leave : {"CICancel", "close", "the desktop"}) {
    pick("foregroundColor", "pal-3");
    press("ChangeRegular");
    EXPECT_EQ(dialog().font().faceName(), "Courier") << leave;
    // Supplies the answer for the "ChangeRegular" press of the next round.
    fonts->nextChoice = input().font()->logicalFont();
    fonts->nextChoice->faceName = "Courier";
    // Reset puts 0 and "skin" into the dialog although histMin is stored as 2, so the markup check
    // below also proves that a reset is not written until it is confirmed.
    press("CIReset");
    EXPECT_EQ(dialog().historyChoice(), 0) << leave;
    EXPECT_EQ(dialog().foreground(), "skin") << leave;
    if (std::string(leave) == "the desktop")
      windows->closeRequest();
    else
      press(leave);
    EXPECT_EQ(CommandInputDialog::existing(), nullptr) << leave;
    EXPECT_EQ(cmdline().getMarkup(), before) << leave;
    EXPECT_TRUE(windows->mainEnabled) << leave;
  }
}

// The desktop's keys answer as the buttons do: Escape leaves the settings as they were, Enter
// keeps what was chosen.
TEST_F(CommandInputDialogTest, EscapeLeavesAsCancelDoesAndEnterSavesAsOkayDoes) {
  const std::string before = cmdline().getMarkup();
  skinWindows.menuAnswers = {6};
  press("DropDownArrow");
  ASSERT_EQ(dialog().historyChoice(), 5);
  // false stands for Escape and true for Enter.
  windows->keyRequest(false);
  EXPECT_EQ(CommandInputDialog::existing(), nullptr);
  EXPECT_EQ(cmdline().getMarkup(), before);
  EXPECT_TRUE(windows->mainEnabled);

  // The first dialog is gone, so the press below opens a second one, whose window replaces
  // keyRequest with its own callback.
  skinWindows.menuAnswers = {6};
  press("DropDownArrow");
  ASSERT_EQ(dialog().historyChoice(), 5);
  windows->keyRequest(true);
  EXPECT_EQ(CommandInputDialog::existing(), nullptr);
  EXPECT_EQ(cmdline().getAttribute("histMin"), "5");
  EXPECT_TRUE(windows->mainEnabled);
  // A key that comes after the dialog has gone does nothing.
  windows->keyRequest(true);
  EXPECT_EQ(CommandInputDialog::existing(), nullptr);
}

TEST_F(CommandInputDialogTest, TheFontLabelNamesBoldAndItalic) {
  platform::LogicalFont font = input().font()->logicalFont();
  font.faceName = "Verdana";
  // Adding 36, half of 72, rounds to the nearest pixel: 996 / 72 gives 13, negated to -13. Back in
  // points that is 13 * 72 / 96 = 9.75, so the label reads 10pt only if it rounds as well.
  font.height = -(10 * 96 + 36) / 72;  // 10 points at 96 dots an inch
  font.weight = 700;
  font.italic = true;
  fonts->nextChoice = font;
  press("ChangeRegular");
  EXPECT_EQ(object("RegularFontNameLbl")->getText(), "Verdana, 10pt, Bold, Italic");
  skin::Font shown;
  // The preview box must take on the whole font and not just its name.
  object("InputBox")->getFont(shown);
  EXPECT_EQ(shown.face, "Verdana");
  EXPECT_EQ(shown.weight, 700);
  EXPECT_TRUE(shown.italic);
  press("CIOkay");
  EXPECT_EQ(cmdline().getAttribute("face"), "Verdana");
  EXPECT_EQ(input().font()->logicalFont().weight, 700);
}

TEST_F(CommandInputDialogTest, OkayClosesTheDialogAtOnceAndDestroysItOnlyOnTheNextTurn) {
  press("CIOkay");
  EXPECT_EQ(CommandInputDialog::existing(), nullptr);
  EXPECT_TRUE(windows->mainEnabled);
  // The okay arrives through a mouse event on one of the dialog's own elements, so the object has
  // to outlive that call. It waits among the retired dialogs until the clock moves on.
  EXPECT_TRUE(RetiredDialogs::exists());
  services.clock->advance(1);
  EXPECT_FALSE(RetiredDialogs::exists());
}

// The font dialog offers weights above bold (extra bold, black): they read as bold too.
TEST_F(CommandInputDialogTest, TheFontLabelCallsEveryWeightFromBoldUpBold) {
  const struct {
    int weight;
    const char* label;
  } cases[] = {{400, "Verdana, 10pt"},
               {600, "Verdana, 10pt"},
               {700, "Verdana, 10pt, Bold"},
               {800, "Verdana, 10pt, Bold"},
               {900, "Verdana, 10pt, Bold"}};
  // One dialog stays open for all the cases, and each choice replaces the one before. The label
  // turns bold at 700; 600 is still plain.
  for (const auto& c : cases) {
    platform::LogicalFont font = input().font()->logicalFont();
    font.faceName = "Verdana";
    font.height = -(10 * 96 + 36) / 72;
    font.weight = c.weight;
    font.italic = false;
    fonts->nextChoice = font;
    press("ChangeRegular");
    EXPECT_EQ(object("RegularFontNameLbl")->getText(), c.label) << c.weight;
  }
}

TEST_F(CommandInputDialogTest, WithoutAWindowToShowItInThereIsNoDialog) {
  // The base class makes no window. This installation takes the place of the fixture's, whose
  // record must therefore stay empty.
  CommandInputWindowsInstallation none(std::make_shared<CommandInputWindows>());
  EXPECT_EQ(CommandInputDialog::instance(), nullptr);
  EXPECT_TRUE(windows->made.empty());
}

// The server keeps the command line's settings: the next change record it gets carries what
// "CIOkay" stored.
TEST_F(CommandInputDialogTest, TheNextSettingsUpdateForTheServerCarriesTheDialogsColours) {
  // A first login: no settings of that character exist yet.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kestrane-cmdinput-" + std::to_string(::getpid()));
  // The folder is named by process id, and ids come round again, so leftovers of an earlier run
  // are cleared to make this a first login.
  std::filesystem::remove_all(folder);
  platform::Services::instance().install(
      std::shared_ptr<platform::UserFolders>(std::make_shared<platform::FixedUserFolders>(folder.string() + "/")));
  resetSettingsFolders();
  services.link->lineWriter = &lines;
  auto root = TeskDomNode::createElement("input");
  ASSERT_EQ(root->parse("<playerID id='4711'/><settingsInfo instance='GS4' crc='1' major=''/>"), "");
  for (TeskDomNode* tag = root->firstChild(); tag != nullptr;) {
    // Taken before the handler runs, so that the walk goes on even if the handler removes the tag
    // from the tree.
    TeskDomNode* next = tag->nextSibling();
    ServerCommandRegistry::find(tag->getName())->handle(tag, root.get());
    tag = next;
  }
  ASSERT_TRUE(Settings::instance()->serverSettingsReceived());
  // Lets lines still due from the login go out and drops them, so that an update found below was
  // sent after the dialog's choices.
  services.clock->advance(3000);
  lines.take();

  pick("foregroundColor", "pal-5");
  pick("ctColor", "pal-transparent");
  press("CIOkay");
  services.clock->advance(3000);
  std::string update;
  for (const std::string& line : lines.take())
    if (line.rfind("<stgupd>", 0) == 0) update = line;

  EXPECT_NE(update.find("@5"), std::string::npos) << update;
  EXPECT_NE(update.find("cmdline"), std::string::npos) << update;
  // The link holds a plain pointer to lines, so it is cleared before the test ends.
  services.link->lineWriter = nullptr;
  resetSettingsFolders();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kestrane::test
