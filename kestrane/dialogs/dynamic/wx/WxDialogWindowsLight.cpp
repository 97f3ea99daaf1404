// The light windows of the wx dialog windows: where they lie in their hosts, the repaints they ask
// of their hosts, the hosts drawing them over what they draw of their own, and the hosts handing
// them the mouse as the toolkit would hand it to child windows.
#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/wx/WxCursors.h"
#include "kestrane/dialogs/dynamic/wx/WxDialogWindows.h"
#include "kestrane/dialogs/dynamic/wx/WxDialogWindowsShared.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {
namespace {

// Left and top are inside, right and bottom are not: a rect from 0 to 10 takes 0 and 9 but not 10,
// so neighbours share no pixel and an empty rect takes nothing.
bool contains(const EdgeRect& r, wxPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Light ids are odd (no window's address is) and never come back, so an old id finds nothing.
WindowId nextLightId() {
  // One counter for the whole program, giving 1, 3, 5 and so on; 0 stays free to mean no window.
  static WindowId next = 1;
  const WindowId id = next;
  next += 2;
  return id;
}

}  // namespace

// Adds the record at the end of the parent's list, which is the top of the stack. It starts
// hidden, so no repaint is asked for until it is shown.
WindowId WxDialogWindows::createLight(Record& parent, const EdgeRect& rect, DialogWindowEvents* events) {
  auto record = std::make_unique<Record>();
  Record& made = *record;
  made.id = nextLightId();
  made.events = events;
  made.parent = parent.id;
  made.rect = rect;
  // Copied once: a later change of the parent's colour does not reach windows already made on it.
  made.background = parent.light() ? parent.background : parent.window->GetBackgroundColour();
  parent.lights.push_back(made.id);
  // The list position is kept so that removing or lowering the window needs no search; a list
  // iterator stays valid while other entries come and go.
  made.place = std::prev(parent.lights.end());
  records_.emplace(made.id, std::move(record));
  // The first light window on a real one binds the host's mouse and paint handlers.
  if (Record* host = hostOf(made)) becomeHost(*host);
  return made.id;
}

// A plain real window is its own host. A light one, or a field on one, climbs to the first real
// window; a broken chain gives null, which callers test.
WxDialogWindows::Record* WxDialogWindows::hostOf(const Record& record) const {
  const Record* r = &record;
  if (!r->light()) {
    if (r->parent == 0) return const_cast<Record*>(r);
    r = find(r->parent);
  }
  while (r != nullptr && r->light()) r = find(r->parent);
  return const_cast<Record*>(r);
}

// Adds up the offsets of the light windows on the way to the host: a window at 5, 5 on one at 10,
// 20 begins at 15, 25. A real window's record gives 0, 0.
wxPoint WxDialogWindows::originInHost(const Record& light) const {
  wxPoint origin;
  for (const Record* r = &light; r != nullptr && r->light(); r = find(r->parent)) {
    origin.x += r->rect.left;
    origin.y += r->rect.top;
  }
  return origin;
}

// Looks at the light windows alone; whether the host itself is on the screen is not asked.
bool WxDialogWindows::shownInHost(const Record& light) const {
  for (const Record* r = &light; r != nullptr && r->light(); r = find(r->parent)) {
    if (!r->shown) return false;
  }
  return true;
}

// A negative width or height becomes 0, and such an empty area queues no repaint. The area is not
// cut to the light parent; painting does that.
wxRect WxDialogWindows::areaInHost(const Record& light) const {
  return wxRect(originInHost(light), wxSize(std::max(light.rect.width(), 0), std::max(light.rect.height(), 0)));
}

// A window counts as within itself. An id of 0 is within nothing, so a host with no hovered or
// captured window needs no test beforehand.
bool WxDialogWindows::isWithin(WindowId window, WindowId ancestor) const {
  for (WindowId id = window; id != 0; id = logicalParent(id)) {
    if (id == ancestor) return true;
  }
  return false;
}

// --- repaints

void WxDialogWindows::repaint(const Record& light) {
  // Its own flag aside: a window just hidden needs its place repainted too.
  const Record* parent = find(light.parent);
  // Under a hidden parent nothing of the window is on the screen.
  if (parent != nullptr && parent->light() && !shownInHost(*parent)) return;
  if (Record* host = hostOf(light)) queueRepaint(*host, areaInHost(light));
}

void WxDialogWindows::queueRepaint(Record& host, const wxRect& area) {
  if (area.IsEmpty()) return;
  // One box a host a turn of the event loop: thousands of controls ask for a repaint as a dialog
  // opens, and the host paints only the light windows inside what the toolkit asks of it.
  host.pending.Union(area);
  // A call already queued will take the larger box along. Areas 0, 0, 10, 10 and 50, 50, 10, 10
  // (place, then size) become one of 0, 0, 60, 60.
  if (host.flushQueued) return;
  host.flushQueued = true;
  // The queued call keeps the id, as the host may have ended by the time it runs.
  const WindowId id = host.id;
  std::weak_ptr<int> alive = token_;
  auto flush = [this, alive, id] {
    Record* r = alive.expired() ? nullptr : find(id);
    if (r == nullptr) return;
    // Cleared before the refresh, so that a request made from now on queues a call of its own.
    r->flushQueued = false;
    if (!r->dying && !r->pending.IsEmpty()) r->window->RefreshRect(r->pending, false);
    r->pending = wxRect();
  };
  if (wxTheApp != nullptr) {
    wxTheApp->CallAfter(flush);
  } else {
    // Without an application object there is no event loop to wait for, so the refresh happens at
    // once.
    flush();
  }
}

// The area is in the light window's own coordinates. It is moved into the host's and cut to the
// window: 25, 0, 10, 10 in a window of 30 by 40 at 10, 20 becomes 35, 20, 5, 10.
void WxDialogWindows::invalidate(WindowId light, const wxRect& area) {
  Record* r = lightRecord(light);
  if (r == nullptr || !shownInHost(*r)) return;
  Record* host = hostOf(*r);
  if (host == nullptr) return;
  const wxRect at = areaInHost(*r);
  wxRect box = area;
  box.Offset(at.GetTopLeft());
  queueRepaint(*host, box.Intersect(at));
}

// --- real windows on light ones

void WxDialogWindows::placeNative(Record& native) {
  // Brings the real window into line with its record: toolkit parent, place in the host, and
  // visibility. Calling it again changes nothing, so it can follow any change further up.
  const Record* parent = find(native.parent);
  Record* host = parent != nullptr ? hostOf(*parent) : nullptr;
  if (host == nullptr) return;
  wxWindow* w = native.window;
  // Needed after its light parent has moved to a window with another host.
  if (w->GetParent() != host->window) w->Reparent(host->window);
  const wxPoint origin = originInHost(*parent);
  const wxRect at(origin.x + native.rect.left, origin.y + native.rect.top, std::max(native.rect.width(), 0),
                  std::max(native.rect.height(), 0));
  // Scrolling can put a field at exactly -1, which the toolkit would otherwise read as leaving
  // that coordinate alone.
  if (w->GetRect() != at) w->SetSize(at, wxSIZE_ALLOW_MINUS_ONE);
  // The toolkit knows nothing of the light parents, so a hidden one has to hide the field here;
  // the field's own flag is left as it was.
  const bool shown = native.shown && shownInHost(*parent);
  if (w->IsShown() != shown) w->Show(shown);
}

// Goes down the whole tree, since a change to one light window shifts or hides the fields on every
// light window above it in the stack of parents.
void WxDialogWindows::placeNatives(const Record& light) {
  for (WindowId id : light.natives) {
    if (Record* native = find(id); native != nullptr && !native->dying) placeNative(*native);
  }
  for (WindowId id : light.lights) {
    if (const Record* child = find(id)) placeNatives(*child);
  }
}

// Expects the record's rect and shown flag to be set, and the window to have left any earlier
// light parent, because placeNative acts on them at once.
void WxDialogWindows::adoptNative(Record& native, Record& light) {
  native.parent = light.id;
  light.natives.insert(native.id);
  placeNative(native);
}

// Cuts just the link between the records. The toolkit parent stays the host until the caller moves
// or destroys the window.
void WxDialogWindows::leaveNative(Record& native) {
  if (native.window == nullptr || native.parent == 0) return;
  if (Record* parent = find(native.parent)) parent->natives.erase(native.id);
  native.parent = 0;
}

// --- the tree

void WxDialogWindows::moveLight(Record& light, Record& parent) {
  // Staying on the same parent keeps the stacking order; a move to another one puts the window on
  // top there.
  if (light.parent == parent.id) return;
  // The old place is repainted, and hover and capture are given up, while the records still lead
  // to the old host.
  repaint(light);
  if (Record* host = hostOf(light)) {
    if (isWithin(host->hovered, light.id)) host->hovered = 0;
    if (isWithin(host->captured, light.id)) releaseMouse(host->captured);
  }
  // Uses the stored position, so it comes before that position is overwritten.
  if (Record* from = find(light.parent)) from->lights.erase(light.place);
  parent.lights.push_back(light.id);
  light.place = std::prev(parent.lights.end());
  light.parent = parent.id;
  if (Record* host = hostOf(light)) becomeHost(*host);
  // The fields are moved into the new host where it differs.
  placeNatives(light);
  repaint(light);
}

void WxDialogWindows::lowerLight(Record& light) {
  Record* parent = find(light.parent);
  if (parent == nullptr) return;
  // The front of the list is painted first and so lies at the bottom. Splicing moves the entry
  // without making its stored position invalid.
  parent->lights.splice(parent->lights.begin(), parent->lights, light.place);
  repaint(light);
}

// Ends a light window and all on it at once. With ownerKnows the owners are not told and the
// fields are destroyed here; without it a real window is already being destroyed, the owners hear
// of each light window, and the fields end as children of the host.
void WxDialogWindows::destroyLight(Record& light, bool ownerKnows) {
  const WindowId id = light.id;
  // The area is worked out from the records, so this comes before anything is unlinked.
  repaint(light);
  if (Record* host = hostOf(light)) {
    if (isWithin(host->hovered, id)) host->hovered = 0;
    if (isWithin(host->captured, id)) releaseMouse(host->captured);
  }
  // Only the top one is taken off a list; the others lie on lists that end with their records.
  if (Record* parent = find(light.parent)) parent->lights.erase(light.place);
  // It and the light windows on it; the real windows on them go the way real windows go.
  std::vector<WindowId> lights{id};
  std::vector<WindowId> natives;
  // Collects the tree level by level by index, as the vector grows during the walk.
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const Record& r = *find(lights[i]);
    lights.insert(lights.end(), r.lights.begin(), r.lights.end());
    natives.insert(natives.end(), r.natives.begin(), r.natives.end());
  }
  for (WindowId native : natives) {
    Record* n = find(native);
    if (n == nullptr) continue;
    // The light parent's record is about to be erased, so the field must stop pointing at it.
    n->parent = 0;
    if (ownerKnows) destroyWindow(native);
  }
  // Their skin copies go with them, as with a window the toolkit destroys.
  SkinForm* form = skinForm();
  std::vector<std::pair<DialogWindowEvents*, WindowId>> told;
  for (WindowId gone : lights) {
    auto it = records_.find(gone);
    if (form != nullptr) {
      if (const skin::Instance* copy = form->engine().instanceOf(gone)) {
        SkinElement::instanceDropped(copy);
        form->engine().unbind(gone);
      }
    }
    if (!ownerKnows && it->second->events != nullptr) told.emplace_back(it->second->events, gone);
    records_.erase(it);
  }
  // After the last record is erased, because an owner may call back in and must not meet a
  // half-removed tree.
  for (auto [owner, gone] : told) owner->onWindowGone(gone);
}

// Takes the first one until none is left: destroyLight removes the entry from this list, so a
// plain walk over it would lose its place.
void WxDialogWindows::dropLightsOf(Record& record, bool ownerKnows) {
  while (!record.lights.empty()) destroyLight(*find(record.lights.front()), ownerKnows);
}

// --- painting

void WxDialogWindows::becomeHost(Record& host) {
  // The handlers stay for the window's life, so binding them twice would deliver each event twice.
  // A host whose light windows have all gone finds no target and lets the events pass.
  if (host.hosting) return;
  host.hosting = true;
  const WindowId id = host.id;
  std::weak_ptr<int> alive = token_;
  // Handlers bound later run first, so this goes before the host's own surface handlers. An event
  // that is not skipped stops here, and a click on a light control is not reported as a click on
  // the surface under it.
  auto route = [this, alive, id](wxMouseEvent& event) {
    if (alive.expired()) return event.Skip();
    onHostMouse(id, event);
  };
  for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                    wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
                    wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
    host.window->Bind(type, route);
  host.window->Bind(wxEVT_SET_CURSOR, [this, alive, id](wxSetCursorEvent& event) {
    if (alive.expired()) return event.Skip();
    onHostCursor(id, event);
  });
  host.window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this, alive, id](wxMouseCaptureLostEvent& event) {
    Record* r = alive.expired() ? nullptr : find(id);
    if (r == nullptr || r->captured == 0) return event.Skip();
    const WindowId lost = r->captured;
    // Cleared before the skin is told, so that its listeners find the capture already gone.
    r->captured = 0;
    if (skin::SkinRenderer* skin = renderer()) skin->mouseCaptureLost(lost);
  });
  bindPainter(host);
}

