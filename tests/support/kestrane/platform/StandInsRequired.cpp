// Every test program that links the platform's stand-ins requires them: a test that forgot one
// fails loudly instead of opening a browser, ending the process or writing to the player's folders.
#include "kestrane/platform/Services.h"

namespace {

[[maybe_unused]] const bool kStandInsRequired = [] {
  kestrane::platform::Services::requireStandIns();
  return true;
}();

}  // namespace
