#pragma once
// Which pages the tip of the day may show: pages on the game's own domains only. The portal's
// redirect page, or any address that carries another one, would take the dialog's web view to
// whatever host it names, so neither is a tip page.
#include <string>
#include <vector>

namespace kestrane {

// The domains a tip page may come from: the portal's host, and the game's own domain.
std::vector<std::string> tipDomains();
// The host of an address written with or without a scheme (with its port).
std::string tipHostOf(const std::string& address);
// True when the host (an optional ":" port after it is ignored) is a plain host name (letters,
// digits, "-" and ".") that is one of the domains or a
// sub-domain of one: equal, or ending in "." + the domain (letter case ignored).
bool isTipHost(const std::string& host, const std::vector<std::string>& domains);
// True when the address (http or https, or written without a scheme) is on a tip host and is no
// redirect: no path segment "bounce" or named "redirect" (with any extension), and no other
// address in its path, query or fragment, however often percent-encoded (letter case ignored).
bool isTipPage(const std::string& address, const std::vector<std::string>& domains);
// Whether the tip's web view may go to the address: a tip page, or the blank page it starts on.
bool tipNavigationAllowed(const std::string& address, const std::vector<std::string>& domains);

}  // namespace kestrane
