#pragma once
// Dialogs that were closed from inside one of their own event handlers wait here until that
// handler has returned: they go on the event loop's next turn. On the singleton list, so that what
// still waits at the end goes before the windows and services it was made with.
#include <memory>
#include <vector>

#include "kestrane/platform/Services.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class RetiredDialogs : public Singleton<RetiredDialogs> {
 public:
  // Keeps the closed dialog (any type) until the event loop's next turn.
  static void keepUntilNextTurn(std::shared_ptr<void> dialog);

 private:
  friend class Singleton<RetiredDialogs>;
  RetiredDialogs() = default;
  void tearDown();

  std::vector<std::shared_ptr<void>> dialogs_;
  platform::TimerService::TimerId timer_ = 0;
};

}  // namespace kestrane
