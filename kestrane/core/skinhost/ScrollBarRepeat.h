#pragma once
// Holding the mouse on a scroll-bar arrow repeats the press: after 500 ms, then every 100 ms,
// while the cursor stays on the arrow that was pressed (moving off pauses the repeat, moving
// back resumes it); the real mouse up stops it. The repeat replays a release and a press at the
// cursor into the engine; while it does, the replayed events neither start nor stop it.
#include <cstdint>

#include "kestrane/platform/Clock.h"

namespace kestrane {
namespace skin {
class Engine;
class Object;
}  // namespace skin

class SkinElement;
class SkinWindowHost;

class ScrollBarRepeat {
 public:
  static constexpr std::int64_t kFirstDelay = 500;
  static constexpr std::int64_t kInterval = 100;

  ScrollBarRepeat(skin::Engine& engine, SkinWindowHost& windows);
  ~ScrollBarRepeat();
  ScrollBarRepeat(const ScrollBarRepeat&) = delete;
  ScrollBarRepeat& operator=(const ScrollBarRepeat&) = delete;

  // A mouse down on object at window coordinates, before it is routed.
  void mouseDown(skin::Object& object, int x, int y);
  // A mouse up, before it is routed.
  void mouseUp();

  bool repeating() const { return repeating_; }
  SkinElement* pressedElement() const { return pressed_; }
  int pressedPart() const { return pressedPart_; }
  bool timerRunning() const { return timer_ != 0; }

  // The element goes away (deleted, or its object dropped): the skin host's repeat on it stops.
  static void forget(const SkinElement* element);

 private:
  void tick();
  void stop();

  skin::Engine& engine_;
  SkinWindowHost& windows_;
  SkinElement* pressed_ = nullptr;
  int pressedPart_ = 0;
  platform::TimerService::TimerId timer_ = 0;
  std::int64_t interval_ = 0;
  bool repeating_ = false;
};

// The skin host's repeat; null while there is no skin host.
ScrollBarRepeat* scrollBarRepeat();

}  // namespace kestrane
