#pragma once
// Light windows: windows that are no windows of the toolkit, only records that a real window (their
// host, the nearest real window above them) draws and hands the mouse to, so that a dialog of
// thousands of controls costs the toolkit nothing per control. Their ids have the low bit set,
// which no window's address has: an id alone tells which kind it is, and a light id is never taken
// for a wxWindow. The side that keeps them installs itself here; the skin renderer asks it where a
// light window lies, has it draw the light windows over a host it paints, and leaves the mouse over
// them to it.
#include "kestrane/skin/WindowSystem.h"

#include <vector>

#include <wx/gdicmn.h>

class wxGraphicsContext;
class wxWindow;

namespace kestrane::skin {

inline bool isLightWindow(WindowId id) { return (id & 1u) != 0; }

class LightWindows {
 public:
  // Where a light window lies: its host, its client area in the host's client coordinates, and
  // whether it shows (it and its light parents; the host may still be hidden).
  struct Place {
    wxWindow* host = nullptr;
    wxRect area;
    bool shown = false;
  };

  virtual ~LightWindows() = default;
  // The place of a light window; no host when there is no such light window.
  virtual Place placeOf(WindowId light) const = 0;
  // The light windows whose parent is `window` (a real or a light one), bottom first.
  virtual std::vector<WindowId> lightChildren(WindowId window) const = 0;
  // Part of a light window needs repainting (light window coordinates).
  virtual void invalidate(WindowId light, const wxRect& area) = 0;
  // Draws the shown light windows of host that meet area (host coordinates) over what the host
  // drew of its own.
  virtual void paintLights(wxWindow* host, wxGraphicsContext& gc, const wxRect& area) = 0;
  // Whether the mouse at p (host coordinates) belongs to a light window of host rather than to the
  // host itself (a light window under it, or one that holds the mouse).
  virtual bool takesMouse(wxWindow* host, wxPoint p) const = 0;
  // Holding the mouse for a light window (its host holds it for it).
  virtual void captureMouse(WindowId light) = 0;
  virtual void releaseMouse(WindowId light) = 0;
  virtual bool hasCapture(WindowId light) const = 0;
};

// The side installed now; null while none is.
LightWindows* lightWindows();
// Installs a side (null: none); the one installed before is returned.
LightWindows* installLightWindows(LightWindows* side);

}  // namespace kestrane::skin
