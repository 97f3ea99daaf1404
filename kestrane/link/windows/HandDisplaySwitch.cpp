#include "kestrane/link/windows/HandDisplaySwitch.h"

#include "kestrane/link/windows/WindowsState.h"

namespace kestrane {
namespace {

HandDisplayState& state() { return WindowsState::instance().hands; }

}  // namespace

void showHandDisplays(bool on) {
  state().shown = on;
  if (state().listener) state().listener(on);
}

bool handDisplaysShown() { return state().shown; }

void setHandDisplayListener(std::function<void(bool)> listener) { state().listener = std::move(listener); }

}  // namespace kestrane
