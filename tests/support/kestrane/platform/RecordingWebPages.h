#pragma once
// Test double for opening web pages: records each address and opens nothing; with `fails` set it
// answers as when no opener could be started, with `noBrowserLater` as when the opener then found
// no browser (it says so at once).
#include <functional>
#include <string>
#include <vector>

#include "kestrane/platform/WebPages.h"

namespace kestrane::platform {

class RecordingWebPages : public WebPageService {
 public:
  bool open(const std::string& url, std::function<void()> noBrowser) override {
    opened.push_back(url);
    if (fails) return false;
    if (noBrowserLater && noBrowser) noBrowser();
    return true;
  }
  std::vector<std::string> opened;
  bool fails = false;
  bool noBrowserLater = false;
};

}  // namespace kestrane::platform
