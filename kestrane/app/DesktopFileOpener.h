#pragma once
// A finished script capture opens in the desktop's default application for its file.
#include <functional>
#include <string>
#include <utility>

#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/platform/DesktopFiles.h"

namespace kestrane {

class DesktopFileOpener : public FileOpener {
 public:
  bool openFile(const std::string& path, std::function<void()> failedLater) override {
    return platform::openWithDesktop(path, std::move(failedLater));
  }
};

}  // namespace kestrane
