// The window settings dialog on the default skin through the skin engine's clicks, with the
// pop-up, frame and text-area windows faked, down to the text window it sets up, the settings
// store and the lines to the server.
#include "kestrane/dialogs/windowsettings/WindowSettingsDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/link/streams/TextAreaWindows.h"
#include "kestrane/link/windows/FrameWindows.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"
#include "support/kestrane/link/streams/FakeTextAreaWindows.h"
#include "support/kestrane/link/windows/FakeFrameWindows.h"
#include "support/kestrane/platform/ScriptedFonts.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class WindowSettingsDialogTest : public PopupFixture {
 protected:
  WindowSettingsDialogTest() : framesInstallation_(frames), areasInstallation_(areas), dialogsInstallation_(dialogs) {
    // The font service is in place before the windows are made, since creating them gives them
    // their fonts.
    platform::Services::instance().install(std::shared_ptr<platform::FontService>(fonts));
    story = makeWindow("smain");
    chatter = makeWindow("schatter");
    // Only this window offers the names filter; the story window is the one with a prompt style.
    // The tests use both differences.
    chatter->setNameFilterOffered(true);
    sent();
    boxes();
  }
  ~WindowSettingsDialogTest() override {
    // The dialog goes before the window it is set on, and both windows go while the fakes are
    // still installed, as members are destroyed only after this body.
    WindowSettingsDialog::cancelDialog();
    chatter.reset();
    story.reset();
  }

  // A saved text window with its windows, so that it has its fonts.
  std::unique_ptr<ScrollTextWindow> makeWindow(const std::string& key) {
    auto made = std::make_unique<ScrollTextWindow>(2, key, key, "", 300, 200, "");
    made->create(FakeFrameWindows::kFloatArea, 0, 0);
    return made;
  }
  // Opens the dialog the way a player's request does, through the window, which is why the
  // settings dialogs must be installed. An open dialog for another window is replaced, so
  // references to it must not be used afterwards.
  WindowSettingsDialog& open(ScrollTextWindow& window) {
    window.openSettingsDialog();
    WindowSettingsDialog* dialog = WindowSettingsDialog::existing();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  // Looks the dialog up afresh on each call, as a test may have replaced it since. One must be
  // open.
  const SkinnedPopup& popup() { return WindowSettingsDialog::existing()->popup(); }
  SkinElement* object(const char* name) { return popup().form()->findChild(name, false); }
  // A colour target, then a cell of the palette, as the player presses them.
  void pick(const char* target, const char* cell) {
    pressOn(popup(), target);
    pressOn(popup(), cell);
  }
  // The commands sent, without the sample window's closing notices.
  Lines commands() {
    Lines out;
    // rfind with position 0 matches only at the start of the line, so a command that has the text
    // further on is kept.
    for (const std::string& line : sent())
      if (line.rfind("_swclose ", 0) != 0) out.push_back(line);
    return out;
  }
  // A window without an entry gives "(none)", so markup taken before and after an action can be
  // compared even if nothing was ever saved.
  std::string storedMarkup(const std::string& key) {
    const TeskDomNode* entry = Settings::instance()->findEntry("stream", key);
    return entry != nullptr ? entry->getMarkup() : "(none)";
  }
  // The label shows this height and weight as "13pt, Bold", and the store writes the weight as
  // "bold".
  platform::LogicalFont serif() {
    platform::LogicalFont font;
    font.faceName = "Liberation Serif";
    font.height = -17;
    font.weight = 700;
    return font;
  }

  // The fakes are declared ahead of the installations because members are initialised in order of
  // declaration, and each installation is built from one of these.
  std::shared_ptr<FakeFrameWindows> frames = std::make_shared<FakeFrameWindows>();
  std::shared_ptr<FakeTextAreaWindows> areas = std::make_shared<FakeTextAreaWindows>();
  std::shared_ptr<WindowSettingsDialogs> dialogs = std::make_shared<WindowSettingsDialogs>();
  std::shared_ptr<platform::ScriptedFonts> fonts = std::make_shared<platform::ScriptedFonts>();
  std::unique_ptr<ScrollTextWindow> story;
  std::unique_ptr<ScrollTextWindow> chatter;

 private:
  FrameWindowsInstallation framesInstallation_;
  TextAreaWindowsInstallation areasInstallation_;
  StreamSettingsDialogsInstallation dialogsInstallation_;
};

