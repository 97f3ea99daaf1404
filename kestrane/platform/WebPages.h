#pragma once
// Opening a web page in the user's browser. Only http and https addresses are ever opened; any
// other text is refused, so that nothing a server or a file names can start a program.
#include <string>

namespace kestrane::platform {

class WebPageService {
 public:
  virtual ~WebPageService() = default;
  // Hands the address to the browser; false when it was refused or could not be handed over.
  virtual bool open(const std::string& url) = 0;
};

// The real one: xdg-open, started in the background (the client never waits for the browser),
// the address passed as one argument and never through a shell's parsing.
class XdgWebPages : public WebPageService {
 public:
  bool open(const std::string& url) override;
};

}  // namespace kestrane::platform
