#pragma once
// Where the configuration directory service is reached, and its answer for an unknown id.
#include <string>

namespace wirelace {

// The directory's host. A deployment runs the service beside its programs, so the default
// is the local host; "--configuration-directory" names any other address.
std::u16string directoryHost();
// "tcp:" + host + ":10101".
std::u16string defaultDirectoryAddress();
// The same service on port 20202.
std::u16string alternateDirectoryAddress();
// "ID NOT FOUND".
std::u16string directoryIdNotFound();

} // namespace wirelace
