#pragma once
// The help dialog ("HelpDialog"): a small skinned pop-up that shows one of three built-in pages
// (exporting settings, importing settings, about) in a stream text window laid over the skin's
// "HelpPage", with two links to the current game's portal pages (release notes, questions). At
// most one is open; every show operation replaces the page in it. Closing deletes it, and the
// keyboard goes back to the dialog it was opened from (export, import), else the main window.
#include <memory>
#include <string>

#include "kestrane/dialogs/help/HelpPages.h"
#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class ScrollTextWindow;

class HelpDialog : public OneSkinnedDialog<HelpDialog> {
 public:
  // Out of line: its members' types are complete only there.
  ~HelpDialog() override;
  static constexpr int kAboutWidth = 600;
  static constexpr int kAboutHeight = 370;

  static void close() { closeOpen(); }

  void showExportHelp();
  void showImportHelp();
  void showAbout();

  ScrollTextWindow* pageWindow() const { return page_.get(); }
  const std::string& title() const { return title_; }

 private:
  friend class OneSkinnedDialog<HelpDialog>;
  HelpDialog();
  bool show();
  void showPage(const HelpPage& page);
  void layoutPage();
  void releaseControls() override;

  void onPopupResized(skin::WindowId popup) override;
  void onPopupMouseMove(skin::WindowId popup, skin::Point screen, bool leftDown) override;

  std::unique_ptr<ScrollTextWindow> page_;
  std::string title_;
};

// For the export and import dialogs' help buttons and the options panel's about button: each opens
// the help dialog (or takes the open one) on its page.
void openExportHelp();
void openImportHelp();
void openAboutPage();

}  // namespace kestrane
