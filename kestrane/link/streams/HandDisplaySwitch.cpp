/*
 * Keeps the switch's value in the shared windows state and passes every call on to the skin
 * objects, even an unchanged value.
 */
#include "kestrane/link/streams/HandDisplaySwitch.h"

#include "kestrane/link/streams/HandDisplay.h"
#include "kestrane/link/windows/WindowsState.h"

namespace kestrane {
namespace {

HandDisplayState& handsState() { return WindowsState::instance().hands; }

}  // namespace

void showHandDisplays(bool on) {
  handsState().shown = on;
  showHandDisplayObjects(on);
}

bool handDisplaysShown() { return handsState().shown; }

}  // namespace kestrane
