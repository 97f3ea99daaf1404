#include "kestrane/dialogs/windowsettings/WindowSettingsDialog.h"

#include <cstdlib>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/TeskFont.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/windowsettings/WSPaletteEventHandler.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

constexpr const char* kFormName = "WindowSettings";
constexpr const char* kPreset = "PresetStreamWindow";
constexpr const char* kStyles[] = {"Simple", "Status", "No"};

const char* const kWatched[] = {"close",
                                "WSOkay",
                                "WSCancel",
                                "ChangeRegular",
                                "ChangeColumn",
                                "SimplePromptRadio",
                                "StatusPromptRadio",
                                "NoPromptRadio",
                                "NamesFilterChk"};

std::string fontLabel(const TeskFont& font) {
  std::string label = font.faceName() + ", " + std::to_string(font.pointSize()) + "pt";
  if (font.logicalFont().weight >= 700) label += ", Bold";
  if (font.logicalFont().italic) label += ", Italic";
  return label;
}

skin::Font skinFontOf(const TeskFont& font) {
  const platform::LogicalFont& logical = font.logicalFont();
  skin::Font out;
  if (!logical.faceName.empty()) out.face = logical.faceName;
  if (logical.height != 0) out.size = std::abs(logical.height);
  out.weight = logical.weight == 0 ? 400 : logical.weight;
  out.italic = logical.italic;
  out.underline = logical.underline;
  out.strikeout = logical.strikeOut;
  return out;
}

// A dialog closed from its own handler waits here until that handler has returned.
struct Retired {
  std::unique_ptr<WindowSettingsDialog> dialog;
  platform::TimerService::TimerId timer = 0;
};

Retired& retired() {
  static Retired r;
  return r;
}

void destroyRetired() {
  Retired& r = retired();
  if (r.timer != 0) platform::Services::instance().timers().stopTimer(r.timer);
  r.timer = 0;
  r.dialog.reset();
}

}  // namespace

WindowSettingsDialog* WindowSettingsDialog::open(ScrollTextWindow& target) {
  cancelDialog();
  std::unique_ptr<WindowSettingsDialog> made(new WindowSettingsDialog(target));
  if (!made->build()) return nullptr;
  exchange(std::move(made));
  return existing();
}

void WindowSettingsDialog::cancelDialog() { destroyInstance(); }

WindowSettingsDialog::WindowSettingsDialog(ScrollTextWindow& target) : target_(target) {}

WindowSettingsDialog::~WindowSettingsDialog() { releaseWindows(); }

void WindowSettingsDialog::releaseWindows() {
  removeAllElements();
  palette_.reset();
  sample_.reset();
  popup_.closeToMainWindow();
}

void WindowSettingsDialog::closeLater() {
  releaseWindows();
  destroyRetired();
  Retired& r = retired();
  r.dialog = exchange(nullptr);
  r.timer = platform::Services::instance().timers().startTimer(0, [] { destroyRetired(); });
}

SkinElement* WindowSettingsDialog::child(const char* name) const {
  return popup_.isOpen() ? popup_.form()->findChild(name, false) : nullptr;
}

bool WindowSettingsDialog::isStory() const { return target_.key() == "smain"; }

bool WindowSettingsDialog::build() {
  if (!popup_.open(kFormName, "Window Settings", false, this)) return false;
  popup_.makeModal();
  for (const char* name : kWatched) popup_.watch(*this, name);
  popup_.setKeyButtons(*this, "WSCancel", "WSOkay");

  if (!isStory()) {
    for (const char* name : {"PromptSytleBox", "PromptStyleLbl"}) {
      if (SkinElement* element = child(name)) element->setVisible(false);
    }
  } else {
    const std::string style = Settings::instance()->getMisc("promptStyle");
    SkinElement* radio = child((style + "PromptRadio").c_str());
    if (radio == nullptr) radio = child("StatusPromptRadio");
    if (radio != nullptr) radio->setChecked(true);
  }

  palette_ = std::make_unique<WSPaletteEventHandler>(*this);
  if (SkinElement* colors = popup_.find("Palette")) palette_->bindSkinElements(colors, popup_.window());
  makeSample();

  if (SkinElement* filter = child("NamesFilterChk")) {
    if (target_.nameFilterOffered())
      filter->setChecked(target_.namesFilter());
    else
      filter->setVisible(false);
  }
  drawSample();
  return true;
}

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

