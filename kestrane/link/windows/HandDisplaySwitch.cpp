#include "kestrane/link/windows/HandDisplaySwitch.h"

namespace kestrane {
namespace {

struct HandDisplayState {
  bool shown = true;
};

HandDisplayState& state() {
  static HandDisplayState s;
  return s;
}

}  // namespace

void showHandDisplays(bool on) {
  state().shown = on;
  Seam<HandDisplayWindows>::get().show(on);
}

bool handDisplaysShown() { return state().shown; }

}  // namespace kestrane
