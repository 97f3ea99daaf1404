#pragma once
// Addresses on the game's web portal. The base address is KESTRANE_PORTAL_URL when that holds an
// http or https address, else the build's default; it always ends in "/".
#include <string>
#include <string_view>

namespace kestrane {

std::string portalBaseUrl();
// The scheme and host (with its port) of the base address, without a path: "https://host".
std::string portalOrigin();

// One byte of a portal path: letters, digits and "/?.&%+=:-_" stay, a blank becomes "+", any other
// byte from 0x10 to 0x7F becomes "%" and two lower-case hexadecimal digits, every other byte is
// dropped.
std::string urlEncode(char c);

// The base address followed by the path after its leading "/", byte by byte through urlEncode. A
// path without the leading "/" gives the base address alone (and a debug line).
std::string portalAddress(std::string_view path);
// The same, for an address about to be opened: it also writes the debug line "Launching URL: ".
std::string makePortalUrl(std::string_view path);

}  // namespace kestrane
