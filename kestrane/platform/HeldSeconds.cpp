/*
 * Serves wall-clock seconds from one shared reading while a hold is alive, and straight from the
 * clock otherwise.
 */
#include "kestrane/platform/HeldSeconds.h"

#include "kestrane/platform/Services.h"

namespace kestrane::platform {
namespace {

// Only the UI thread renders lines.
struct Held {
  bool holding = false;
  bool read = false;
  std::int64_t seconds = 0;
};
Held held;

std::int64_t clockSeconds() { return Services::instance().clock().epochMillis() / 1000; }

}  // namespace

std::int64_t wallSeconds() {
  if (!held.holding) return clockSeconds();
  if (!held.read) {
    held.seconds = clockSeconds();
    held.read = true;
  }
  return held.seconds;
}

// The hold itself stays, so the next wallSeconds() reads anew and keeps that.
void letGoOfWallSeconds() { held.read = false; }

WallSecondsHold::WallSecondsHold() : outermost_(!held.holding) {
  // A nested hold leaves the outer one's reading alone, here and when it ends.
  if (!outermost_) return;
  held.holding = true;
  held.read = false;
}

WallSecondsHold::~WallSecondsHold() {
  if (outermost_) held = Held{};
}

}  // namespace kestrane::platform
