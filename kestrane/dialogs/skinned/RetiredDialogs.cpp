#include "kestrane/dialogs/skinned/RetiredDialogs.h"

#include <utility>

namespace kestrane {

void RetiredDialogs::keepUntilNextTurn(std::shared_ptr<void> dialog) {
  if (!dialog) return;
  RetiredDialogs& retired = obtain();
  retired.dialogs_.push_back(std::move(dialog));
  if (retired.timer_ == 0) {
    retired.timer_ = platform::Services::instance().timers().startTimer(0, [] { destroyInstance(); });
  }
}

void RetiredDialogs::tearDown() {
  if (timer_ != 0) platform::Services::instance().timers().stopTimer(timer_);
  timer_ = 0;
  // A dialog going may close another one, which then waits in a new instance.
  std::vector<std::shared_ptr<void>> doomed = std::move(dialogs_);
  dialogs_.clear();
}

}  // namespace kestrane
