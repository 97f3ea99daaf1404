#pragma once
// Test double for opening web pages: records each address and opens nothing; with `fails` set it
// answers as when no browser could be started.
#include <string>
#include <vector>

#include "kestrane/platform/WebPages.h"

namespace kestrane::platform {

class RecordingWebPages : public WebPageService {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return !fails;
  }
  std::vector<std::string> opened;
  bool fails = false;
};

}  // namespace kestrane::platform
