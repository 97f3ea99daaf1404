#pragma once
// The orderly end of the client: closing the main window, a skin without its main form, a web
// page that closes the client. The core does its own part (marks the shut-down, writes the
// pending settings, sends "quit"); the rest, closing the main window, is the client's
// (ClientHooks::closeMainWindow).

namespace kestrane {

// Runs once, and not at all once a fatal error has begun to end the client. Writes the pending
// settings changes and the local file, then sends "quit" while connected (echoed unless
// exitNow), so nothing the player changed is lost however the client ends. With exitNow the
// process ends at once with status; otherwise the main window closes through the client's hooks.
void shutdownApplication(int status, bool exitNow);

}  // namespace kestrane
