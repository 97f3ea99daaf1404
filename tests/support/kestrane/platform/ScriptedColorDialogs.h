#pragma once
// Test double: records the initial colour of every colour dialog and answers from a script;
// with the script used up, the dialog is cancelled.
#include <deque>
#include <vector>

#include "kestrane/platform/ColorDialogService.h"

namespace kestrane::platform {

class ScriptedColorDialogs : public ColorDialogService {
 public:
  void answerNext(std::optional<std::uint32_t> color) { script_.push_back(color); }
  const std::vector<std::uint32_t>& initialColors() const { return shown_; }

  std::optional<std::uint32_t> chooseColor(std::uint32_t initial, CustomColors&) override {
    shown_.push_back(initial);
    if (script_.empty()) return std::nullopt;
    auto answer = script_.front();
    script_.pop_front();
    return answer;
  }

 private:
  std::deque<std::optional<std::uint32_t>> script_;
  std::vector<std::uint32_t> shown_;
};

}  // namespace kestrane::platform
