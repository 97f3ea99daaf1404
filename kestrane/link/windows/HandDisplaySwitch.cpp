#include "kestrane/link/windows/HandDisplaySwitch.h"

#include "kestrane/link/windows/WindowsState.h"

namespace kestrane {
namespace {

HandDisplayState& state() { return WindowsState::instance().hands; }

}  // namespace

void showHandDisplays(bool on) {
  state().shown = on;
  Seam<HandDisplayWindows>::get().show(on);
}

bool handDisplaysShown() { return state().shown; }

}  // namespace kestrane
