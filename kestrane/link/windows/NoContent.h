#pragma once
// The placeholder that a panel group shows at the drop position while a floating frame is
// dragged over it: an empty content window with the dragged window's title, style and height.
#include "kestrane/link/windows/ContentWindow.h"

namespace kestrane {

class NoContent : public ContentWindow {
 public:
  explicit NoContent(ContentWindow& source);

  void resize(int /*width*/, int /*height*/) override {}
  void create(WindowId /*parent*/, int /*x*/, int /*y*/) override {}
  // A placeholder follows its drag, never the settings.
  void settingsChanged(std::uint32_t /*flags*/) override {}

  ContentWindow* source() const { return source_; }

 private:
  ContentWindow* source_;
};

}  // namespace kestrane
