#pragma once
// The "Window Settings" dialog of one text window: its regular and column fonts, its text and
// background colours, its names filter (where the window offers one) and, for the story window
// "smain" only, the prompt style. A sample text window inside the dialog shows the choices at
// once; "WSOkay" hands them to the window, "WSCancel" and closing drop them. The main window takes
// no input while it is open. At most one is open; it cancels itself when its window is deleted.
#include <memory>
#include <string>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class ScrollTextWindow;
class TeskFont;
class WSPaletteEventHandler;

class WindowSettingsDialog : public SkinEventHandler,
                             private PopupWindowEvents,
                             public Singleton<WindowSettingsDialog> {
 public:
  static constexpr const char* kSampleKey = "WindowSettingsDialogSampleBox";

  // Opens the dialog for the window, in place of one that is open; null when it cannot be shown
  // (no skin, no window side).
  static WindowSettingsDialog* open(ScrollTextWindow& target);
  // Closes the open dialog, if any, changing nothing.
  static void cancelDialog();

  ~WindowSettingsDialog() override;

  // "WSOkay", "WSCancel", "close", "ChangeRegular" and "ChangeColumn".
  int onClick(SkinElement* element) override;
  // A prompt style radio: the sample follows once the radio has its new state.
  int onMouseUp(SkinElement* element, int button, int x, int y) override;

  // The colour texts being chosen: "@" + palette index, or "skin".
  void setForeground(const std::string& color);
  void setBackground(const std::string& color);
  // Shows the chosen colours and fonts in the swatches, the labels and the sample.
  void drawSample();

  const std::string& foreground() const { return foreground_; }
  const std::string& background() const { return background_; }
  ScrollTextWindow& target() const { return target_; }
  ScrollTextWindow* sample() const { return sample_.get(); }
  const SkinnedPopup& popup() const { return popup_; }
  // "Simple", "Status", "No", or empty when no style radio is checked.
  std::string checkedPromptStyle() const;

 private:
  friend class Singleton<WindowSettingsDialog>;
  explicit WindowSettingsDialog(ScrollTextWindow& target);
  bool build();
  void makeSample();
  void apply();
  // Ends the dialog from inside one of its own handlers: everything is let go at once, the object
  // itself once the handler has returned.
  void closeLater();
  void releaseWindows();
  bool isStory() const;
  SkinElement* child(const char* name) const;

  void onPopupClose(skin::WindowId popup) override;

  ScrollTextWindow& target_;
  SkinnedPopup popup_;
  std::string foreground_;
  std::string background_;
  std::unique_ptr<ScrollTextWindow> sample_;
  std::unique_ptr<WSPaletteEventHandler> palette_;
};

// What the text windows' "Settings..." reach: the dialog for the window, and its end when the
// window goes.
class WindowSettingsDialogs : public StreamSettingsDialogs {
 public:
  void openSettingsDialog(ScrollTextWindow& window) override { WindowSettingsDialog::open(window); }
  void windowGoing(ScrollTextWindow& window) override;
};

}  // namespace kestrane
