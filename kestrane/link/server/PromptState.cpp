#include "kestrane/link/server/PromptState.h"

namespace kestrane {
namespace {

bool& flag() {
  static bool shown = false;
  return shown;
}

}  // namespace

bool promptShown() { return flag(); }
void setPromptShown(bool shown) { flag() = shown; }

}  // namespace kestrane
