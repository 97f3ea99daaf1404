// The options panel on the default skin: "Options Button" in the main form opens it, its buttons
// run the program's actions and close it, its toggles switch the media, and it closes on focus
// loss and Escape; clicks are injected through the skin engine, the pop-up's window is faked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/options/OptionsDialog.h"
#include "kestrane/dialogs/options/OptionsPanelActions.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

using Lines = std::vector<std::string>;

class OptionsDialogTest : public PopupFixture {
 protected:
  OptionsDialogTest() : actionsInstallation_(actions) {
    for (const auto& [button, name] : kActions) actions->set(button, [this, name = name] { opened.push_back(name); });
    MediaSwitches& media = MediaSwitches::instance();
    media.musicOff = true;
    media.soundsOff = false;
    media.imagesOff = false;
    streams->shown.clear();
  }
  ~OptionsDialogTest() override { OptionsDialog::destroyInstance(); }

  OptionsDialog& panel() {
    OptionsDialog* made = OptionsDialog::instance();
    EXPECT_NE(made, nullptr);
    return *made;
  }
  void clickMain(const char* name) {
    panel();
    skin::Object* object = skinHost->form().mainForm()->object()->findDescendant(name);
    ASSERT_NE(object, nullptr) << name;
    skinHost->engine().click(*object);
  }
  // The click, and what it leaves for after the event (a button's action).
  void clickPanel(const char* name) {
    ASSERT_TRUE(panel().isOpen()) << name;
    skin::Object* object = panel().panel()->object()->findDescendant(name);
    ASSERT_NE(object, nullptr) << name;
    skinHost->engine().click(*object);
    services.clock->advance(1);
  }
  bool toggleChecked(const char* name) {
    SkinElement* toggle = panel().panel()->findChild(name, false);
    return toggle != nullptr && toggle->isChecked();
  }
  std::size_t registrations() { return skinEventRegistry()->handlers().size(); }

  // The table the program fills, here with every button but "About".
  static constexpr std::pair<OptionsButton, const char*> kActions[] = {
      {OptionsButton::Highlights, "highlights"},
      {OptionsButton::Macros, "macros"},
      {OptionsButton::Scripts, "scripts"},
      {OptionsButton::ImportSettings, "import"},
      {OptionsButton::ExportSettings, "export"},
      {OptionsButton::LocationSettings, "location"},
      {OptionsButton::Miscellaneous, "miscellaneous"},
      {OptionsButton::ChooseSkin, "choose skin"},
  };
  std::shared_ptr<OptionsPanelActions> actions = std::make_shared<OptionsPanelActions>();
  Lines opened;

 private:
  OptionsPanelActionsInstallation actionsInstallation_;
};

TEST_F(OptionsDialogTest, TheButtonDropsThePanelBelowItselfAndASecondClickClosesIt) {
  clickMain("Options Button");
  ASSERT_TRUE(panel().isOpen());
  const FakePopupWindows::Window* window = popups->find(panel().window());
  ASSERT_NE(window, nullptr);
  // "Options Button" is at (58, 8) of "TopArea", 30 high: the panel's top is its top plus its bottom.
  EXPECT_EQ(window->rect, (EdgeRect{58, 46, 58 + 260, 46 + 450}));
  // The keyboard goes to the panel's key sink, which shows nothing.
  const FakePopupWindows::Window* keys = popups->find(popups->focused);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->kind, FakePopupWindows::Kind::KeySink);
  EXPECT_EQ(keys->popup, panel().window());

  clickMain("Options Button");
  EXPECT_FALSE(panel().isOpen());
  EXPECT_EQ(popups->first(FakePopupWindows::Kind::Popup), 0u);
  EXPECT_FALSE(panel().suppressReopen());
}

TEST_F(OptionsDialogTest, APressOnTheButtonThatTakesThePanelsFocusLeavesItClosed) {
  clickMain("Options Button");
  // The press on the button takes the focus first: the panel closes, and the click that follows
  // opens nothing.
  popups->loseFocus(panel().window(), {70, 20});
  EXPECT_FALSE(panel().isOpen());
  EXPECT_TRUE(panel().suppressReopen());
  clickMain("Options Button");
  EXPECT_FALSE(panel().isOpen());
  EXPECT_FALSE(panel().suppressReopen());
  clickMain("Options Button");
  EXPECT_TRUE(panel().isOpen());
}

