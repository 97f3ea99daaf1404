/*
 * Runs the command line: it turns entered text into server commands and keeps the mode, focus,
 * balloon, rest and menu state around it. instance() registers the object first, then start()
 * builds the window, the edit and the macro reload on top of it. An entered line passes
 * submitInput, submitLine and sendLine: the mode decides on a leading quote, then variables and
 * the colon shorthand are applied. The option setters write the "cmdline" section and end in
 * loadSettings, which refreshes the look from it. Posted focus calls and the balloon timer check
 * alive_ before they touch the object.
 */
#include "kestrane/automation/input/MainInput.h"

#include "kestrane/automation/input/CommandLineClipboard.h"
#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/input/CommandLineWindow.h"
#include "kestrane/automation/input/RoundTimeBars.h"
#include "kestrane/automation/input/TeskEditWindow.h"
#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/automation/scripts/ScriptLink.h"
#include "kestrane/automation/variables/VariableExpansion.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/ui/TeskFont.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ClientNotice.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/TextCase.h"

namespace kestrane {
namespace {

const char* const kChatModeText =
    "Toggling to chat mode.  Text entered will be spoken by your character.  Press the same button again to switch "
    "back to entering commands.";
const char* const kCommandModeText =
    "Toggling to command mode.  Use the say command to have your character speak.  Press the same button again to "
    "switch back to chat mode.";

// "colonThinkTo" is on unless its "checked" says "0" (an absent entry or attribute counts as on).
bool colonShorthandOn() {
  const TeskDomNode* option = Settings::instance()->findEntry("options", "colonThinkTo");
  return option == nullptr || option->getAttribute("checked") != "0";
}

// "bob:hi" becomes "think to bob hi" when every character before the first colon is a letter.
std::string applyColonShorthand(const std::string& line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos || !colonShorthandOn()) return line;
  // One character that is no letter keeps the line unchanged, so "meet at 3:00" passes as typed.
  // So does chat mode's "'bob:hi", whose leading quote stops the loop at once.
  for (std::size_t i = 0; i < colon; ++i) {
    if (!platform::isLetterByte(line[i])) return line;
  }
  return "think to " + line.substr(0, colon) + " " + line.substr(colon + 1);
}

}  // namespace

// Stands between the edit control and the platform's edit window: calls pass straight through,
// except that a change also asks the command line for a repaint. It fetches the real window
// through input_.window_ at each call, so window_ must be set before the edit uses it.
class MainInput::EditWindow : public TeskEditWindow {
 public:
  explicit EditWindow(MainInput& input) : input_(input) {}

  bool measure(std::string_view text, std::vector<int>& widths) override { return side().measure(text, widths); }
  int clientWidth() const override { return side().clientWidth(); }
  void setFont(const platform::FontHandle* font) override { side().setFont(font); }
  bool hasFocus() const override { return side().hasFocus(); }
  void setFocus() override { side().setFocus(); }
  void createCaret(int height) override { side().createCaret(height); }
  void placeCaret(int x, int y) override { side().placeCaret(x, y); }
  void destroyCaret() override { side().destroyCaret(); }
  void captureMouse() override { side().captureMouse(); }
  void releaseMouse() override { side().releaseMouse(); }
  bool hasCapture() const override { return side().hasCapture(); }
  void beep() override { side().beep(); }
  void notifyChange() override {
    side().notifyChange();
    input_.requestRedraw();
  }

 private:
  TeskEditWindow& side() const { return input_.window_->editWindow(); }
  MainInput& input_;
};

namespace {

// A settings listener of its own, apart from MainInput's, so that the keys can be reloaded at a
// different rank (-20 against 0). It uses existing() for both singletons, so a change creates
// neither; without settings the null section empties the key map.
class MacroSettings : public SettingUser {
 public:
  MacroSettings() : SettingUser(-20) {}
  void settingsChanged(std::uint32_t /*flags*/) override {
    MainInput* input = MainInput::existing();
    if (input == nullptr) return;
    const Settings* settings = Settings::existing();
    input->loadMacros(settings != nullptr ? settings->findSection("macros") : nullptr);
  }
};

}  // namespace

MainInput& MainInput::instance(SkinElement* parent) {
  if (MainInput* input = existing()) return *input;
  // Listed first, so that what the construction reaches finds the command line.
  MainInput* made = new MainInput(parent);
  exchange(std::unique_ptr<MainInput>(made));
  made->start();
  return *made;
}

