#pragma once
// Opening a page in the player's browser, telling the player when no browser could be started:
// without it a link or a button that names a page would do nothing and say nothing.
#include <string>

namespace kestrane {

// Hands a web address to the browser. An address that is not http or https is refused with a
// debug line only (servers and files may name anything); a web address that no browser could be
// started for is reported in a box. False in both cases. A browser that fails a moment later
// (none chosen for the desktop, or one that does not start) is reported in a box then.
bool openInBrowser(const std::string& url);

}  // namespace kestrane
