#pragma once
// The tip of the day: the server's "tipInfo" names a numbered series of pages on the game's
// portal; unless the player turned tips off (the "options" entry "tod"), a modeless dialog shows
// tip 1, "Next Tip" goes through the series and wraps after the last, and closing the dialog
// stores "Show tips at startup". Only pages on the game's own domains are shown, never a redirect.
#include <memory>
#include <string>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/dialogs/tipoftheday/TipPages.h"
#include "kestrane/dialogs/tipoftheday/TipWindows.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class SkinElement;
class TeskDomNode;

class TipOfTheDay : private TipDialogEvents, public Singleton<TipOfTheDay> {
 public:
  static TipOfTheDay& instance() { return obtain(); }
  ~TipOfTheDay() override;

  // "tipInfo": checks the element (reported to the server when it fails) and opens or restarts
  // the series.
  void handleTipInfo(TeskDomNode& element);
  // Shows the current tip and moves on to the next.
  void showTip();
  // The address of tip n: "num" children give the number, the others their text.
  std::string tipAddress(int number) const;

  int currentTip() const { return current_; }
  int lastTip() const { return last_; }
  bool dialogOpen() const { return window_ != 0; }

 private:
  friend class Singleton<TipOfTheDay>;
  TipOfTheDay();
  void tearDown();
  void releaseForm();

  void onNextTip() override { showTip(); }
  void onClosed(bool showAtStartup) override;

  int current_ = 1;
  int last_ = 1;
  std::unique_ptr<TeskDomNode> element_;
  skin::WindowId window_ = 0;
  SkinElement* form_ = nullptr;
};

class TipInfoCommand : public ServerCommandHandler {
 public:
  TipInfoCommand() : ServerCommandHandler("tipInfo") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
};

}  // namespace kestrane
