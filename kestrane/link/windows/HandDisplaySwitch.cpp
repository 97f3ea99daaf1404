/*
 * Records whether the hand displays show, then tells the installed windows' side; the flag is set
 * before show runs.
 */
#include "kestrane/link/windows/HandDisplaySwitch.h"

#include "kestrane/link/windows/WindowsState.h"

namespace kestrane {
namespace {

HandDisplayState& handsState() { return WindowsState::instance().hands; }

}  // namespace

void showHandDisplays(bool on) {
  handsState().shown = on;
  Seam<HandDisplayWindows>::get().show(on);
}

bool handDisplaysShown() { return handsState().shown; }

}  // namespace kestrane