void WxDialogWindows::bindPainter(Record& record) {
  // Both a picture and a first light window ask for the handler; one handler draws the two.
  if (record.painted) return;
  record.painted = true;
  const WindowId id = record.id;
  std::weak_ptr<int> alive = token_;
  // The buffered paint DC requires this style. It also stops the separate erasing of the
  // background, which would flicker.
  record.window->SetBackgroundStyle(wxBG_STYLE_PAINT);
  record.window->Bind(wxEVT_PAINT, [this, alive, id](wxPaintEvent& event) {
    Record* r = alive.expired() ? nullptr : find(id);
    if (r == nullptr) return event.Skip();
    // A window with a skin form is the skin renderer's to paint, light windows and all.
    if (skin::SkinRenderer* skin = renderer(); skin != nullptr && skin->windowOf(id) != nullptr) return event.Skip();
    wxAutoBufferedPaintDC dc(r->window);
    dc.SetBackground(wxBrush(r->window->GetBackgroundColour()));
    dc.Clear();
    const wxSize size = r->window->GetClientSize();
    if (r->picture && size.x > 0 && size.y > 0) dc.DrawBitmap(scaledPicture(*r, size), 0, 0, true);
    if (r->lights.empty()) return;
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    // Limited to the box the toolkit wants redrawn, so light windows outside it cost next to
    // nothing.
    if (gc) paintLights(r->window, *gc, r->window->GetUpdateRegion().GetBox());
  });
}

