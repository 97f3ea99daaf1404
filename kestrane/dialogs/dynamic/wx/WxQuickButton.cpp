/*
 * Runs the quick-button strip on wx: window ids from the shared code are turned into wxWindow
 * pointers and the calls passed on, with id 0 standing for no window. WxQuickButton ties the
 * strip's life to its own.
 */
#include "kestrane/dialogs/dynamic/wx/WxQuickButton.h"

#include <wx/utils.h>
#include <wx/window.h>

#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/dialogs/dynamic/QuickButton.h"
#include "kestrane/platform/wx/SurfaceWindow.h"

namespace kestrane {

skin::WindowId WxQuickButtonWindows::makeStrip(skin::WindowId parent, int x, int y, int width, int height) {
  if (parent == 0) return 0;
  auto* strip = new platform::SurfaceWindow(windowOf(parent), wxID_ANY, wxPoint(x, y), wxSize(width, height),
                                            wxBORDER_NONE, "QuickButton");
  // The strip starts hidden and appears only through showStrip.
  strip->Hide();
  return idOf(strip);
}

void WxQuickButtonWindows::showStrip(skin::WindowId strip, bool shown) {
  if (strip != 0) windowOf(strip)->Show(shown);
}

bool WxQuickButtonWindows::stripShown(skin::WindowId strip) const { return strip != 0 && windowOf(strip)->IsShown(); }

skin::Point WxQuickButtonWindows::cursorPosition() const { return pointOf(wxGetMousePosition()); }

// The installation is a member, so it is set up before the body makes the strip and outlasts the
// destructor's destroyInstance call.
WxQuickButton::WxQuickButton(wxWindow* bottomBar) : installation_(std::make_shared<WxQuickButtonWindows>()) {
  QuickButton::instance(idOf(bottomBar));
}

WxQuickButton::~WxQuickButton() { QuickButton::destroyInstance(); }

QuickButton& WxQuickButton::strip() { return QuickButton::instance(); }

}  // namespace kestrane