MainInput::MainInput(SkinElement* parent) : SettingUser(0), parentElement_(parent) {}

// The order matters: the edit window forwards to window_, so window_ is created before the edit is
// attached and given the focus. loadSettings comes last because it lays out and repaints that
// window.
void MainInput::start() {
  if (parentElement_ != nullptr) {
    modeElement_ = parentElement_->findChild("CommandInputMode", true);
    addElement(modeElement_);
  }
  window_ = commandLineWindows().create(parentElement_ != nullptr ? parentElement_->window() : 0, *this);
  editWindow_ = std::make_unique<EditWindow>(*this);
  edit_.setWindow(editWindow_.get());
  edit_.setFocus();
  macroSettings_ = std::make_unique<MacroSettings>();
  loadSettings();
}

MainInput::~MainInput() {
  // The macro listener goes first, so that no settings change reaches loadMacros while the rest is
  // taken down.
  macroSettings_.reset();
  stopTimer(balloonTimer_);
  stopTimer(restTimer_);
  for (auto id : macroTimers_) platform::Services::instance().timers().stopTimer(id);
  macroTimers_.clear();
  keyMap_.clear();
  releaseBalloon();
  // The edit is a member declared before editWindow_ and so outlives it; detaching it here keeps
  // it from holding a pointer to a destroyed window.
  edit_.setWindow(nullptr);
  *alive_ = false;
}

// --- layout and look

void MainInput::layout(SkinElement* element, int x, int y) {
  if (element != nullptr) {
    SkinElement* box = element->findChild("PresetInputBox", true);
    EdgeRect rect;
    box->position(element, rect);
    // The box's rectangle is moved by (x, y) as a whole, so its size stays: left 10 and right 210
    // with x = 5 become 15 and 215.
    window_->place({rect.left + x, rect.top + y, rect.right + x, rect.bottom + y});
  }
  layoutEdit();
  if (balloon_ != nullptr) placeBalloon();
}

void MainInput::layoutEdit() {
  const int height = font_ != nullptr ? font_->textHeight() : 0;
  const EdgeRect r = window_->rect();
  // Centres the text strip vertically over the full width: a window 24 high with text 14 high puts
  // it at (24 - 14) / 2 = 5. Before a font is loaded the height is 0.
  window_->placeEdit((r.height() - height) / 2, r.width(), height);
}

TeskDomNode* MainInput::cmdlineNode() const { return Settings::instance()->findSection("cmdline"); }

void MainInput::loadSettings() {
  TeskDomNode* node = cmdlineNode();
  std::unique_ptr<TeskDomNode> empty;
  // Without a "cmdline" section an empty element stands in, so the font and bar colours are still
  // read from a node. An absent attribute leaves its field at the present value, not at the
  // default.
  if (node == nullptr) {
    empty = TeskDomNode::createElement("cmdline");
    node = empty.get();
  }
  if (auto v = node->queryAttribute("fgcolor")) fgcolor_ = *v;
  if (auto v = node->queryAttribute("bgcolor")) bgcolor_ = *v;
  if (auto v = node->queryAttribute("histMin")) histMin_ = stringToInt(*v);

  font_ = std::make_unique<TeskFont>(*node);
  edit_.setFont(font_->handle(), font_->textHeight());
  layoutEdit();

  RoundTimeHandler::loadColors(*node);

  backgroundColor_ = parseColor(bgcolor_, "PresetInputBox", false);
  textColor_ = parseColor(fgcolor_, "PresetInputBox", true);
  edit_.setTextColor(textColor_);
  window_->invalidate();
}

void MainInput::settingsChanged(std::uint32_t /*flags*/) {
  // start() calls loadSettings directly, so this branch waits for the first change notice after
  // the command line is made. It starts the balloon's delay, and the callback stops its own timer
  // so that it fires once.
  if (firstSettingsLoad_) {
    firstSettingsLoad_ = false;
    std::weak_ptr<bool> alive = alive_;
    balloonTimer_ = platform::Services::instance().timers().startTimer(kBalloonDelay, [this, alive] {
      if (alive.expired() || !*alive.lock()) return;
      stopTimer(balloonTimer_);
      showChatBalloon();
    });
    // The server always learns the mode once.
    chatModeSent_ = !commandMode();
    // The line above set chatModeSent_ to the opposite mode, so the comparison in sendChatMode
    // differs and the message goes out whichever mode is on.
    sendChatMode(commandMode());
  }
  loadSettings();
}

