#pragma once

#include "kestrane/skin/Engine.h"
#include "kestrane/skin/ToolTips.h"
#include "kestrane/skin/WindowSystem.h"
#include "kestrane/skin/wx/SkinPainter.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class wxGraphicsContext;
class wxMouseEvent;
class wxWindow;

namespace kestrane::skin {

// The wx side of the skin engine: a window bound to a form is drawn from that form's copy, its
// size lays the copy out, and its mouse input goes into the engine. Repaints are gathered and
// asked for once per turn of the event loop. All decisions stay in the engine. One tooltip window
// serves every bound window, as ToolTipTracker decides (the toolkit's own tooltips would hang on
// a window the pointer left for a child window, and show there for the child's controls).
// While a renderer is the engine's window system, every WindowId bound in the engine is a
// wxWindow (idOf) or a light window (LightWindows.h), so a plain Engine::bind makes the window a
// skinned surface. A light window's host hands on its mouse and has its copy drawn; the rest the
// renderer asks of the installed light windows' side. Destroy the renderer before the engine.
class SkinRenderer : public WindowSystem {
 public:
  // Becomes the engine's window system; the engine must outlive the renderer.
  explicit SkinRenderer(Engine& engine);
  ~SkinRenderer() override;
  SkinRenderer(const SkinRenderer&) = delete;
  SkinRenderer& operator=(const SkinRenderer&) = delete;

  static WindowId idOf(const wxWindow* window);
  // The bound window of that id, or null (also for a light window, which is no wxWindow).
  wxWindow* windowOf(WindowId id) const;

  // Binds a fresh copy of the named form to `window` and starts drawing it; null when the skin
  // has no such form (the window is left as it was).
  Object* bind(wxWindow* window, std::string_view formName);
  Object* bindDefault(wxWindow* window);
  // Stops drawing `window` and drops its copy. Safe from inside the window's own events.
  void unbind(wxWindow* window);

  // The area of `window` gathered for the next repaint (empty when none is waiting).
  Rect pendingRepaint(const wxWindow* window) const;

  Engine& engine() const { return engine_; }
  SkinPainter& painter() { return painter_; }

  // Light windows. Mouse input over a light window, which its host hands on (light coordinates),
  // as a bound window's own would reach the engine; also a leave for a bound host whose pointer
  // went onto a light window of it.
  void feedMouse(WindowId window, const wxMouseEvent& event, Point p);
  // The host let go of the mouse a light window held.
  void mouseCaptureLost(WindowId light);
  // Draws the copy bound to the window (window coordinates; gc already placed and clipped).
  void paintBound(WindowId window, wxGraphicsContext& gc, const Rect& area);
  // The light window's size changed: its copy is laid out again.
  void lightResized(WindowId light);

  // How long the pointer rests on a control before its tip comes up (tests shorten it).
  void setToolTipDelay(int millis);
  // The text of the tooltip on screen, empty when none is.
  std::string toolTipShown() const;

  // WindowSystem
  void invalidate(WindowId window, const Rect& area) override;
  int showPopupMenu(WindowId window, const Menu& menu, Point screen) override;
  bool beginWindowMove(WindowId window, Point screen) override;
  void closeWindow(WindowId window) override;
  void windowBound(WindowId window) override;
  void windowUnbound(WindowId window) override;

 private:
  class Binding;
  class ToolTipWindow;
  void attach(wxWindow* window);
  void attachLight(WindowId light);
  // The real window of a bound window or the host of a light one, or null.
  wxWindow* nativeOf(WindowId id) const;
  // The pointer over a bound window, leaving it, or a press or a menu sending the tip away; each
  // brings the tooltip window in line with the tracker.
  void pointerAt(WindowId window, Point p);
  void pointerLeft(WindowId window);
  void dismissToolTip();
  void showToolTip();
  static std::int64_t millisNow();
  // Takes a binding out of service; it is deleted once no event of it can be running.
  void retire(WindowId id);

  Engine& engine_;
  SkinPainter painter_;
  std::map<WindowId, std::unique_ptr<Binding>> bindings_;
  std::vector<std::unique_ptr<Binding>> retired_;
  // The bound light windows and the buttons held over each.
  std::map<WindowId, int> lightButtons_;
  const SkinFile* themedSkin_ = nullptr;  // the skin whose darkness the theme follows
  ToolTipTracker toolTips_;
  wxTimer toolTipTimer_;
  wxWeakRef<ToolTipWindow> toolTipWindow_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);  // lets queued calls see the renderer is gone
};

}  // namespace kestrane::skin
