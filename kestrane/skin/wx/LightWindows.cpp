/*
 * Keeps the one installed side in a function-local static pointer, null at first; nothing here
 * deletes the side.
 */
#include "kestrane/skin/wx/LightWindows.h"

namespace kestrane::skin {
namespace {

LightWindows*& slot() {
  static LightWindows* side = nullptr;
  return side;
}

}  // namespace

LightWindows* lightWindows() { return slot(); }

LightWindows* installLightWindows(LightWindows* side) {
  LightWindows* before = slot();
  slot() = side;
  return before;
}

}  // namespace kestrane::skin