template <typename Edit>
void MainInput::editCmdline(Edit edit) {
  // The block ends the change before loadSettings runs. Without the section the edit is skipped,
  // but the reload still happens.
  if (TeskDomNode* node = cmdlineNode()) {
    SettingsChange change(node);
    edit(*node);
  }
  loadSettings();
}

void MainInput::setFont(const TeskFont& font) {
  editCmdline([&font](TeskDomNode& node) {
    // Caught here so that a font that cannot be stored does not leave editCmdline by exception and
    // skip the reload.
    try {
      font.writeAttributes(node);
    } catch (const std::exception& e) {
      debugMessage(std::string("cannot store the command line's font: ") + e.what(), true);
    }
  });
}

void MainInput::setForegroundColor(const std::string& color) {
  editCmdline([&color](TeskDomNode& node) { node.setAttribute("fgcolor", color); });
}

void MainInput::setBackgroundColor(const std::string& color) {
  editCmdline([&color](TeskDomNode& node) { node.setAttribute("bgcolor", color); });
}

void MainInput::setBarColors(const std::string& roundTimeColor, const std::string& castTimeColor) {
  editCmdline([&](TeskDomNode& node) {
    node.setAttribute(RoundTimeHandler::roundTime().colorAttribute(), roundTimeColor);
    node.setAttribute(RoundTimeHandler::castTime().colorAttribute(), castTimeColor);
  });
}

void MainInput::setHistoryMin(int count) {
  editCmdline([count](TeskDomNode& node) { node.setAttribute("histMin", intToString(count)); });
}

// --- the line

void MainInput::insertText(std::string_view text) { edit_.replaceSelection(replaceAll(text, "\r\n", "  ")); }

void MainInput::setLineText(std::string_view text, int caret) {
  edit_.setText(text);
  if (caret >= 0) edit_.moveCaret(caret, true);
}

void MainInput::submitInput(bool addHistory) {
  submitLine(edit_.text());
  // The history gets the line as typed, without the chat quote or expanded variables, and must
  // read it before clear() empties the edit.
  if (addHistory) addToHistory(edit_.text());
  edit_.clear();
}

void MainInput::submitLine(const std::string& line) {
  // An empty prefix starts no script and so matches no line.
  const std::string prefix = scriptPrefix();
  // A line shorter than the prefix compares unequal. If the prefix were ".", chat mode would send
  // ".heal" without a quote.
  const bool scriptLine = !prefix.empty() && line.compare(0, prefix.size(), prefix) == 0;
  if (scriptLine || commandMode()) {
    sendLine(line);
  } else if (line.empty()) {
    return;
  } else if (line[0] == '/') {
    sendLine(line);
  } else {
    sendLine("'" + line);
  }
}

void MainInput::sendLine(const std::string& line) {
  // Variables are expanded first, so the shorthand sees their values: a name held in a variable
  // can stand before the colon.
  const std::string expanded = applyColonShorthand(expandVariablesChecked(line, nullptr));
  ServerInterface::instance().sendUserCommand(expanded, true, true);
}

void MainInput::addToHistory(const std::string& line) {
  // Reset even when the line is not kept, so browsing starts over after each call.
  historyCursor_ = -1;
  // Keeps lines longer than histMin_: with 3, "inv" is dropped and "look" is kept. With 0 an empty
  // line is still dropped. A repeat is refused against the newest entry alone, so an older
  // duplicate may remain.
  if (static_cast<std::int64_t>(line.size()) <= histMin_) return;
  if (!history_.empty() && history_.front() == line) return;
  history_.push_front(line);
  if (history_.size() > kHistorySize) history_.pop_back();
}

// --- chat and command modes

// A skin without the mode's object gives a stand-in that never changes: command mode, as without
// a skin, so that typed commands are not all sent as speech.
bool MainInput::commandMode() const {
  return modeElement_ == nullptr || !modeElement_->hasObject() || modeElement_->isChecked();
}

void MainInput::sendChatMode(bool commandMode) {
  if (commandMode != chatModeSent_)
    ServerInterface::instance().sendCommand(std::string("_STATE CHATMODE ") + (commandMode ? "OFF" : "ON"), false,
                                            true);
  chatModeSent_ = commandMode;
}

