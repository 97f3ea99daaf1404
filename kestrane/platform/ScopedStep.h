#pragma once
// A step taken for as long as its holder lives: `begin` runs when it is made, `end` when it goes.
// A class that holds its steps and installations as members, declared in the order they are taken,
// is undone in the reverse order by construction, with no teardown written out by hand.
#include <functional>
#include <utility>

namespace kestrane {

class [[nodiscard]] ScopedStep {
 public:
  ScopedStep(const std::function<void()>& begin, std::function<void()> end) : end_(std::move(end)) {
    if (begin) begin();
  }
  // Only an end: what the members before it set up is undone here.
  explicit ScopedStep(std::function<void()> end) : end_(std::move(end)) {}
  ~ScopedStep() {
    if (end_) end_();
  }
  ScopedStep(const ScopedStep&) = delete;
  ScopedStep& operator=(const ScopedStep&) = delete;

 private:
  std::function<void()> end_;
};

}  // namespace kestrane
