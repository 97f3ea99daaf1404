#pragma once
// The one owner of the server-defined dialogs: it takes the server's five dialog tags
// ("openDialog", "closeDialog", "dialogData", "exposeDialog", "mapInfo"), keeps the open dialogs by
// id and the quick bars in the order they opened, and reports what it cannot do (debug lines for
// bad data, "_error" lines for what the server asked and the client refuses).
//
// A dialog closed from inside one of its own events (its close button, hiding it, a server tag
// while its menu is up) leaves the manager at once (its id can be opened again) but is destroyed
// only after that event: shortly after, from a timer of the UI thread.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/platform/Clock.h"
#include "kestrane/platform/ColorDialogService.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class DynamicDialog;
class TeskDomNode;

class DynamicDialogManager : public SettingUser, public Singleton<DynamicDialogManager> {
 public:
  // The most dialogs the server may have open at once, far beyond what any game uses: each is a
  // window on the desktop, and a server sending thousands would stall the program.
  static constexpr std::size_t kMaxServerDialogs = 200;
  // The most controls the server may have in one dialog and in all its dialogs together, far
  // beyond what any game uses: each is a window, and the program's end takes them all down.
  static constexpr std::size_t kMaxDialogControls = 1000;
  static constexpr std::size_t kMaxServerControls = 10000;

  // The manager, made (with its tag handlers) on first use.
  static DynamicDialogManager& instance();
  // Destroys the manager and every dialog; a later instance() makes a fresh one (existing() gives
  // the manager only when it was made).
  static void release() { destroyInstance(); }

  ~DynamicDialogManager() override;
  DynamicDialogManager(const DynamicDialogManager&) = delete;
  DynamicDialogManager& operator=(const DynamicDialogManager&) = delete;

  // Bit 0: the link style changed, every dialog restyles its links.
  void settingsChanged(std::uint32_t flags) override;

  // One of the five tags; the element leaves the line and is gone afterwards. Always null.
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root);
  void openDialog(const TeskDomNode& element);
  void updateDialog(const TeskDomNode& element);
  void closeDialogTag(const TeskDomNode& element);
  void exposeDialog(const TeskDomNode& element);
  void mapInfo(const TeskDomNode& element);

  // Closes the dialog of that id: refused (with an error to the server) for a resident one.
  void closeDialog(const std::string& id);
  DynamicDialog* findDialog(const std::string& id) const;
  // Called by every dialog's constructor, last.
  void registerDialog(DynamicDialog* dialog);
  // The open quick bars, in the order they opened.
  const std::vector<DynamicDialog*>& quickBars() const { return quickBars_; }
  std::vector<DynamicDialog*> openDialogs() const;
  // The controls of every dialog but that one, the closed ones still going included.
  std::size_t controlsBesides(const DynamicDialog& dialog) const;

  // The number of the next separator control ("sep" + number): 3246 first.
  int nextSeparatorNumber() { return ++separatorCounter_; }
  // Closed dialogs waiting for their events to end.
  std::size_t closingDialogs() const { return closed_.size(); }
  // A dialog's last event ended: closed dialogs may go now.
  void eventsEnded(DynamicDialog& dialog);

  // The dialog that is the status bar, while there is one (it says so itself).
  DynamicDialog* statusBar = nullptr;
  // The colour dialog's custom colours for the bars: white at first, then the user's for the run.
  platform::ColorDialogService::CustomColors barCustomColors = [] {
    platform::ColorDialogService::CustomColors colors;
    colors.fill(0xFFFFFF);
    return colors;
  }();

 private:
  class CommandHandler : public ServerCommandHandler {
   public:
    CommandHandler(DynamicDialogManager& target, std::string tag)
        : ServerCommandHandler(std::move(tag)), target_(target) {}
    TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override { return target_.handle(element, root); }

   private:
    DynamicDialogManager& target_;
  };

  friend class Singleton<DynamicDialogManager>;
  DynamicDialogManager();
  void destroyDialog(std::unique_ptr<DynamicDialog> dialog);
  void destroyClosed();

  std::unordered_map<std::string, std::unique_ptr<DynamicDialog>> dialogs_;
  std::vector<DynamicDialog*> quickBars_;
  std::vector<std::unique_ptr<CommandHandler>> handlers_;
  std::vector<std::unique_ptr<DynamicDialog>> closed_;
  DynamicDialog* registering_ = nullptr;
  platform::TimerService::TimerId closeTimer_ = 0;
  int separatorCounter_ = 3245;
};

}  // namespace kestrane