TEST_F(WindowSettingsDialogTest, SettingsOpensItOverADisabledMainWindowShowingTheWindowsChoices) {
  // Stored before the dialog is opened, which picks its radio button and the sample's prompt from
  // this setting.
  Settings::instance()->setMisc("promptStyle", "Simple");
  WindowSettingsDialog& dialog = open(*story);
  EXPECT_FALSE(popups->mainEnabled);
  EXPECT_EQ(&dialog.target(), story.get());
  EXPECT_TRUE(object("SimplePromptRadio")->isChecked());
  EXPECT_TRUE(object("PromptSytleBox")->visible());
  // The story window offers no names filter.
  EXPECT_FALSE(object("NamesFilterChk")->visible());
  EXPECT_EQ(textOf(popup(), "RegularFontNameLbl"),
            story->regularFont()->faceName() + ", " + std::to_string(story->regularFont()->pointSize()) + "pt");
  // The sample shows the text, the column lines and the chosen prompt.
  ASSERT_NE(dialog.sample(), nullptr);
  EXPECT_EQ(dialog.sample()->key(), WindowSettingsDialog::kSampleKey);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < dialog.sample()->view().paragraphCount(); ++i) {
    const Paragraph* p = dialog.sample()->view().paragraphAt(i);
    // Output paragraphs are left out. Of the rest the first must be the sample sentence and the
    // last the chosen prompt, which is ">" for "Simple".
    if (!p->isOutput()) texts.emplace_back(p->text());
  }
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Here you see a sample using the normal font.");
  EXPECT_EQ(texts.back(), ">");

  // Another window's settings replace the open dialog: no prompt style there, its names filter.
  chatter->setNamesFilter(true);
  open(*chatter);
  EXPECT_FALSE(object("PromptSytleBox")->visible());
  EXPECT_FALSE(object("PromptStyleLbl")->visible());
  EXPECT_TRUE(object("NamesFilterChk")->visible());
  EXPECT_TRUE(object("NamesFilterChk")->isChecked());
  // The box starts out checked from the window's own setting, so this click turns the filter off;
  // the window learns of it with Okay.
  click(popup(), "NamesFilterChk");
  click(popup(), "WSOkay");
  EXPECT_EQ(WindowSettingsDialog::existing(), nullptr);
  EXPECT_TRUE(popups->mainEnabled);
  EXPECT_FALSE(chatter->namesFilter());
  // Only the story window's dialog writes the prompt style.
  EXPECT_EQ(Settings::instance()->getMisc("promptStyle"), "Simple");
  // Neither the replaced story dialog nor this Okay may send the server a command.
  EXPECT_EQ(commands(), Lines{});
}

TEST_F(WindowSettingsDialogTest, ThePromptStyleChosenIsStoredAndTheStoryWindowAndServerAreTold) {
  struct Case {
    const char* radio;
    const char* style;
    Lines shown;
    Lines sent;
  };
  // An empty list means that no command goes out, while {""} means one empty command. "No" marks
  // the prompt as off in the story window and sends nothing; the other two styles each send the
  // empty line.
  for (const Case& c : {Case{"NoPromptRadio", "No", {"[smain] [prompt off]"}, {}},
                        Case{"StatusPromptRadio", "Status", {"[smain] "}, {""}},
                        Case{"SimplePromptRadio", "Simple", {"[smain] "}, {""}}}) {
    SCOPED_TRACE(c.style);
    // The shown lines pile up over the rounds and are cleared by hand, whereas commands() empties
    // its record itself.
    streams->shown.clear();
    open(*story);
    click(popup(), c.radio);
    EXPECT_TRUE(object(c.radio)->isChecked());
    click(popup(), "WSOkay");
    EXPECT_EQ(Settings::instance()->getMisc("promptStyle"), c.style);
    EXPECT_EQ(streams->shown, c.shown);
    EXPECT_EQ(commands(), c.sent);
  }
}

TEST_F(WindowSettingsDialogTest, AFontAndColoursChosenShowInTheWindowAndAreSavedOnOkay) {
  open(*story);
  // The choice is set ahead of the click because the font chooser is answered while the click is
  // handled.
  fonts->nextChoice = serif();
  click(popup(), "ChangeRegular");
  // The sample has the font at once, the window not yet.
  EXPECT_EQ(WindowSettingsDialog::existing()->sample()->regularFont()->faceName(), "Liberation Serif");
  EXPECT_EQ(textOf(popup(), "RegularFontNameLbl"), "Liberation Serif, 13pt, Bold");
  EXPECT_NE(story->regularFont()->faceName(), "Liberation Serif");
  pick("foregroundColor", "pal-5");
  pick("backgroundColor", "pal-77");
  // The cell's number becomes the setting: "pal-5" gives "@5". The dialog holds it as this text,
  // and only the sample turns it into a colour.
  EXPECT_EQ(WindowSettingsDialog::existing()->foreground(), "@5");
  EXPECT_EQ(WindowSettingsDialog::existing()->background(), "@77");
  // The target button is painted in the colour the sample really uses, so the two can't drift
  // apart.
  EXPECT_EQ(object("foregroundColor")->backgroundColor(),
            WindowSettingsDialog::existing()->sample()->foregroundColor());

  click(popup(), "WSOkay");
  EXPECT_EQ(story->regularFont()->faceName(), "Liberation Serif");
  EXPECT_EQ(story->foregroundSetting(), "@5");
  EXPECT_EQ(story->backgroundSetting(), "@77");
  // Okay saves as well as applies: the entry is found under the window's key, with the colours as
  // attributes and the font as a child element.
  const TeskDomNode* saved = Settings::instance()->findEntry("stream", "smain");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->getAttribute("fgcolor"), "@5");
  EXPECT_EQ(saved->getAttribute("bgcolor"), "@77");
  ASSERT_NE(saved->findChild("font"), nullptr);
  EXPECT_EQ(saved->findChild("font")->getAttribute("face"), "Liberation Serif");
  EXPECT_EQ(saved->findChild("font")->getAttribute("weight"), "bold");
}