int MainInput::onMouseDown(SkinElement* /*element*/, int /*button*/, int /*x*/, int /*y*/) { return 1; }

int MainInput::onMouseUp(SkinElement* element, int /*button*/, int /*x*/, int /*y*/) {
  // A release on the balloon also arrives here, since it was added as an element; it closes the
  // help for good. The mode changes when the mode element itself was clicked.
  hideChatBalloon(true);
  if (element != nullptr && element == modeElement_) toggleMode();
  return 1;
}

// The skin object flips its own checked state once this mouse-up returns: a switch that goes
// ahead leaves it alone, a refused one sets it to the target so the flip lands on the current mode.
void MainInput::toggleMode() {
  const bool target = !modeElement_->isChecked();
  Settings& settings = *Settings::instance();
  TeskDomNode* entry = settings.findEntry("toggles", modeElement_->getName());
  if (entry == nullptr) entry = settings.createEntry("toggles", "s", modeElement_->getName());
  if (inputModeLocked()) {
    showPopupMessage("input mode is locked by the server right now", "Error");
    // The opposite of the held mode is set because the skin flips it after this call: with command
    // mode held (true), false is set and the flip gives true.
    modeElement_->setChecked(!inputMode_);
    return;
  }
  const std::string question = target ? "2cmdhelp" : "2chathelp";
  // The question is asked while its misc entry is non-empty. A Yes removes the entry, so later
  // switches to that mode go through unasked; a No keeps it.
  if (!settings.getMisc(question).empty()) {
    const std::string text = std::string(target ? kCommandModeText : kChatModeText) + "\r\n\r\nDo you want to switch?";
    if (!askYesNoDefaultNo(target ? "Confirm Command Mode" : "Confirm Chat Mode", text)) {
      modeElement_->setChecked(target);
      return;
    }
    settings.removeMisc(question);
  }
  if (entry != nullptr) {
    SettingsChange change(entry);
    entry->setAttribute("state", target ? "t" : "f");
  }
  sendChatMode(target);
}

void MainInput::pushInputState(bool commandMode) {
  // Saves the mode in effect, so holds can nest. From chat mode, push(true) then push(false)
  // stores chat and command; the first pop gives command mode back, the second chat mode.
  inputStateStack_.push_back(this->commandMode());
  inputMode_ = commandMode;
  sendChatMode(inputMode_);
  if (modeElement_ != nullptr) modeElement_->setChecked(inputMode_);
  releaseBalloon();
}

void MainInput::popInputState() {
  if (inputStateStack_.empty()) return;
  inputMode_ = inputStateStack_.back();
  inputStateStack_.pop_back();
  if (modeElement_ != nullptr) modeElement_->setChecked(inputMode_);
  sendChatMode(inputMode_);
  // Shows the balloon if it has not been used up yet; one that was released by a push does not
  // come back, since balloonPending_ is false by then.
  showChatBalloon();
}

// --- focus

void MainInput::ensureFocus(bool now) {
  if (!window_->applicationActive()) {
    debugMessage("ignoring ensure focus because window not active", true);
    return;
  }
  if (now) {
    edit_.setFocus();
    return;
  }
  // The request runs later, so it carries the window active now for focusRequest to compare, and a
  // weak hold on alive_ in case the command line is gone by then.
  std::weak_ptr<bool> alive = alive_;
  window_->post([this, alive, activeThen = window_->activeWindow()] {
    if (!alive.expired() && *alive.lock()) focusRequest(activeThen);
  });
}

void MainInput::setFocusBlocked(bool block) {
  focusBlocked_ = block;
  if (block) return;
  ensureFocus(false);
}

void MainInput::focusRequest(skin::WindowId activeThen) {
  if (focusBlocked_)
    debugMessage("Take focus blocked", true);
  else if (window_->activeWindow() == activeThen)
    edit_.setFocus();
  // else a window that became active meanwhile (a dialog the options panel opened as it closed)
  // keeps the keyboard: taking it would bring the main window forward over that window.
  focusBlocked_ = false;
}

// --- the help balloon

