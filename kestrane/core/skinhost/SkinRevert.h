#pragma once
#include <string_view>

namespace kestrane {

// The one report of every skin defect. With the default skin active it is an "Error" pop-up;
// with another skin the user is asked whether to revert to the default skin, and Yes writes
// the default choice and restarts the client. The caller always goes on with its fallback.
void askRevertSkin(std::string_view text);

}  // namespace kestrane
