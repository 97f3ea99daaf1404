#pragma once
// The "Window Settings" dialog of one text window: its regular and column fonts, its text and
// background colours, its names filter (where the window offers one) and, for the story window
// "smain" only, the prompt style. A sample text window inside the dialog shows the choices at
// once; "WSOkay" hands them to the window, "WSCancel" and closing drop them. The main window takes
// no input while it is open. At most one is open; it cancels itself when its window is deleted.
#include <memory>
#include <string>

#include "kestrane/dialogs/skinned/SkinnedDialog.h"
#include "kestrane/link/streams/StreamHooks.h"

namespace kestrane {

class ScrollTextWindow;
class TeskFont;
class PickedColors;

class WindowSettingsDialog : public OneSkinnedDialog<WindowSettingsDialog> {
 public:
  // Out of line: its members' types are complete only there.
  ~WindowSettingsDialog() override;
  static constexpr const char* kSampleKey = "WindowSettingsDialogSampleBox";

  // Opens the dialog for the window, in place of one that is open; null when it cannot be shown
  // (no skin, no window side).
  static WindowSettingsDialog* open(ScrollTextWindow& target);
  // Closes the open dialog, if any, changing nothing.
  static void cancelDialog();

  // A prompt style radio: the sample follows once the radio has its new state.
  int onMouseUp(SkinElement* element, int button, int x, int y) override;

  // Shows the chosen colours and fonts in the swatches, the labels and the sample.
  void drawSample();

  const std::string& foreground() const { return foreground_; }
  const std::string& background() const { return background_; }
  ScrollTextWindow& target() const { return target_; }
  ScrollTextWindow* sample() const { return sample_.get(); }
  // "Simple", "Status", "No", or empty when no style radio is checked.
  std::string checkedPromptStyle() const;

 private:
  explicit WindowSettingsDialog(ScrollTextWindow& target);
  bool build();
  void makeSample();
  void apply();
  void releaseControls() override;
  bool isStory() const;
  SkinElement* child(const char* name) const;

  ScrollTextWindow& target_;
  std::string foreground_;
  std::string background_;
  std::unique_ptr<ScrollTextWindow> sample_;
  std::unique_ptr<PickedColors> palette_;
};

// What the text windows' "Settings..." reach: the dialog for the window, and its end when the
// window goes.
class WindowSettingsDialogs : public StreamSettingsDialogs {
 public:
  void openSettingsDialog(ScrollTextWindow& window) override { WindowSettingsDialog::open(window); }
  void windowGoing(ScrollTextWindow& window) override;
};

}  // namespace kestrane
