#include "kestrane/dialogs/options/OptionsDialog.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/dialogs/options/OptionsPanelActions.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

struct PanelButton {
  const char* name;
  OptionsButton button;
};

constexpr PanelButton kPanelButtons[] = {
    {"HighlightsButton", OptionsButton::Highlights},
    {"MacrosButton", OptionsButton::Macros},
    {"ScriptsButton", OptionsButton::Scripts},
    {"ImportSettingsButton", OptionsButton::ImportSettings},
    {"ExportSettingsButton", OptionsButton::ExportSettings},
    {"LocationSettingsButton", OptionsButton::LocationSettings},
    {"MiscellaneousButton", OptionsButton::Miscellaneous},
    {"AboutButton", OptionsButton::About},
    {"ChooseSkinButton", OptionsButton::ChooseSkin},
};

constexpr std::string_view kMusicToggle = "musicToggle";
constexpr std::string_view kSoundToggle = "soundToggle";
constexpr std::string_view kImagesToggle = "imagesToggle";

bool isToggle(const std::string& name) { return name == kMusicToggle || name == kSoundToggle || name == kImagesToggle; }

// An element found with report, or null (and the stand-in let go) when the skin lacks it.
SkinElement* keepIfPresent(SkinForm& skin, SkinElement* element) {
  if (element == nullptr || element->hasObject()) return element;
  skin.destroyElement(element);
  return nullptr;
}

}  // namespace

OptionsDialog* OptionsDialog::instance() {
  if (OptionsDialog* panel = existing()) return panel;
  if (skinForm() == nullptr) return nullptr;
  return &obtain();
}

OptionsDialog::OptionsDialog() {
  SkinForm& skin = *skinForm();
  if (SkinElement* form = skin.findObject("Options", false)) {
    width_ = form->width();
    height_ = form->height();
  }
  optionsButton_ = keepIfPresent(skin, skin.findElement("Options Button", true));
  if (optionsButton_ != nullptr) addElement(optionsButton_);
}

OptionsDialog::~OptionsDialog() {
  close();
  removeAllElements();
}

void OptionsDialog::open(int x, int y) {
  SkinForm* skin = skinForm();
  if (skin == nullptr || panel_ != nullptr) return;
  skin::WindowId made = 0;
  SkinElement* form = skin->createElementWindow("Options", x, y, [&](int left, int top, int width, int height) {
    made = popupWindows().makePopup("", left, top, width, height, false, this);
    panelRect_ = {left, top, left + width, top + height};
    return made;
  });
  if (made == 0) {
    skin->destroyElement(form);
    open_ = false;
    return;
  }
  panel_ = form;
  window_ = made;
  open_ = true;
  buildPanel();
  // The keys pressed in the panel go to a sink that shows nothing: a window without a control to
  // take them would hear none.
  keySink_ = popupWindows().createKeySink(window_, this);
  popupWindows().focus(keySink_ != 0 ? keySink_ : window_);
}

void OptionsDialog::buildPanel() {
  SkinForm& skin = *skinForm();
  for (const PanelButton& entry : kPanelButtons) {
    if (SkinElement* button = keepIfPresent(skin, panel_->findChild(entry.name, true))) {
      addElement(button);
      panelElements_.push_back(button);
    }
  }
  const MediaSwitches& media = MediaSwitches::instance();
  const std::pair<std::string_view, bool> toggles[] = {
      {kMusicToggle, !media.musicOff}, {kSoundToggle, !media.soundsOff}, {kImagesToggle, !media.imagesOff}};
  for (const auto& [name, on] : toggles) {
    SkinElement* toggle = keepIfPresent(skin, skin.findElement(name, true));
    if (toggle == nullptr) continue;
    toggle->setChecked(on);
    addElement(toggle);
    panelElements_.push_back(toggle);
  }
}

void OptionsDialog::close() {
  if (!open_) return;
  open_ = false;
  // What the panel registered goes before the panel's objects do, so that no registration
  // outlives them (and the next opening registers afresh).
  for (SkinElement* element : std::exchange(panelElements_, {})) removeElement(element);
  popupWindows().handKeyboardOver(window_, 0);
  popupWindows().forget(window_);
  window_ = 0;
  keySink_ = 0;
  SkinElement* panel = std::exchange(panel_, nullptr);
  if (SkinForm* skin = skinForm(); skin != nullptr && panel != nullptr) skin->releaseElement(panel);
}

