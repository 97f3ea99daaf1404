#pragma once
// The help dialog ("HelpDialog"): a small skinned pop-up that shows one of three built-in pages
// (exporting settings, importing settings, about) in a stream text window laid over the skin's
// "HelpPage", with two links to the current game's portal pages (release notes, questions). At
// most one is open; every show operation replaces the page in it. Closing deletes it, and the
// main window takes the keyboard back.
#include <memory>
#include <string>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/help/HelpPages.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class ScrollTextWindow;

class HelpDialog : public SkinEventHandler, private PopupWindowEvents, public Singleton<HelpDialog> {
 public:
  static constexpr int kAboutWidth = 600;
  static constexpr int kAboutHeight = 370;

  // The open dialog, or a new one shown at once (centred on the main window); null when it cannot
  // be shown (no skin, no window side).
  static HelpDialog* instance();
  static void close();

  ~HelpDialog() override;

  void showExportHelp();
  void showImportHelp();
  void showAbout();

  int onClick(SkinElement* element) override;

  const SkinnedPopup& popup() const { return popup_; }
  ScrollTextWindow* pageWindow() const { return page_.get(); }
  const std::string& title() const { return title_; }

 private:
  friend class Singleton<HelpDialog>;
  HelpDialog();
  bool show();
  void showPage(const HelpPage& page);
  void layoutPage();
  void openPortalPage(const std::string& path);

  void onPopupClose(skin::WindowId popup) override;
  void onPopupResized(skin::WindowId popup) override;
  void onPopupMouseMove(skin::WindowId popup, skin::Point screen, bool leftDown) override;

  SkinnedPopup popup_;
  std::unique_ptr<ScrollTextWindow> page_;
  std::string title_;
};

// For the export and import dialogs' help buttons and the options panel's about button: each opens
// the help dialog (or takes the open one) on its page.
void openExportHelp();
void openImportHelp();
void openAboutPage();

}  // namespace kestrane
