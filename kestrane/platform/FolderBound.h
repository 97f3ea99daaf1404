#pragma once
// Names that come from outside (the server, a settings file) and are taken below one of the
// client's own folders: they may name a file or a folder inside it, never one beside or above it.
#include <string_view>

namespace kestrane::platform {

// Not empty, not absolute, and no part of it names a parent folder (".."). A part that begins with
// a dot otherwise is allowed unless noHiddenParts is set (hidden files and folders: a shell's
// start-up file, a desktop's autostart folder).
bool staysInsideFolder(std::string_view name, bool noHiddenParts = false);

}  // namespace kestrane::platform