// Scales when the size has changed and otherwise returns the kept bitmap. The record must hold a
// picture. The size is raised to at least 1 by 1, as an image cannot be scaled to nothing.
const wxBitmap& WxDialogWindows::scaledPicture(const Record& record, wxSize size) const {
  size.x = std::max(size.x, 1);
  size.y = std::max(size.y, 1);
  if (!record.scaled.IsOk() || record.scaled.GetSize() != size)
    record.scaled = wxBitmap(record.picture->Scale(size.x, size.y));
  return record.scaled;
}

// The area is in the host's client coordinates, as is all the clipping further down.
void WxDialogWindows::paintLights(wxWindow* host, wxGraphicsContext& gc, const wxRect& area) {
  const Record* r = find(idOf(host));
  if (r != nullptr && !r->dying) paintLightsOf(*r, gc, wxPoint(), area);
}

void WxDialogWindows::paintLightsOf(const Record& parent, wxGraphicsContext& gc, wxPoint origin, const wxRect& clip) {
  skin::SkinRenderer* skin = renderer();
  // From the bottom up, each window followed by its own light children, so a later one covers an
  // earlier one.
  for (WindowId id : parent.lights) {
    const Record* r = find(id);
    // Skipping a hidden window skips all that lies on it.
    if (r == nullptr || !r->shown) continue;
    const wxRect at(origin.x + r->rect.left, origin.y + r->rect.top, std::max(r->rect.width(), 0),
                    std::max(r->rect.height(), 0));
    // The clip shrinks at each level, so a child shows only within its parent: on a parent 100
    // wide, a child at 90 with a width of 30 is drawn from 90 to 100.
    const wxRect inside = at.Intersect(clip);
    if (inside.IsEmpty()) continue;
    // As a child window: its background, then its picture or its skin form, clipped to it.
    gc.PushState();
    // Clipped before the shift, since the box is in host coordinates; after the shift, drawing
    // starts at 0, 0 of the window.
    gc.Clip(inside.x, inside.y, inside.width, inside.height);
    gc.Translate(at.x, at.y);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(r->background));
    gc.DrawRectangle(0, 0, at.width, at.height);
    if (r->picture) gc.DrawBitmap(scaledPicture(*r, at.GetSize()), 0, 0, at.width, at.height);
    if (skin != nullptr)
      skin->paintBound(id, gc, skin::Rect{inside.x - at.x, inside.y - at.y, inside.width, inside.height});
    // Restored before the children are painted: they get their origin in host coordinates and
    // would be shifted twice.
    gc.PopState();
    if (!r->lights.empty()) paintLightsOf(*r, gc, at.GetTopLeft(), inside);
  }
}

