#pragma once
// Test double: records every box shown and answers from a script. With the script used up, a box
// gets OK, Yes to a question (of two answers or three), or Cancel to a retry (the answer a player
// clicking through would give).
#include <deque>
#include <functional>
#include <vector>

#include "kestrane/platform/MessageBoxService.h"

namespace kestrane::platform {

class ScriptedMessageBoxes : public MessageBoxService {
 public:
  struct Shown {
    BoxRequest request;
    BoxAnswer answer;
  };

  void answerNext(BoxAnswer answer) { script_.push_back(answer); }
  // Runs inside every box while it is up (to check what holds meanwhile, or to nest a box).
  void onShow(std::function<void(const BoxRequest&)> hook) { hook_ = std::move(hook); }

  const std::vector<Shown>& shown() const { return shown_; }
  void clear() { shown_.clear(); }

 protected:
  BoxAnswer present(const BoxRequest& request) override;

 private:
  std::deque<BoxAnswer> script_;
  std::vector<Shown> shown_;
  std::function<void(const BoxRequest&)> hook_;
};

}  // namespace kestrane::platform
