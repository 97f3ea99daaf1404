#pragma once
// What a clicked, dragged or annotated link needs of parts that sit above the text model or are
// not built yet: the server's object menus and command list, web pages, the echo of a sent
// command in the main window, the annotate effect. Each part installs its side when it comes up;
// until then a link that needs one does nothing more (its command is still sent where it has one).
#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class TeskDomNode;

class LinkActions {
 public:
  virtual ~LinkActions() = default;
  // Opens a web page (http and https only).
  virtual void openUrl(const std::string& /*href*/) {}
  // Shows a sent command in the main window with the preset "command".
  virtual void renderCommandEcho(const TeskDomNode& /*element*/) {}
  // Asks the server for the menu of an object, to be shown at the screen point.
  virtual void requestServerMenu(const std::string& /*exist*/, const std::string& /*noun*/, skin::Point /*screen*/,
                                 const TeskDomNode& /*element*/) {}
  // Runs the command of the server's command list named by coord for the object.
  virtual void runDatabaseCommand(const std::string& /*coord*/, const std::string& /*exist*/,
                                  const std::string& /*noun*/) {}
  // Marks the link's rectangle in the window for that many seconds; returns the tick at which the
  // mark ends.
  virtual std::int64_t annotate(skin::WindowId /*window*/, const EdgeRect& /*rect*/, int seconds, std::int64_t now) {
    return now + std::int64_t{seconds} * 1000;
  }
};

inline const Seam<LinkActions>::Name linkActionsSeam{"LinkActions", "kestrane/link/streams/StreamWindows.cpp"};

// The actions installed now (the built-in ones while none are).
inline LinkActions& linkActions() { return Seam<LinkActions>::get(); }

using LinkActionsInstallation = Seam<LinkActions>::Installation;

}  // namespace kestrane
