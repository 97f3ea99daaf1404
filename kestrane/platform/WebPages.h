#pragma once
// Opening a web page in the user's browser. Only http and https addresses are ever opened; any
// other text is refused, so that nothing a server or a file names can start a program.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kestrane::platform {

class WebPageService {
 public:
  virtual ~WebPageService() = default;
  // Hands the address to the browser; false when it was refused or could not be handed over.
  // When it was handed over but no browser took it after all, `noBrowser` is called a moment
  // later, on the UI thread.
  virtual bool open(const std::string& url, std::function<void()> noBrowser) = 0;
};

// The real one: xdg-open, started in the background (the client never waits for the browser),
// the address passed as one argument and never through a shell's parsing. What xdg-open says of
// its end (a browser that could not be started, none chosen for the desktop) is read from a
// pipe for the first seconds, on the timers, without waiting for it.
class XdgWebPages : public WebPageService {
 public:
  // How long an opener is listened to: a browser xdg-open starts may keep it until the browser
  // ends, and what ends then is no longer an answer to the click.
  static constexpr std::int64_t kListenMillis = 10000;
  static constexpr std::int64_t kLookMillis = 100;

  bool open(const std::string& url, std::function<void()> noBrowser) override;

 private:
  class Listener;
};

}  // namespace kestrane::platform
