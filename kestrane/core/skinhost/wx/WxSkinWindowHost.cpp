/*
 * Joins skin forms to wx windows, through the renderer when one is set and through the engine
 * alone otherwise. Each successful renderer bind records the window's current instance in a shared
 * map, and a destroy handler on the window later uses that record to detach the skin elements.
 * Light windows are never cast to wxWindow, so they take separate paths here.
 */
#include "kestrane/core/skinhost/wx/WxSkinWindowHost.h"

#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/platform/wx/WxWindowLifetime.h"
#include "kestrane/skin/wx/LightWindows.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {

void WxSkinWindowHost::remember(skin::Engine& engine, skin::WindowId window) {
  // A light window is no wxWindow: the side that keeps it drops its copy when it goes.
  if (skin::isLightWindow(window)) return;
  const bool known = bound_->count(window) != 0;
  (*bound_)[window] = engine.instanceOf(window);
  // A window bound again only gets its instance replaced; a second destroy handler would be
  // redundant.
  if (known) return;
  std::weak_ptr<Bound> weak = bound_;
  windowOf(window)->Bind(wxEVT_DESTROY, [weak, window](wxWindowDestroyEvent& event) {
    event.Skip();
    // Destroy events of child windows also travel up to this handler, and must not drop the
    // parent's entry.
    if (event.GetEventObject() != windowOf(window)) return;
    auto bound = weak.lock();
    if (!bound) return;
    auto it = bound->find(window);
    if (it == bound->end()) return;
    SkinElement::instanceDropped(it->second);
    bound->erase(it);
  });
}

skin::Object* WxSkinWindowHost::bindForm(skin::Engine& engine, skin::WindowId window, std::string_view formName) {
  if (!window) return nullptr;
  if (!renderer_) return SkinWindowHost::bindForm(engine, window, formName);
  skin::Object* object = renderer_->bind(windowOf(window), formName);
  if (object) remember(engine, window);
  return object;
}

skin::Object* WxSkinWindowHost::bindDefaultForm(skin::Engine& engine, skin::WindowId window) {
  if (!window) return nullptr;
  if (!renderer_) return SkinWindowHost::bindDefaultForm(engine, window);
  skin::Object* object = renderer_->bindDefault(windowOf(window));
  if (object) remember(engine, window);
  return object;
}

void WxSkinWindowHost::unbindForm(skin::Engine& engine, skin::WindowId window) {
  if (!window) return;
  if (renderer_) {
    renderer_->unbind(windowOf(window));
  } else {
    SkinWindowHost::unbindForm(engine, window);
  }
  // The entry stays, holding null, so a later bind finds the window known and adds no second
  // handler.
  if (auto it = bound_->find(window); it != bound_->end()) it->second = nullptr;
}

skin::Size WxSkinWindowHost::screenSize() const {
  const wxRect area = wxDisplay(0u).GetGeometry();
  return {area.width, area.height};
}

skin::Point WxSkinWindowHost::cursorPosition(skin::WindowId window) const {
  wxPoint at = wxGetMousePosition();
  if (skin::isLightWindow(window)) {
    const skin::LightWindows* lights = skin::lightWindows();
    const skin::LightWindows::Place place = lights ? lights->placeOf(window) : skin::LightWindows::Place{};
    // The host's client position is shifted to the light window's corner: (50, 40) in a host with
    // the area at (30, 10) gives (20, 30). Without a host the point stays in screen coordinates,
    // as it does for a null window.
    if (place.host) at = place.host->ScreenToClient(at) - place.area.GetTopLeft();
  } else if (window) {
    at = windowOf(window)->ScreenToClient(at);
  }
  return {at.x, at.y};
}

void WxSkinWindowHost::destroyWindow(skin::WindowId window) {
  // Often asked from inside the window's own click (a note that closes when clicked). A light
  // window is its side's to end.
  if (window && !skin::isLightWindow(window)) platform::destroyAfterEvent(windowOf(window));
}

bool WxSkinWindowHost::controlKeyDown() const { return wxGetKeyState(WXK_CONTROL); }

skin::Size WxSkinWindowHost::textExtent(const skin::Font& font, std::string_view utf8) const {
  wxScreenDC dc;
  wxFont made;
  if (renderer_) {
    dc.SetFont(renderer_->painter().fontOf(font));
  } else {
    // Without a renderer the font is built here: a width of 0 lets wx choose it from the pixel
    // height, and weights from 700 up count as bold.
    made = wxFont(wxFontInfo(wxSize(0, font.size)).FaceName(wxString::FromUTF8(font.face)).Bold(font.weight >= 700));
    dc.SetFont(made);
  }
  const wxSize size = dc.GetTextExtent(wxString::FromUTF8(utf8.data(), utf8.size()));
  return {size.x, size.y};
}

}  // namespace kestrane
