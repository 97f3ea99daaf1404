#pragma once
// Messages of the scripts in the main window. A message is markup (whatever came from a script
// or the user is escaped before it goes in); one that does not parse is shown as plain text.
#include <string_view>

namespace kestrane {

void showScriptMessage(std::string_view markup);

}  // namespace kestrane
