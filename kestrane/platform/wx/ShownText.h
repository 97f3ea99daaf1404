#pragma once
// A window that draws its own text (a text area, a strip of tabs) tells what it shows, for the
// program's window report, which the end-to-end tests read: the desktop sees only pixels there.
#include <string>

namespace kestrane::platform {

class ShownText {
 public:
  // What the window shows as text, UTF-8, a line or an item each.
  virtual std::string shownText() const = 0;

 protected:
  ~ShownText() = default;
};

}  // namespace kestrane::platform