// --- the mouse

WindowId WxDialogWindows::lightAt(const std::list<WindowId>& lights, wxPoint p) const {
  // From the top down, and the first hit decides. The point is then made relative to that window:
  // 15, 25 over a window at 10, 20 is looked up on it as 5, 5. If nothing on it is hit, the window
  // itself is the answer.
  for (auto it = lights.rbegin(); it != lights.rend(); ++it) {
    const Record* r = find(*it);
    if (r == nullptr || !r->shown || !contains(r->rect, p)) continue;
    const WindowId inner = lightAt(r->lights, p - wxPoint(r->rect.left, r->rect.top));
    return inner != 0 ? inner : r->id;
  }
  return 0;
}

WindowId WxDialogWindows::mouseTarget(Record& host, wxPoint p) {
  // The holder of the capture gets the mouse wherever the pointer is, as long as the toolkit still
  // grants the host the capture.
  if (host.captured != 0 && host.window->HasCapture()) return host.captured;
  return lightAt(host.lights, p);
}

bool WxDialogWindows::takesMouse(wxWindow* host, wxPoint p) const {
  const Record* r = find(idOf(host));
  if (r == nullptr || r->dying) return false;
  // The same rule as in mouseTarget; the two have to agree, or the host would claim points it then
  // passes on.
  return (r->captured != 0 && host->HasCapture()) || lightAt(r->lights, p) != 0;
}

