/*
 * Runs the command input dialog from opening to closing. Opening makes the skinned window,
 * disables the main window, then copies the command line's current values into members; picks,
 * menu choices and the font chooser change only those copies and redraw the preview. Saving writes
 * them back through MainInput, and every way of closing ends in the same release, which enables
 * the main window again. The controls are set up only after the instance is registered, and the
 * palette must exist before the preview can be coloured.
 */
#include "kestrane/dialogs/cmdinput/CommandInputDialog.h"

#include <optional>

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/input/RoundTimeBars.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/FormPlacement.h"
#include "kestrane/core/skinhost/PaletteColors.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/TeskFont.h"
#include "kestrane/core/ui/WindowPlacement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/cmdinput/CommandInputWindows.h"
#include "kestrane/dialogs/skinned/DialogFonts.h"
#include "kestrane/dialogs/skinned/PickedColors.h"
#include "kestrane/dialogs/skinned/RetiredDialogs.h"

namespace kestrane {
namespace {

constexpr const char* kFormName = "CommandInputDialog";

// The font the command line starts from when the player has none of its own.
std::unique_ptr<TeskFont> defaultFont() {
  auto section = Settings::defaultSection("cmdline");
  // An empty element stands in when there is no default section, so the font always has a node to
  // read.
  if (!section) section = TeskDomNode::createElement("cmdline");
  return std::make_unique<TeskFont>(*section);
}

}  // namespace

CommandInputDialog* CommandInputDialog::instance() {
  if (CommandInputDialog* open = existing()) return open;
  SkinForm* form = skinForm();
  if (form == nullptr) return nullptr;
  CommandInputWindows& windows = commandInputWindows();
  const ScreenPoint at = centredFormPosition(*form, kFormName, [&](ScreenRect& mainWindow, ScreenRect& workArea) {
    return windows.mainWindowPlacement(mainWindow, workArea);
  });
  skin::WindowId made = 0;
  SkinElement* dialog = form->createElementWindow(kFormName, at.x, at.y, [&](int left, int top, int w, int h) {
    // The window id is known only inside this callback, so it is kept in a local for the
    // constructor and for the check below. Both handlers are static calls that look up the open
    // dialog when they run, so they hold no pointer that could outlive it.
    made = windows.makeDialogWindow(
        left, top, w, h, [] { close(); }, [](bool enter) { answerKey(enter); });
    return made;
  });
  if (made == 0) {
    // Nothing to show it in (headless): no dialog.
    form->destroyElement(dialog);
    return nullptr;
  }
  // Paired with the enabling call in release(). It comes after the last early return, so a failed
  // opening never leaves the main window disabled.
  windows.setMainWindowEnabled(false);
  exchange(std::unique_ptr<CommandInputDialog>(new CommandInputDialog(dialog, made)));
  existing()->initControls();
  return existing();
}

void CommandInputDialog::close() {
  // Emptying the instance first means a nested or repeated close finds nothing and returns, and a
  // new dialog can be opened while this one waits to be deleted.
  std::unique_ptr<CommandInputDialog> going = exchange(nullptr);
  if (!going) return;
  // Its window goes now; the dialog itself once the event that closed it has returned.
  going->release();
  // onClick() calls close() on its own object, so deleting it here would pull the object from
  // under the running handler.
  RetiredDialogs::keepUntilNextTurn(std::shared_ptr<CommandInputDialog>(std::move(going)));
}

void CommandInputDialog::answerKey(bool enter) {
  CommandInputDialog* open = existing();
  if (open == nullptr) return;
  // As its buttons do: Enter saves, Escape leaves; either ends the dialog.
  if (SkinElement* button = open->child(enter ? "CIOkay" : "CICancel"))
    open->onClick(button);
  else
    close();
}

// The default font is set at once so that font_ is never null; initControls() replaces it when the
// command line has its own.
CommandInputDialog::CommandInputDialog(SkinElement* form, skin::WindowId window)
    : form_(form), window_(window), font_(defaultFont()) {}

CommandInputDialog::~CommandInputDialog() { release(); }

void CommandInputDialog::release() {
  // A null form_ marks a dialog already released. The destructor calls this again after close(),
  // and must not enable the main window a second time, when a newer dialog may be holding it.
  if (form_ == nullptr) return;
  palette_.reset();
  removeAllElements();
  if (SkinForm* form = skinForm()) form->releaseElement(form_);
  form_ = nullptr;
  commandInputWindows().setMainWindowEnabled(true);
  if (MainInput* input = MainInput::existing()) input->ensureFocus(false);
}

SkinElement* CommandInputDialog::child(const char* name) const {
  // After release() this gives null, so callers that test the result simply do nothing.
  return form_ != nullptr ? form_->findChild(name, false) : nullptr;
}

// A missing object is reported once, here; its stand-in is of no further use.
void CommandInputDialog::watch(const char* name) {
  SkinElement* element = form_->findChild(name, true);
  if (element->hasObject()) {
    addElement(element);
  } else if (SkinForm* form = skinForm()) {
    form->destroyElement(element);
  }
}

void CommandInputDialog::initControls() {
  addElement(form_);
  for (const char* name : {"close", "CIOkay", "CICancel", "CIReset", "ChangeRegular", "DropDownArrow"}) watch(name);
  // A transparent bar colour means that bar is not drawn.
  // A pick sets the colour being edited (a colour text: "skin", "@" + palette index, "" for none).
  auto into = [this](std::string& edited) {
    // The reference is to a member of this dialog, which also owns the palette holding the
    // callback, so it stays valid as long as the callback does.
    return [this, &edited](const std::string& color) {
      edited = color;
      applyPreviewColors();
    };
  };
  palette_ = std::make_unique<PickedColors>(
      PickedColors::Targets{.paletteChanged = [this] { applyPreviewColors(); },
                            .foreground = into(foreground_),
                            .background = into(background_),
                            .extra1 = into(roundTimeColor_),
                            .extra2 = into(castTimeColor_),
                            .transparentBackground = "Can't set it to use a transparent background"});
  palette_->bindSkinElements(form_, window_);

  MainInput* input = MainInput::existing();
  const TeskDomNode* cmdline = input != nullptr ? input->cmdlineNode() : nullptr;
  auto colorOf = [cmdline](const char* attribute) {
    std::optional<std::string> value = cmdline != nullptr ? cmdline->queryAttribute(attribute) : std::nullopt;
    // A missing attribute means "skin", but one that is present and empty stays empty, which is
    // the text for no colour.
    return value ? *value : std::string("skin");
  };
  foreground_ = colorOf("fgcolor");
  background_ = colorOf("bgcolor");
  roundTimeColor_ = getBarColor(false);
  castTimeColor_ = getBarColor(true);
  // A copy, so choosing another font leaves the command line's own untouched until save().
  if (input != nullptr && input->font() != nullptr) font_ = std::make_unique<TeskFont>(*input->font());
  showFont();
  historyChoice_ = input != nullptr ? input->historyMin() : 0;
  showHistoryChoice();
  historyMenu_ = {};
  // Ids start at 1 because 0 means a dismissed menu, so each label is one less than its id: id 4
  // shows "3", and onMenuCommand() turns 4 back into 3.
  for (int id = 1; id <= kHistoryChoices; ++id) historyMenu_.add(id, std::to_string(id - 1));
  applyPreviewColors();
}

void CommandInputDialog::showFont() {
  const std::string label = dialogFontLabel(*font_);
  if (SkinElement* name = child("RegularFontNameLbl")) {
    name->setText(label);
    name->setToolTip(label);
  }
  if (SkinElement* preview = child("InputBox")) preview->setFont(skinFontOfTeskFont(*font_));
}

void CommandInputDialog::showHistoryChoice() {
  if (SkinElement* selection = child("Selection")) selection->setText(std::to_string(historyChoice_));
}

int CommandInputDialog::onClick(SkinElement* element) {
  const std::string name = element->getName();
  if (name == "CIOkay") {
    save();
    close();
  } else if (name == "CICancel" || name == "close") {
    close();
  } else if (name == "ChangeRegular") {
    if (font_->choose()) showFont();
  } else if (name == "CIReset") {
    // Reset touches only the edited copies; leaving with "CICancel" afterwards still keeps the
    // command line as it was.
    foreground_ = background_ = roundTimeColor_ = castTimeColor_ = "skin";
    font_ = defaultFont();
    showFont();
    historyChoice_ = 0;
    showHistoryChoice();
    applyPreviewColors();
  } else {
    return 0;
  }
  return 1;
}

void CommandInputDialog::save() {
  MainInput* input = MainInput::existing();
  // With no command line there is nowhere to store the values; they are dropped and onClick()
  // still closes the dialog.
  if (input == nullptr) return;
  input->setFont(*font_);
  // The palette entries edited here are the settings' before the colours that name them.
  PaletteColors::instance()->reload();
  input->setForegroundColor(foreground_);
  input->setBackgroundColor(background_);
  input->setBarColors(roundTimeColor_, castTimeColor_);
  input->setHistoryMin(historyChoice_);
}

int CommandInputDialog::onMouseDown(SkinElement* element, int, int, int) {
  if (element->getName() != "DropDownArrow") return 0;
  SkinForm* form = skinForm();
  if (form == nullptr) return 1;
  EdgeRect box;
  if (SkinElement* dropDown = child("DropDownBox")) dropDown->position(form_, box);
  // The box is measured relative to the form, while the menu needs screen coordinates. Its left
  // and bottom edges put the menu directly under it.
  const skin::Point at = commandInputWindows().clientToScreen(window_, {box.left, box.bottom});
  form->trackPopupMenu(historyMenu_, at.x, at.y, this);
  return 1;
}

void CommandInputDialog::onMenuCommand(int itemId) {
  if (itemId < 1 || itemId > kHistoryChoices) return;
  historyChoice_ = itemId - 1;
  showHistoryChoice();
}

void CommandInputDialog::applyPreviewColors() {
  // Palette callbacks can ask for a recolour when the palette is not yet made or already released;
  // there is nothing to resolve colours with then.
  if (!palette_) return;
  auto swatch = [this](const char* name, const std::string& color, const char* preset, bool textColor) {
    const ColorRef resolved = palette_->resolveColor(color, preset, textColor);
    if (SkinElement* cell = child(name)) {
      cell->setBackgroundColor(resolved);
      // An empty colour still resolves to some value for the cell, so the tooltip tests the text
      // itself to say "none".
      cell->setToolTip("Color: " + (color.empty() ? std::string("none") : colorToString(resolved)));
    }
    return resolved;
  };
  const ColorRef text = swatch("foregroundColor", foreground_, "PresetInputBox", true);
  const ColorRef back = swatch("backgroundColor", background_, "PresetInputBox", false);
  if (SkinElement* preview = child("InputBox")) preview->setTextColor(text);
  if (SkinElement* preview = child("InputBoxBackground")) preview->setBackgroundColor(back);

  struct Bar {
    const char* swatch;
    const char* preset;
    const char* block;
    const std::string& color;
  };
  // Each bar pairs a swatch with five blocks named by number, "rtBar1" to "rtBar5" for round time.
  // An empty colour text shows the swatch's "transparent" child and hides the blocks; any other
  // text does the reverse.
  for (const Bar& bar : {Bar{"rtColor", "PresetRoundTime", "rtBar", roundTimeColor_},
                         Bar{"ctColor", "PresetCastTime", "ctBar", castTimeColor_}}) {
    const ColorRef resolved = swatch(bar.swatch, bar.color, bar.preset, false);
    const bool drawn = !bar.color.empty();
    if (SkinElement* cell = child(bar.swatch)) {
      if (SkinElement* none = cell->findChild("transparent", false)) none->setVisible(!drawn);
    }
    for (int i = 1; i <= 5; ++i) {
      SkinElement* block = child((std::string(bar.block) + std::to_string(i)).c_str());
      // A skin may have fewer blocks; the missing ones are passed over.
      if (block == nullptr) continue;
      if (drawn) block->setBackgroundColor(resolved);
      block->setVisible(drawn);
    }
  }
}

}  // namespace kestrane