bool OptionsDialog::buttonRectOnScreen(EdgeRect& rect, int& bottomInTopArea) const {
  SkinForm* skin = skinForm();
  if (skin == nullptr || optionsButton_ == nullptr) return false;
  SkinElement* topArea = skin->findElement("TopArea", false);
  if (topArea == nullptr) return false;
  EdgeRect inTopArea;
  optionsButton_->position(topArea, inTopArea);
  const skin::WindowId main = skin->mainForm() != nullptr ? skin->mainForm()->window() : 0;
  const skin::Point leftTop = popupWindows().clientToScreen(main, {inTopArea.left, inTopArea.top});
  const skin::Point rightBottom = popupWindows().clientToScreen(main, {inTopArea.right, inTopArea.bottom});
  rect = {leftTop.x, leftTop.y, rightBottom.x, rightBottom.y};
  bottomInTopArea = inTopArea.bottom;
  return true;
}

void OptionsDialog::openBelowButton() {
  EdgeRect button;
  int bottom = 0;
  if (!buttonRectOnScreen(button, bottom)) return;
  open(button.left, button.top + bottom);
}

void OptionsDialog::trackMouse() {
  if (!open_) return;
  const skin::Point cursor = popupWindows().cursorPosition();
  const EdgeRect& p = panelRect_;
  if (cursor.x >= p.left && cursor.x <= p.right && cursor.y >= p.top && cursor.y <= p.bottom) return;
  EdgeRect button;
  int bottom = 0;
  const bool known = buttonRectOnScreen(button, bottom);
  close();
  if (known && cursor.x > button.left && cursor.x < button.right && cursor.y > button.top && cursor.y < button.bottom)
    suppressReopen_ = true;
}

int OptionsDialog::onClick(SkinElement* element) {
  const std::string name = element->getName();
  if (element == optionsButton_) {
    if (open_)
      close();
    else if (!suppressReopen_)
      openBelowButton();
    suppressReopen_ = false;
    return 1;
  }
  for (const PanelButton& entry : kPanelButtons) {
    if (name != entry.name) continue;
    close();
    suppressReopen_ = false;
    // The keyboard goes back to the main window unless the action opens a window that takes it.
    popupWindows().activateMainWindow();
    // The panel's window is going: a dialog that waits in a loop of its own (the skin chooser's
    // file dialog) must not run inside this click on it.
    const OptionsButton button = entry.button;
    platform::runAfterThisEvent([button] { optionsPanelActions().run(button); });
    return 1;
  }
  if (!isToggle(name)) return 0;
  // The skin flips a toggle before the click arrives, and only when the press was released on
  // it: the state read here is the new one, so a press dragged off it switches nothing.
  const bool off = !element->isChecked();
  if (name == kMusicToggle)
    toggleMusic(off);
  else if (name == kSoundToggle)
    toggleSound(off);
  else
    toggleImages(off);
  suppressReopen_ = false;
  return 1;
}

int OptionsDialog::onDoubleClick(SkinElement*) { return 1; }

int OptionsDialog::onMouseDown(SkinElement* element, int, int, int) {
  if (isToggle(element->getName())) return 1;
  if (open_) suppressReopen_ = true;
  return 0;
}

int OptionsDialog::onMouseUp(SkinElement* element, int, int, int) { return isToggle(element->getName()) ? 1 : 0; }

void OptionsDialog::onPopupClose(skin::WindowId) { close(); }

void OptionsDialog::onKeyCaptured(skin::WindowId popup, const platform::KeyStroke& stroke) {
  if (stroke.key == platform::vk::kEscape) onPopupEscape(popup);
}

void OptionsDialog::onPopupFocusLost(skin::WindowId) { trackMouse(); }

bool OptionsDialog::onPopupEscape(skin::WindowId) {
  close();
  popupWindows().activateMainWindow();
  return true;
}

}  // namespace kestrane
