#pragma once
// The platform's real services for the program: wx timers (and the clock), message boxes, font,
// file and colour dialogs, downloads and the clipboard. Boxes and dialogs belong to the main
// window once it is shown (before that, to nobody: the portal question comes before it shows).
// Sounds and music end with it.
#include <functional>
#include <memory>

class wxWindow;

namespace kestrane {

namespace platform {
class WxTimers;
}

class ProgramServices {
 public:
  // owner: the window boxes and dialogs belong to now, or null.
  explicit ProgramServices(std::function<wxWindow*()> owner);
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

 private:
  std::shared_ptr<platform::WxTimers> timers_;
};

}  // namespace kestrane
