#pragma once
// What a clicked, dragged or annotated link needs of parts that sit above the text model: the
// server's object menus and command list, and the annotate effect (web pages open through the
// client's ClientHooks; the echo of a sent command goes to the stream output). The program installs
// each side (the file named with each seam below); the built-in sides, which headless tests of the
// text model see, do nothing more than send the link's command where it has one.
#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class TeskDomNode;

// The annotate effect, which draws the eye to a link.
class LinkAnnotation {
 public:
  virtual ~LinkAnnotation() = default;
  // Seconds below 1 ask for this many.
  static constexpr int kDefaultSeconds = 60;
  // Marks the link's rectangle in the window for that many seconds; returns the tick at which the
  // mark ends.
  virtual std::int64_t annotate(skin::WindowId /*window*/, const EdgeRect& /*rect*/, int seconds, std::int64_t now) {
    return now + std::int64_t{seconds < 1 ? kDefaultSeconds : seconds} * 1000;
  }
};

inline const Seam<LinkAnnotation>::Name kLinkAnnotationSeam{"LinkAnnotation",
                                                            "kestrane/link/windows/AnnotateEffect.cpp"};
inline LinkAnnotation& linkAnnotation() { return Seam<LinkAnnotation>::get(); }
using LinkAnnotationInstallation = Seam<LinkAnnotation>::Installation;

}  // namespace kestrane
