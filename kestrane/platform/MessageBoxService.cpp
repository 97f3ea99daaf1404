#include "kestrane/platform/MessageBoxService.h"

namespace kestrane::platform {

BoxAnswer MessageBoxService::show(const BoxRequest& request) {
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

}  // namespace kestrane::platform
