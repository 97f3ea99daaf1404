#pragma once
// A finished script capture opens in the desktop's default application for its file.
#include <string>

#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/platform/DesktopFiles.h"

namespace kestrane {

class DesktopFileOpener : public FileOpener {
 public:
  bool openFile(const std::string& path) override { return platform::openWithDesktop(path); }
};

}  // namespace kestrane
