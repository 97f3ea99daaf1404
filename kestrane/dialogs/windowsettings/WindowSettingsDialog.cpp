/*
 * Lets the user try fonts, colours and a prompt style on a sample window before the target window
 * gets them. build() opens the popup, sets the radios, makes the palette and the sample, and then
 * draws. Each later choice changes foreground_, background_, the sample's fonts or a radio and
 * ends in drawSample(), which redraws from that state. apply() hands the same state to the target,
 * so cancelling needs no undo.
 */
#include "kestrane/dialogs/windowsettings/WindowSettingsDialog.h"

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/TeskFont.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/skinned/DialogFonts.h"
#include "kestrane/dialogs/skinned/PickedColors.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/streams/ScrollTextWindow.h"

namespace kestrane {
namespace {

constexpr const char* kFormName = "WindowSettings";
constexpr const char* kPreset = "PresetStreamWindow";
// Each entry is at once the value of the "promptStyle" setting, the start of a radio's name
// ("Simple" gives "SimplePromptRadio") and the text drawSample() and apply() compare with, so
// these must change together.
constexpr const char* kStyles[] = {"Simple", "Status", "No"};

}  // namespace

WindowSettingsDialog::~WindowSettingsDialog() = default;

WindowSettingsDialog* WindowSettingsDialog::open(ScrollTextWindow& target) {
  // The old dialog is closed before the new one is built, so a failed build leaves none open. The
  // new one becomes the open dialog only after build() succeeds.
  cancelDialog();
  std::unique_ptr<WindowSettingsDialog> made(new WindowSettingsDialog(target));
  if (!made->build()) return nullptr;
  exchange(std::move(made));
  return existing();
}

void WindowSettingsDialog::cancelDialog() { closeOpen(); }

WindowSettingsDialog::WindowSettingsDialog(ScrollTextWindow& target) : target_(target) {}

void WindowSettingsDialog::releaseControls() {
  palette_.reset();
  sample_.reset();
}

// Null when the popup is closed or the skin lacks the element; callers test for it, so a skin may
// leave controls out.
SkinElement* WindowSettingsDialog::child(const char* name) const {
  return popup_.isOpen() ? popup_.form()->findChild(name, false) : nullptr;
}

bool WindowSettingsDialog::isStory() const { return target_.key() == "smain"; }

bool WindowSettingsDialog::build() {
  // The chooser changes the sample only; the window gets the font on "WSOkay".
  auto chooseFont = [this](bool column) {
    if (sample_) sample_->chooseFont(column);
    drawSample();
  };
  // The engine has flipped a radio before its click arrives.
  auto sampleAgain = [this] { drawSample(); };
  const bool shown = openPopup(kFormName, "Window Settings", false,
                               {{"WSOkay",
                                 [this] {
                                   // Must come before the dialog closes: apply() still reads the
                                   // sample's fonts and the state of the radios and the checkbox.
                                   apply();
                                   cancelDialog();
                                 }},
                                {"WSCancel", cancelDialog},
                                {"ChangeRegular", [chooseFont] { chooseFont(false); }},
                                {"ChangeColumn", [chooseFont] { chooseFont(true); }},
                                {"SimplePromptRadio", sampleAgain},
                                {"StatusPromptRadio", sampleAgain},
                                {"NoPromptRadio", sampleAgain}},
                               "WSCancel", "WSOkay");
  if (!shown) return false;
  popup_.makeModal();
  popup_.watch(*this, "NamesFilterChk");

  // The prompt style belongs to the story window alone, so other windows hide its box and label.
  if (!isStory()) {
    for (const char* name : {"PromptSytleBox", "PromptStyleLbl"}) {
      if (SkinElement* element = child(name)) element->setVisible(false);
    }
  } else {
    const std::string style = Settings::instance()->getMisc("promptStyle");
    SkinElement* radio = child((style + "PromptRadio").c_str());
    // An unset or unknown style finds no radio of its own, and "Status" is checked instead.
    if (radio == nullptr) radio = child("StatusPromptRadio");
    if (radio != nullptr) radio->setChecked(true);
  }

  palette_ = std::make_unique<PickedColors>(
      PickedColors::Targets{.paletteChanged = [this] { drawSample(); },
                            // A window's text is never transparent: the skin's colour stands in.
                            .foreground =
                                [this](const std::string& color) {
                                  foreground_ = color.empty() ? "skin" : color;
                                  drawSample();
                                },
                            .background =
                                [this](const std::string& color) {
                                  background_ = color;
                                  drawSample();
                                },
                            // It has no bars.
                            .extra1 = nullptr,
                            .extra2 = nullptr,
                            .transparentBackground = "Can't set a window to use a transparent background"});
  if (SkinElement* colors = popup_.find("Palette")) palette_->bindSkinElements(colors, popup_.window());
  makeSample();

  // The checkbox starts from the target's state, or is hidden where the window offers no names
  // filter; apply() makes the same test before it writes the value back.
  if (SkinElement* filter = child("NamesFilterChk")) {
    if (target_.nameFilterOffered())
      filter->setChecked(target_.namesFilter());
    else
      filter->setVisible(false);
  }
  // The first full drawing has to wait until here, since drawSample() returns early while the
  // palette or the sample is missing.
  drawSample();
  return true;
}

// Puts a real text window where the skin's "NewClient" element lies: the element gives the
// rectangle and is then hidden. Fonts and colour settings are copied from the target, so the
// sample starts out looking like it; a null font leaves the sample's own in place.
void WindowSettingsDialog::makeSample() {
  const EdgeRect rect = popup_.rectOf("NewClient");
  if (SkinElement* place = child("NewClient")) place->setVisible(false);
  sample_ = std::make_unique<ScrollTextWindow>(0, kSampleKey, "", "", rect.width(), rect.height(), "");
  sample_->create(popup_.window(), rect.left, rect.top);
  if (const TeskFont* font = target_.regularFont()) sample_->setFont(*font);
  if (const TeskFont* font = target_.columnFont()) sample_->setColumnFont(*font);
  foreground_ = target_.foregroundSetting();
  background_ = target_.backgroundSetting();
}

std::string WindowSettingsDialog::checkedPromptStyle() const {
  for (const char* style : kStyles) {
    SkinElement* radio = child((std::string(style) + "PromptRadio").c_str());
    if (radio != nullptr && radio->isChecked()) return style;
  }
  return "";
}

void WindowSettingsDialog::drawSample() {
  // A redraw can be asked for while build() is still at work or after releaseControls() has run,
  // when one of the two is null.
  if (!palette_ || !sample_) return;
  // The picker's copy of the palette may hold entries edited here and not yet saved.
  const ColorRef text = palette_->resolveColor(foreground_, kPreset, true);
  // Only the resolved colours go to the sample and the swatches. foreground_ and background_ keep
  // the setting text, such as "skin", which is what apply() stores.
  const ColorRef back = palette_->resolveColor(background_, kPreset, false);
  sample_->setForeground(colorToString(text));
  sample_->setBackground(colorToString(back));
  for (auto [name, color] : {std::pair{"foregroundColor", text}, std::pair{"backgroundColor", back}}) {
    if (SkinElement* swatch = child(name)) {
      swatch->setBackgroundColor(color);
      swatch->setToolTip("Color: " + colorToString(color));
    }
  }
  if (SkinElement* swatch = child("backgroundColor")) {
    if (SkinElement* none = swatch->findChild("transparent", false)) none->setVisible(false);
  }
  for (auto [name, font] : {std::pair{"RegularFontNameLbl", sample_->regularFont()},
                            std::pair{"ColumnFontNameLbl", sample_->columnFont()}}) {
    SkinElement* label = child(name);
    if (label == nullptr || font == nullptr) continue;
    const std::string shown = dialogFontLabel(*font);
    label->setText(shown);
    label->setToolTip(shown);
    label->setFont(skinFontOfTeskFont(*font));
  }

  // Each drawing starts from an empty sample; otherwise the lines would pile up with every choice.
  sample_->clear();
  auto line = [this](const std::string& markup) {
    auto node = std::make_unique<TeskDomNode>();
    // parse() returns an error text, so an empty result means success. The first child is then
    // detached from the temporary node, which dies at the end of the call, and handed to the
    // sample.
    if (!node->parse(markup).empty() || node->firstChild() == nullptr) return;
    sample_->renderInline(TeskDomNode::detach(node->firstChild()), true);
  };
  line("<p>Here you see a sample using the normal font.</p>");
  // The "mono" class switches to the column font for the three table rows, and the empty class
  // further down switches back, so both fonts can be judged.
  line("<output class=\"mono\"/>");
  line("<p></p>");
  line("<p>Column formated: Luck    10  +1</p>");
  line("<p>                 Charm 1000  +4</p>");
  line("<p>                 Bio    100 -10</p>");
  line("<output class=\"\"/>");
  // For any window but the story the style stays empty, and so no prompt line is drawn; "No" draws
  // none either.
  const std::string style = isStory() ? checkedPromptStyle() : std::string();
  if (style == "Simple") line("<p>&gt;</p>");
  if (style == "Status") line("<p>sI&gt;</p>");
}

int WindowSettingsDialog::onMouseUp(SkinElement*, int, int, int) { return 0; }

void WindowSettingsDialog::apply() {
  // The palette entries edited here are the settings' before the colours that name them.
  Palette::reloadColors();
  // The setting text is passed on rather than the resolved colour, so a window set to "skin" keeps
  // following the skin.
  target_.setForeground(foreground_);
  target_.setBackground(background_);
  if (sample_ && sample_->regularFont() != nullptr) target_.setFont(*sample_->regularFont());
  if (sample_ && sample_->columnFont() != nullptr) target_.setColumnFont(*sample_->columnFont());
  if (target_.nameFilterOffered()) {
    if (SkinElement* filter = child("NamesFilterChk")) target_.setNamesFilter(filter->isChecked());
  }
  if (!isStory()) return;
  // With no radio checked the style is empty: it is stored as such, takes the branch that asks for
  // a prompt, and shows as "Status" the next time the dialog opens.
  const std::string style = checkedPromptStyle();
  Settings::instance()->setMisc("promptStyle", style);
  if (style == "No") {
    streamOutput().appendTextToWindow("[prompt off]", "smain", true);
  } else {
    // An empty command brings the server's prompt in the new style.
    streamOutput().appendTextToWindow("", "smain", true);
    ServerInterface::instance().sendCommand("", false, true);
  }
}

// The dialog holds a plain reference to its target, so it must close before that window is gone.
// Comparing addresses leaves a dialog for another window open.
void WindowSettingsDialogs::windowGoing(ScrollTextWindow& window) {
  WindowSettingsDialog* open = WindowSettingsDialog::existing();
  if (open != nullptr && &open->target() == &window) WindowSettingsDialog::cancelDialog();
}

}  // namespace kestrane
