/*
 * Picks a default answer from the buttons, which the script's front entry overrides.
 */
#include "support/kestrane/platform/ScriptedMessageBoxes.h"

namespace kestrane::platform {

BoxAnswer ScriptedMessageBoxes::present(const BoxRequest& request) {
  BoxAnswer answer = BoxAnswer::Ok;
  if (request.buttons == BoxButtons::YesNo || request.buttons == BoxButtons::YesNoCancel) answer = BoxAnswer::Yes;
  if (request.buttons == BoxButtons::RetryCancel) answer = BoxAnswer::Cancel;
  if (!script_.empty()) {
    answer = script_.front();
    script_.pop_front();
  }
  // Recorded before the hook runs, so a box nested by the hook comes after this one.
  shown_.push_back({request, answer});
  if (hook_) hook_(request);
  return answer;
}

}  // namespace kestrane::platform
