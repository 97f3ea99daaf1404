#include "kestrane/platform/MessageBoxService.h"

#include <utility>

#include "kestrane/platform/HeldSeconds.h"

namespace kestrane::platform {

BoxAnswer closeAnswer(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok:
      return BoxAnswer::Ok;
    case BoxButtons::YesNo:
      return BoxAnswer::No;
    case BoxButtons::RetryCancel:
    case BoxButtons::YesNoCancel:
      return BoxAnswer::Cancel;
  }
  return BoxAnswer::Ok;
}

BoxAnswer MessageBoxService::show(const BoxRequest& request) {
  if (ending_) return closeAnswer(request.buttons);
  ++open_;
  if (watcher_) watcher_(true);
  struct Close {
    MessageBoxService& self;
    ~Close() {
      // The player took their time: a time read before the box is no longer now.
      letGoOfWallSeconds();
      --self.open_;
      if (self.watcher_) self.watcher_(false);
    }
  } close{*this};
  return present(request);
}

void MessageBoxService::dismissAll() {
  ending_ = true;
  dismissOpen();
  // The cancels are taken first: one may end a chooser's token on its way.
  std::vector<std::function<void()>> cancels;
  for (const ChooserOnScreen* chooser : choosers_) cancels.push_back(chooser->cancel_);
  for (auto it = cancels.rbegin(); it != cancels.rend(); ++it)
    if (*it) (*it)();
}

MessageBoxService::ChooserOnScreen::ChooserOnScreen(MessageBoxService& boxes, std::function<void()> cancel)
    : boxes_(boxes), cancel_(std::move(cancel)) {
  boxes_.choosers_.push_back(this);
}

MessageBoxService::ChooserOnScreen::~ChooserOnScreen() { std::erase(boxes_.choosers_, this); }

}  // namespace kestrane::platform
