#pragma once
// The command line: the one text entry at the bottom of the main window through which the player
// talks to the game. It owns the edit control and its window, routes a submitted line (the
// script prefix, chat or command mode, the colon shorthand, variables) to the server's
// user-command road, keeps the history of 50 lines, reports the mode to the server
// ("_STATE CHATMODE ON"/"OFF") and lets the server lock it, plays the macros bound to keys,
// keeps rest mode, takes the focus as the rest of the client asks, and shows its help balloon
// once. One client-wide instance, made on first use over the bottom bar's skin element.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kestrane/automation/input/TeskEdit.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/platform/Clock.h"
#include "kestrane/platform/KeyNames.h"
#include "kestrane/platform/Singleton.h"
#include "kestrane/skin/Menu.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class CommandLineWindow;
class SkinElement;
class TeskDomNode;
class TeskFont;

class MainInput : public SkinEventHandler, public SettingUser, public Singleton<MainInput> {
 public:
  static constexpr std::size_t kHistorySize = 50;
  static constexpr std::int64_t kBalloonDelay = 5000;
  static constexpr std::int64_t kRestInterval = 120000;
  static constexpr std::int64_t kMacroPause = 1000;
  static constexpr int kSettingsMenuId = 46;
  // The editing entries of the line's menu.
  static constexpr int kCutMenuId = 47, kCopyMenuId = 48, kPasteMenuId = 49, kSelectAllMenuId = 50;

  // The command line, made on first use over parent (the bottom bar's element; later calls
  // ignore it). Null parent: a command line without skin (it starts in command mode).
  // existing() and destroyInstance() come with Singleton.
  static MainInput& instance(SkinElement* parent = nullptr);

  ~MainInput() override;
  MainInput(const MainInput&) = delete;
  MainInput& operator=(const MainInput&) = delete;

  TeskEdit& edit() { return edit_; }
  CommandLineWindow& window() { return *window_; }
  SkinElement* parentElement() const { return parentElement_; }
  SkinElement* modeElement() const { return modeElement_; }

  // --- layout and look
  // Places the window over "PresetInputBox" below element, offset by (x, y); the edit in it.
  void layout(SkinElement* element, int x, int y);
  void layoutEdit();
  void loadSettings();
  void settingsChanged(std::uint32_t flags) override;
  TeskDomNode* cmdlineNode() const;
  ColorRef backgroundColor() const { return backgroundColor_; }
  ColorRef textColor() const { return textColor_; }
  TeskFont* font() const { return font_.get(); }
  int historyMin() const { return histMin_; }
  // The options dialog's setters: each writes the "cmdline" group, then reloads.
  void setFont(const TeskFont& font);
  void setForegroundColor(const std::string& color);
  void setBackgroundColor(const std::string& color);
  void setBarColors(const std::string& roundTimeColor, const std::string& castTimeColor);
  void setHistoryMin(int count);

  // --- the line
  // Text at the caret in place of the selection; every "\r\n" becomes two blanks.
  void insertText(std::string_view text);
  void syncEditSelection() { edit_.updateSelection(); }
  // The whole line, the caret at caret (at the end when negative), no selection.
  void setLineText(std::string_view text, int caret);

  // --- the submission road
  // Enter: the line goes (submitLine), into the history when asked, and the line is emptied.
  void submitInput(bool addToHistory);
  // The script prefix, or command mode, sends the line as it is; chat mode drops an empty line,
  // sends a "/" line as it is and any other line as "'" + line.
  void submitLine(const std::string& line);
  // Variables expanded, the colon shorthand applied, then the user-command road.
  void sendLine(const std::string& line);
  void addToHistory(const std::string& line);
  const std::deque<std::string>& history() const { return history_; }
  int historyCursor() const { return historyCursor_; }
  void setHistoryCursor(int cursor) { historyCursor_ = cursor; }

  // --- chat and command modes
  // Checked "CommandInputMode" (or no skin, or a skin without that object) is command mode.
  bool commandMode() const;
  // "_STATE CHATMODE OFF" (command mode) or "ON" when the mode differs from the one last sent.
  void sendChatMode(bool commandMode);
  // The server holds the mode (the "pushInputState" and "mode" tags) until the matching pop.
  void pushInputState(bool commandMode);
  void popInputState();
  bool inputModeLocked() const { return !inputStateStack_.empty(); }
  std::size_t inputStateDepth() const { return inputStateStack_.size(); }

  // --- rest mode
  // "[Entering rest mode ...]"; "experience" every two minutes until leaveRestMode.
  void enterRestMode();
  void leaveRestMode();
  bool resting() const { return resting_; }

