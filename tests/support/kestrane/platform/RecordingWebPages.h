#pragma once
// Test double for opening web pages: records each address and opens nothing.
#include <string>
#include <vector>

#include "kestrane/platform/WebPages.h"

namespace kestrane::platform {

class RecordingWebPages : public WebPageService {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace kestrane::platform
