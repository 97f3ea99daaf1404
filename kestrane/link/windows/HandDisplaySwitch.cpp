#include "kestrane/link/windows/HandDisplaySwitch.h"

namespace kestrane {
namespace {

struct HandDisplayState {
  bool shown = true;
  std::function<void(bool)> listener;
};

HandDisplayState& state() {
  static HandDisplayState s;
  return s;
}

}  // namespace

void showHandDisplays(bool on) {
  state().shown = on;
  if (state().listener) state().listener(on);
}

bool handDisplaysShown() { return state().shown; }

void setHandDisplayListener(std::function<void(bool)> listener) { state().listener = std::move(listener); }

}  // namespace kestrane