TEST_F(OptionsDialogTest, FocusLossClosesThePanelOnlyWithThePointerOutsideIt) {
  clickMain("Options Button");
  popups->loseFocus(panel().window(), {58, 46});  // its corner counts as inside
  EXPECT_TRUE(panel().isOpen());
  popups->loseFocus(panel().window(), {600, 300});
  EXPECT_FALSE(panel().isOpen());
  EXPECT_FALSE(panel().suppressReopen());
  clickMain("Options Button");
  EXPECT_TRUE(panel().isOpen());
  EXPECT_TRUE(popups->pressEscape(panel().window()));
  EXPECT_FALSE(panel().isOpen());
  clickMain("Options Button");
  const skin::WindowId keys = popups->focused;
  popups->pressKey(keys, {'A'});
  EXPECT_TRUE(panel().isOpen());
  popups->pressKey(keys, {platform::vk::kEscape});
  EXPECT_FALSE(panel().isOpen());
}

TEST_F(OptionsDialogTest, EachButtonClosesThePanelThenRunsItsActionAndAnEmptyActionOnlyCloses) {
  const std::pair<const char*, const char*> cases[] = {
      {"HighlightsButton", "highlights"},
      {"MacrosButton", "macros"},
      {"ScriptsButton", "scripts"},
      {"ImportSettingsButton", "import"},
      {"ExportSettingsButton", "export"},
      {"LocationSettingsButton", "location"},
      {"MiscellaneousButton", "miscellaneous"},
      {"ChooseSkinButton", "choose skin"},
      {"AboutButton", nullptr},
  };
  for (const auto& [button, action] : cases) {
    opened.clear();
    clickMain("Options Button");
    clickPanel(button);
    EXPECT_FALSE(panel().isOpen()) << button;
    EXPECT_EQ(opened, action != nullptr ? Lines{action} : Lines{}) << button;
  }
}

TEST_F(OptionsDialogTest, TheToggleShowTheMediaAndTheSoundToggleSwitchesSoundOffOnce) {
  clickMain("Options Button");
  EXPECT_FALSE(toggleChecked("musicToggle"));
  EXPECT_TRUE(toggleChecked("soundToggle"));
  EXPECT_TRUE(toggleChecked("imagesToggle"));

  clickPanel("soundToggle");
  EXPECT_EQ(streams->shown, Lines{"[smain] Sound off."});
  EXPECT_TRUE(MediaSwitches::instance().soundsOff);
  EXPECT_EQ(Settings::instance()->findEntry("options", "sound")->getAttribute("checked"), "0");
  EXPECT_FALSE(toggleChecked("soundToggle"));
  EXPECT_TRUE(panel().isOpen());

  clickPanel("musicToggle");
  clickPanel("imagesToggle");
  EXPECT_EQ(streams->shown, (Lines{"[smain] Sound off.", "[smain] Music on.", "[smain] Images off."}));
  EXPECT_EQ(Settings::instance()->findEntry("options", "music")->getAttribute("checked"), "1");
}

TEST_F(OptionsDialogTest, OpeningAgainAndAgainRegistersThePanelOnceAndClosingLetsItGo) {
  panel();
  const std::size_t closed = registrations();
  EXPECT_EQ(panel().elements().size(), 1u);
  clickMain("Options Button");
  const std::size_t open = registrations();
  EXPECT_EQ(panel().elements().size(), 13u);
  for (int round = 0; round < 5; ++round) {
    clickMain("Options Button");
    EXPECT_EQ(registrations(), closed);
    EXPECT_EQ(panel().elements().size(), 1u);
    clickMain("Options Button");
    EXPECT_EQ(registrations(), open);
  }
  // Every registration names an element of the panel that is open now.
  for (SkinElement* element : panel().elements()) EXPECT_TRUE(element->hasObject()) << element->getName();
}

}  // namespace
}  // namespace kestrane::test
