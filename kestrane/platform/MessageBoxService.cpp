#include "kestrane/platform/MessageBoxService.h"

namespace kestrane::platform {

BoxAnswer closeAnswer(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok:
      return BoxAnswer::Ok;
    case BoxButtons::YesNo:
      return BoxAnswer::No;
    case BoxButtons::RetryCancel:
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
      --self.open_;
      if (self.watcher_) self.watcher_(false);
    }
  } close{*this};
  return present(request);
}

void MessageBoxService::dismissAll() {
  ending_ = true;
  dismissOpen();
}

}  // namespace kestrane::platform