TEST_F(WindowSettingsDialogTest, CancelAndClosingChangeNothingEvenAfterAFontWasChosen) {
  // Both endings start from the same state, because the first round must have left the window, the
  // store and the prompt style untouched.
  for (const char* ending : {"WSCancel", "close"}) {
    SCOPED_TRACE(ending);
    const std::string before = storedMarkup("smain");
    const std::string face = story->regularFont()->faceName();
    open(*story);
    fonts->nextChoice = serif();
    click(popup(), "ChangeRegular");
    fonts->nextChoice = serif();
    click(popup(), "ChangeColumn");
    pick("foregroundColor", "pal-9");
    // A changed prompt style is the choice that would reach the store and the server on Okay, so
    // it is made here too.
    click(popup(), "NoPromptRadio");
    click(popup(), ending);
    EXPECT_EQ(WindowSettingsDialog::existing(), nullptr);
    EXPECT_TRUE(popups->mainEnabled);
    EXPECT_EQ(story->regularFont()->faceName(), face);
    EXPECT_EQ(storedMarkup("smain"), before);
    EXPECT_EQ(Settings::instance()->getMisc("promptStyle"), "");
    EXPECT_EQ(commands(), Lines{});
  }
  // The window manager's close is a cancel too.
  open(*story);
  // The id is copied first, as the popup it is read from goes away with the dialog.
  const skin::WindowId window = popup().window();
  popups->closeByWindowManager(window);
  EXPECT_EQ(WindowSettingsDialog::existing(), nullptr);
  EXPECT_TRUE(popups->mainEnabled);
}

TEST_F(WindowSettingsDialogTest, ATransparentBackgroundIsRefusedAndTheFormerOneKept) {
  open(*story);
  // A valid colour goes first, so that the check below can tell "kept the former one" from "fell
  // back to the window's initial one".
  pick("backgroundColor", "pal-12");
  pick("backgroundColor", "pal-transparent");
  EXPECT_EQ(boxes(), Lines{"Unable to set color: Can't set a window to use a transparent background"});
  EXPECT_EQ(WindowSettingsDialog::existing()->background(), "@12");
  // The skin's own colour is a choice of its own.
  pick("foregroundColor", "pal-skin");
  EXPECT_EQ(WindowSettingsDialog::existing()->foreground(), "skin");
}

TEST_F(WindowSettingsDialogTest, TheDialogGoesWhenTheServerDeletesItsWindowAndOkayThenTouchesNothing) {
  open(*chatter);
  const skin::WindowId window = popup().window();
  // The dialog refers to its window as its target, so the window's end must take the dialog along,
  // enable the main window again and remove the pop-up.
  chatter.reset();
  EXPECT_EQ(WindowSettingsDialog::existing(), nullptr);
  EXPECT_TRUE(popups->mainEnabled);
  EXPECT_EQ(popups->find(window), nullptr);
  // Deleting another window leaves an open dialog alone.
  open(*story);
  // Made and deleted while the dialog is open on the story window, to show that the dialog goes by
  // its own target and not by just any window's end.
  auto other = makeWindow("sother");
  other.reset();
  EXPECT_NE(WindowSettingsDialog::existing(), nullptr);
}

TEST_F(WindowSettingsDialogTest, ADialogEndedFromItsOwnButtonIsDeletedOnlyAfterTheClickReturns) {
  open(*story);
  // The click is still running inside the dialog's own pop-up here, so deleting the dialog at once
  // would pull it from under its caller.
  click(popup(), "WSCancel");
  // Gone for everyone at once; the object itself goes at the next turn of the event loop.
  EXPECT_EQ(WindowSettingsDialog::existing(), nullptr);
  // Moving the faked clock on runs the postponed deletion, which must not disturb the dialog
  // opened next.
  services.clock->advance(1);
  open(*story);
  EXPECT_NE(WindowSettingsDialog::existing(), nullptr);
}

}  // namespace
}  // namespace kestrane::test