void WxDialogWindows::leaveHovered(WindowId host, WindowId next) {
  Record* r = find(host);
  if (r == nullptr) return;
  const WindowId before = r->hovered;
  // Stored before the skin hears of it, since its listeners may call back in. Going from light
  // window 5 to 9 tells 5 that the pointer left; going from the host's own area to 5 tells the
  // host.
  r->hovered = next;
  skin::SkinRenderer* skin = renderer();
  if (skin == nullptr || before == next) return;
  // Onto a light window from the host's own area, the pointer leaves the host, as it leaves a
  // window for its child window.
  const wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
  skin->feedMouse(before != 0 ? before : host, leave, {});
}

void WxDialogWindows::onHostMouse(WindowId hostId, wxMouseEvent& event) {
  Record* host = find(hostId);
  // An event from another window, such as one passed up from a field, carries that window's
  // coordinates and would hit the wrong target.
  if (host == nullptr || host->dying || event.GetEventObject() != host->window) return event.Skip();
  std::weak_ptr<int> alive = token_;
  // Run after each call that reaches listeners: they may have ended the host or this whole side,
  // so the token is tested first and the record is fetched again.
  auto still = [&] {
    host = alive.expired() ? nullptr : find(hostId);
    return host != nullptr && !host->dying;
  };
  if (host->captured != 0 && !host->window->HasCapture()) {
    // The toolkit took the mouse from the light window that held it.
    const WindowId lost = host->captured;
    host->captured = 0;
    if (skin::SkinRenderer* skin = renderer()) skin->mouseCaptureLost(lost);
    if (!still()) return;
  }
  const wxEventType type = event.GetEventType();  // compared with the tags below
  if (type == wxEVT_LEAVE_WINDOW) {
    // While a light window holds the mouse, the pointer leaving the host does not end its hover.
    if (host->captured == 0) leaveHovered(hostId, 0);
    return event.Skip();
  }
  const WindowId target = mouseTarget(*host, event.GetPosition());
  if (target != host->hovered) {
    leaveHovered(hostId, target);
    if (!still()) return;
  }
  // Entering has done its work by updating the hover; it is not delivered to the light window.
  if (target == 0 || type == wxEVT_ENTER_WINDOW) return event.Skip();
  // The leave handed on may have ended the target as well.
  const Record* light = find(target);
  if (light == nullptr) return;
  // Skipped when deliver gives it back; otherwise the host's own handlers do not see the event.
  if (!deliver(target, event, event.GetPosition() - originInHost(*light))) event.Skip();
}