void WindowSettingsDialog::setForeground(const std::string& color) {
  foreground_ = color;
  drawSample();
}

void WindowSettingsDialog::setBackground(const std::string& color) {
  background_ = color;
  drawSample();
}

std::string WindowSettingsDialog::checkedPromptStyle() const {
  for (const char* style : kStyles) {
    SkinElement* radio = child((std::string(style) + "PromptRadio").c_str());
    if (radio != nullptr && radio->isChecked()) return style;
  }
  return "";
}

void WindowSettingsDialog::drawSample() {
  if (!palette_ || !sample_) return;
  // The picker's copy of the palette may hold entries edited here and not yet saved.
  const ColorRef text = palette_->resolveColor(foreground_, kPreset, true);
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
    const std::string shown = fontLabel(*font);
    label->setText(shown);
    label->setToolTip(shown);
    label->setFont(skinFontOf(*font));
  }

  sample_->clear();
  auto line = [this](const std::string& markup) {
    auto node = std::make_unique<TeskDomNode>();
    if (!node->parse(markup).empty() || node->firstChild() == nullptr) return;
    sample_->renderInline(TeskDomNode::detach(node->firstChild()), true);
  };
  line("<p>Here you see a sample using the normal font.</p>");
  line("<output class=\"mono\"/>");
  line("<p></p>");
  line("<p>Column formated: Luck    10  +1</p>");
  line("<p>                 Charm 1000  +4</p>");
  line("<p>                 Bio    100 -10</p>");
  line("<output class=\"\"/>");
  const std::string style = isStory() ? checkedPromptStyle() : std::string();
  if (style == "Simple") line("<p>&gt;</p>");
  if (style == "Status") line("<p>sI&gt;</p>");
}

int WindowSettingsDialog::onClick(SkinElement* element) {
  const std::string name = element->getName();
  if (name == "WSOkay") {
    apply();
    closeLater();
  } else if (name == "WSCancel" || name == "close") {
    closeLater();
  } else if (name == "ChangeRegular" || name == "ChangeColumn") {
    // The chooser changes the sample only; the window gets the font on "WSOkay".
    if (sample_) sample_->chooseFont(name == "ChangeColumn");
    drawSample();
  } else if (name == "SimplePromptRadio" || name == "StatusPromptRadio" || name == "NoPromptRadio") {
    // The engine has flipped the radio before the click arrives.
    drawSample();
  } else {
    return 0;
  }
  return 1;
}

int WindowSettingsDialog::onMouseUp(SkinElement*, int, int, int) { return 0; }

void WindowSettingsDialog::apply() {
  // The palette entries edited here are the settings' before the colours that name them.
  Palette::reloadColors();
  target_.setForeground(foreground_);
  target_.setBackground(background_);
  if (sample_ && sample_->regularFont() != nullptr) target_.setFont(*sample_->regularFont());
  if (sample_ && sample_->columnFont() != nullptr) target_.setColumnFont(*sample_->columnFont());
  if (target_.nameFilterOffered()) {
    if (SkinElement* filter = child("NamesFilterChk")) target_.setNamesFilter(filter->isChecked());
  }
  if (!isStory()) return;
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

void WindowSettingsDialog::onPopupClose(skin::WindowId) { closeLater(); }

void WindowSettingsDialogs::windowGoing(ScrollTextWindow& window) {
  WindowSettingsDialog* open = WindowSettingsDialog::existing();
  if (open != nullptr && &open->target() == &window) WindowSettingsDialog::cancelDialog();
}

}  // namespace kestrane
