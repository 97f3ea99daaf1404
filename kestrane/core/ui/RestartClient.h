#pragma once

namespace kestrane {

// Shuts the client down in order and starts it again with its original arguments (every
// argument kept as it was given, blanks and quotes included). The client's orderly shut-down
// (ClientHooks::shutDownBeforeRestart) runs first.
void restartClient();

}  // namespace kestrane