bool WxDialogWindows::deliver(WindowId light, const wxMouseEvent& event, wxPoint at) {
  std::weak_ptr<int> alive = token_;
  // A copy, because the skin reads the position in the light window's coordinates while the host's
  // event keeps its own.
  wxMouseEvent moved(event);
  moved.SetPosition(at);
  if (skin::SkinRenderer* skin = renderer()) skin->feedMouse(light, moved, {at.x, at.y});
  // True stops the event here: with this side gone there is no owner left to ask.
  if (alive.expired()) return true;
  const wxEventType type = event.GetEventType();  // compared with the tags below
  if (type == wxEVT_MOUSEWHEEL) {
    // Up through the light windows while none takes it, as the toolkit hands a turn of the wheel
    // to the parent; then the host has it.
    const int delta = event.GetWheelRotation() * 120 / std::max(event.GetWheelDelta(), 1);
    // The token is tested before each step, as an owner's onWheel may have ended this side.
    // Reaching the host, or a window that has gone, returns false and leaves the turn to the
    // host's own handler.
    for (WindowId id = light; !alive.expired();) {
      const Record* r = find(id);
      if (r == nullptr || r->dying || !r->light()) return false;
      if (r->events != nullptr && r->events->onWheel(id, delta, event.GetLinesPerAction())) return true;
      id = r->parent;
    }
    return true;
  }
  // Asked after the skin had the event, so a window that the skin's listeners ended gives no owner
  // here.
  DialogWindowEvents* events = eventsOf(light);
  if (events == nullptr) return true;
  // A double click counts as a press, as it does on a real surface.
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
    events->onLeftDown(light);
  } else if (type == wxEVT_LEFT_UP) {
    events->onLeftUp(light);
  } else if (type == wxEVT_RIGHT_DOWN) {
    events->onRightDown(light);
  }
  return true;
}

void WxDialogWindows::onHostCursor(WindowId hostId, wxSetCursorEvent& event) {
  Record* host = find(hostId);
  if (host == nullptr || host->dying) return event.Skip();
  const WindowId target = mouseTarget(*host, wxPoint(event.GetX(), event.GetY()));
  if (target == 0) return event.Skip();
  std::weak_ptr<int> alive = token_;
  DialogWindowEvents* events = eventsOf(target);
  WindowCursor cursor =
      events != nullptr ? events->cursorFor(target, pointOf(wxGetMousePosition())) : WindowCursor::Default;
  if (alive.expired()) return;
  // The owner's answer comes first, then the cursor set with setCursor, then the host's. The
  // record is looked up after the call to the owner, which may have ended the window.
  if (const Record* r = find(target); cursor == WindowCursor::Default && r != nullptr && r->cursor) cursor = *r->cursor;
  // A child window with no cursor of its own shows what its parent asks for.
  if (cursor == WindowCursor::Default) return event.Skip();
  event.SetCursor(wxCursorOf(cursor));
}

// --- skin::LightWindows

skin::LightWindows::Place WxDialogWindows::placeOf(WindowId light) const {
  const Record* r = lightRecord(light);
  const Record* host = r != nullptr ? hostOf(*r) : nullptr;
  // An unknown or ended light window gives an empty place.
  if (host == nullptr) return {};
  return {host->window, areaInHost(*r), shownInHost(*r)};
}

std::vector<WindowId> WxDialogWindows::lightChildren(WindowId window) const {
  const Record* r = find(window);
  if (r == nullptr || r->dying) return {};
  // A copy, bottom first, so the caller may add or end windows while walking it.
  return {r->lights.begin(), r->lights.end()};
}

}  // namespace kestrane