  // --- focus
  void ensureFocus(bool now);
  void setFocusBlocked(bool block);
  bool focusBlocked() const { return focusBlocked_; }

  // --- the help balloon
  void showChatBalloon();
  void hideChatBalloon(bool forget);
  SkinElement* balloon() const { return balloon_; }

  // --- input from the window side
  // A key press: true when it was consumed (no character follows), false when the edit's
  // character handling goes on.
  bool keyDown(const platform::KeyStroke& stroke);
  // A typed byte (Enter submits).
  void charTyped(unsigned char byte);
  // Mouse on the edit's strip (x in its pixels), and the right button anywhere on the window.
  void leftButtonDown(int x, bool shift);
  void leftDoubleClick(int x, bool shift);
  void mouseMove(int x, bool leftButtonHeld);
  void leftButtonUp();
  void rightButtonUp(skin::Point client);
  // The middle button puts the desktop's primary selection in at x.
  void middleButtonUp(int x);
  void showContextMenu(int screenX, int screenY);
  // Every key press, click, drag and edit change asks for a repaint; a burst costs one.
  void requestRedraw();
  int redrawCounter() const { return redrawCounter_; }

  // --- macros
  // Rebuilds the key map: the default set "0", then the active set over it.
  void loadMacros(const TeskDomNode* macros);
  void findKeySet(const TeskDomNode& macros, const std::string& id);
  // The action bound to a key name, or null.
  const std::string* findKeyBinding(const std::string& keyName) const;
  std::size_t boundKeys() const { return keyMap_.size(); }
  // Plays a key's action; one holding "\?" asks the Script Prompt first.
  void runMacro(const std::string& action);
  // Plays an action text into the line (typing, \x, \r, \p, @, braced commands).
  void runMacroAction(std::string action);
  // A text "{name}..." runs that built-in command ("{=name}": that stored script); a name no
  // command bears does nothing but a debug line. False when the text is no braced command.
  bool runBracedCommand(const std::string& text);
  std::size_t pausedActions() const { return macroQueue_.size(); }

  // --- SkinEventHandler
  int onMouseDown(SkinElement* element, int button, int x, int y) override;
  int onMouseUp(SkinElement* element, int button, int x, int y) override;

 private:
  explicit MainInput(SkinElement* parent);
  // The window, the edit, the hooks and the settings, once the instance is the client's.
  void start();

  // The edit's window, with its change notification turned into a coalesced repaint.
  class EditWindow;

  class MenuReceiver : public MenuCallbackInterface {
   public:
    void onMenuCommand(int itemId) override;
  };

  void escapePressed();
  void toggleMode();
  void focusRequest(skin::WindowId activeThen);
  void placeBalloon();
  void releaseBalloon();
  void resumePausedAction(platform::TimerService::TimerId timer);
  void stopTimer(platform::TimerService::TimerId& timer);
  // Writes the "cmdline" group inside one recorded change, then reloads.
  template <typename Edit>
  void editCmdline(Edit edit);

  SkinElement* parentElement_;
  SkinElement* modeElement_ = nullptr;
  TeskEdit edit_;
  std::unique_ptr<CommandLineWindow> window_;
  std::unique_ptr<EditWindow> editWindow_;
  // Calls posted or timed for later check it: the command line may be gone by then.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::unique_ptr<TeskFont> font_;
  std::string fgcolor_ = "skin";
  std::string bgcolor_ = "skin";
  int histMin_ = 0;
  ColorRef textColor_ = 0;
  ColorRef backgroundColor_ = kNoColor;

  int redrawCounter_ = 0;
  bool focusBlocked_ = false;
  std::deque<std::string> history_;
  int historyCursor_ = 0;
  bool chatModeSent_ = false;
  bool inputMode_ = true;
  std::vector<bool> inputStateStack_;

  SkinElement* balloon_ = nullptr;
  bool balloonPending_ = true;
  bool firstSettingsLoad_ = true;
  bool resting_ = false;
  platform::TimerService::TimerId balloonTimer_ = 0;
  platform::TimerService::TimerId restTimer_ = 0;

  std::unordered_map<std::string, std::string> keyMap_;
  std::deque<std::string> macroQueue_;
  std::unordered_set<platform::TimerService::TimerId> macroTimers_;

  skin::Menu contextMenu_;
  MenuReceiver menuReceiver_;
  // Reads the macro keys at each change of the settings, while the command line is up, before
  // the other users hear of it.
  std::unique_ptr<SettingUser> macroSettings_;
};

}  // namespace kestrane
