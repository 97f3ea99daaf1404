#pragma once

#include "kestrane/skin/WindowSystem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrane::skin {

class Object;

// Which tooltip is on screen, decided from the pointer alone, for every bound window together.
// The tip of the control under the pointer shows once the pointer has rested on that control for
// the delay (at once while another tip is up, so that running the pointer along a row of
// controls names each), and goes as soon as the pointer leaves the control or its window, a
// button goes down, or a menu opens or closes. A tip sent away so comes back only when the
// pointer has left its control and returned.
class ToolTipTracker {
 public:
  struct Tip {
    WindowId window = 0;
    std::string text;

    friend bool operator==(const Tip&, const Tip&) = default;
  };

  explicit ToolTipTracker(std::int64_t delayMillis = 500) : delay_(delayMillis) {}

  // The pointer moved over a window; `owner` is the object whose tip applies there (the nearest
  // one with a tip at or above the object under the pointer), null for none, and `text` its tip.
  // `now` is any clock in milliseconds.
  void pointerAt(WindowId window, const Object* owner, std::string text, std::int64_t now);
  // The pointer left the window (for another window, or for good).
  void pointerLeft(WindowId window);
  // A button went down, or a menu opened or closed.
  void dismiss();
  // The window goes: nothing of it may stay up.
  void windowGone(WindowId window);
  // The time passed: a tip whose wait is over comes up.
  void tick(std::int64_t now);

  // When the waiting tip is due; none while no tip waits.
  std::optional<std::int64_t> due() const;
  const std::optional<Tip>& shown() const { return shown_; }

 private:
  void clear();

  std::int64_t delay_;
  // The control under the pointer, while it has a tip.
  WindowId window_ = 0;
  const Object* owner_ = nullptr;
  std::string text_;
  std::int64_t since_ = 0;
  bool sentAway_ = false;
  std::optional<Tip> shown_;
};

}  // namespace kestrane::skin