void MainInput::showChatBalloon() {
  if (!balloonPending_ || balloon_ != nullptr) return;
  // Returning here, or for want of a skin form, leaves balloonPending_ set, so a later call can
  // still show it. Once creation is tried the flag is cleared, and a failure is not retried.
  if (Settings::instance()->getMisc("inputhelp").empty() || !ServerInterface::instance().isConnected()) return;
  SkinForm* form = skinForm();
  if (form == nullptr) return;
  balloonPending_ = false;
  balloon_ = form->createElementWindow("BalloonChatCommand", 0, 0, [this](int x, int y, int width, int height) {
    return window_->makeBalloonWindow(x, y, width, height);
  });
  if (balloon_ == nullptr) return;
  addElement(balloon_);
  clientHooks().globalLayout();
  placeBalloon();
}

void MainInput::hideChatBalloon(bool forget) {
  releaseBalloon();
  if (forget) Settings::instance()->removeMisc("inputhelp");
}

void MainInput::releaseBalloon() {
  if (balloon_ == nullptr) return;
  SkinElement* balloon = balloon_;
  // Cleared before the element is handed back, so that a call arriving during the release finds no
  // balloon and does not release it twice.
  balloon_ = nullptr;
  removeElement(balloon);
  if (SkinForm* form = skinForm()) form->releaseElement(balloon);
}

// Its bottom edge 10 pixels below the command line's top, at half the command line's left.
void MainInput::placeBalloon() {
  const EdgeRect input = window_->rectInMainWindow();
  // With the line at left 40 and top 600 and a balloon 120 high, x is 20 and y is 490, so the
  // bottom edge lies at 610.
  window_->moveBalloon(balloon_->window(), input.left / 2, input.top + 10 - balloon_->height());
  balloon_->redraw();
}

// --- rest mode

void MainInput::enterRestMode() {
  showClientNotice("[Entering rest mode - press any key to resume.]");
  // Entering again while resting stops the running timer first; otherwise its id would be
  // overwritten and it could no longer be stopped.
  stopTimer(restTimer_);
  restTimer_ = platform::Services::instance().timers().startTimer(
      kRestInterval, [] { ServerInterface::instance().sendCommand("experience", true, false); });
  resting_ = true;
}

void MainInput::leaveRestMode() {
  if (!resting_) return;
  showClientNotice("[Leaving rest mode.]");
  stopTimer(restTimer_);
  resting_ = false;
}

void MainInput::stopTimer(platform::TimerService::TimerId& timer) {
  // An id of 0 means no timer, and the id is set back to 0 after stopping, so repeated calls do
  // nothing.
  if (timer == 0) return;
  platform::Services::instance().timers().stopTimer(timer);
  timer = 0;
}

// --- the context menu

void MainInput::showContextMenu(int screenX, int screenY) {
  contextMenu_ = skin::Menu{};
  // The entries are enabled by the state at opening time: Cut and Copy need a selection, Paste
  // needs clipboard text, Select All a line that is not empty.
  const bool selection = edit_.hasSelection();
  contextMenu_.add(kCutMenuId, "Cut", selection);
  contextMenu_.add(kCopyMenuId, "Copy", selection);
  contextMenu_.add(kPasteMenuId, "Paste", !platform::Services::instance().clipboard().text().empty());
  contextMenu_.addSeparator();
  contextMenu_.add(kSelectAllMenuId, "Select All", !edit_.text().empty());
  contextMenu_.addSeparator();
  contextMenu_.add(kSettingsMenuId, "Settings...");
  if (SkinForm* form = skinForm()) form->trackPopupMenu(contextMenu_, screenX, screenY, &menuReceiver_);
}

void MainInput::MenuReceiver::onMenuCommand(int itemId) {
  // Looked up when the choice arrives, as the command line may be gone by then; the editing
  // entries then do nothing, while Settings works without it.
  MainInput* input = MainInput::existing();
  switch (itemId) {
    case kSettingsMenuId:
      if (MacroCommand* open = MacroCommand::find(kCommandInputDialogCommand)) open->execute("");
      break;
    case kCutMenuId:
      if (input != nullptr) cutLineSelection(*input);
      break;
    case kCopyMenuId:
      if (input != nullptr) copyLineSelection(*input);
      break;
    case kPasteMenuId:
      if (input != nullptr) pasteClipboard(*input);
      break;
    case kSelectAllMenuId:
      if (input != nullptr) selectWholeLine(*input);
      break;
    default:
      break;
  }
}

}  // namespace kestrane
