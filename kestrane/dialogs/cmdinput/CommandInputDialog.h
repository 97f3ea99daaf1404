#pragma once
// The "Command Input" dialog: the command line's font, its text and background colours, the
// colours of the round-time and cast-time bars, and the history threshold. A skinned pop-up
// ("CommandInputDialog") that is its own colour picker; it edits copies of the values and hands
// them to the command line only on "CIOkay". The main window takes no input while it is open. At
// most one exists: while open, it is the one instance.
#include <memory>
#include <string>

#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/platform/Singleton.h"
#include "kestrane/skin/Menu.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class PickedColors;
class SkinElement;
class TeskFont;

class CommandInputDialog : public SkinEventHandler, public MenuCallbackInterface, public Singleton<CommandInputDialog> {
 public:
  static constexpr int kHistoryChoices = 10;

  // The open dialog, or a new one; null when there is no skin or no window to show it in.
  static CommandInputDialog* instance();
  // Closes the open dialog, if any, without saving.
  static void close();
  // The desktop's keys in the open dialog, if any: Enter does what "CIOkay" does, Escape what
  // "CICancel" does.
  static void answerKey(bool enter);

  ~CommandInputDialog() override;

  // "CIOkay", "CICancel", "close", "CIReset" and "ChangeRegular"; anything else is not handled.
  int onClick(SkinElement* element) override;
  // "DropDownArrow" opens the threshold menu below "DropDownBox".
  int onMouseDown(SkinElement* element, int button, int x, int y) override;
  // A threshold was chosen: item ids 1 to 10 stand for 0 to 9; any other id (0 for a dismissed
  // menu) changes nothing.
  void onMenuCommand(int itemId) override;

  // Recolours the swatches, the preview line and the bar blocks from the colours being edited.
  void applyPreviewColors();

  SkinElement* form() const { return form_; }
  skin::WindowId window() const { return window_; }
  const std::string& foreground() const { return foreground_; }
  const std::string& background() const { return background_; }
  const std::string& roundTimeColor() const { return roundTimeColor_; }
  const std::string& castTimeColor() const { return castTimeColor_; }
  int historyChoice() const { return historyChoice_; }
  const TeskFont& font() const { return *font_; }
  const skin::Menu& historyMenu() const { return historyMenu_; }

 private:
  friend class Singleton<CommandInputDialog>;
  // Lets go of the form, its window and the main window's hold; a second call does nothing.
  void release();
  CommandInputDialog(SkinElement* form, skin::WindowId window);
  void initControls();
  // The label and the preview line follow the font.
  void showFont();
  void showHistoryChoice();
  void save();
  void watch(const char* name);
  // A child of the form by name, without a report (the palette and the registrations report).
  SkinElement* child(const char* name) const;

  SkinElement* form_;
  skin::WindowId window_;
  std::string foreground_;
  std::string background_;
  std::string roundTimeColor_;
  std::string castTimeColor_;
  skin::Menu historyMenu_;
  std::unique_ptr<PickedColors> palette_;
  std::unique_ptr<TeskFont> font_;
  int historyChoice_ = 0;
};

}  // namespace kestrane
