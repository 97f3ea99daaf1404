#pragma once
// The window side of the annotate effect: where a window is on the screen, whether another window
// covers it, a frame of our own drawn around a screen rectangle (in place of drawing on the
// desktop), the window under the pointer, and presses into the annotated window. The wx side
// implements it (link/windows/wx); tests install a fake. Until one is installed, no window is
// anywhere and nothing is drawn.
#include <optional>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/platform/Seam.h"

namespace kestrane {

// What the annotated window tells the effect.
class AnnotationTargetEvents {
 public:
  virtual ~AnnotationTargetEvents() = default;
  // A left or right button went down in the window or one of its children.
  virtual void targetPressed() = 0;
  // The window is being destroyed.
  virtual void targetGone() = 0;
};

class AnnotationWindows {
 public:
  virtual ~AnnotationWindows() = default;
  // The window's rectangle on the screen; none when it is not there (or not shown).
  virtual std::optional<EdgeRect> screenRect(WindowId /*window*/) { return std::nullopt; }
  // Whether the window shown at that screen point is neither the window nor one of its children.
  virtual bool covered(WindowId /*window*/, skin::Point /*screen*/) { return false; }
  // The frame: two one-pixel rectangles, outer around the screen rectangle and inner one pixel
  // up and to the left of it; shown again in a new place, or taken away.
  virtual void showFrame(const EdgeRect& /*screen*/, ColorRef /*outer*/, ColorRef /*inner*/) {}
  virtual void hideFrame() {}
  // The deepest shown window under the pointer; 0 when none of the program's is there.
  virtual WindowId windowUnderPointer() { return 0; }
  // Tells events of the window (and its children) until unwatch; one window at a time.
  virtual void watch(WindowId /*window*/, AnnotationTargetEvents* /*events*/) {}
  virtual void unwatch() {}
};

inline const Seam<AnnotationWindows>::Name kAnnotationWindowsSeam{"AnnotationWindows",
                                                                  "kestrane/app/wx/ProgramWindows.cpp"};
inline AnnotationWindows& annotationWindows() { return Seam<AnnotationWindows>::get(); }
using AnnotationWindowsInstallation = Seam<AnnotationWindows>::Installation;

}  // namespace kestrane
