/*
 * Each dialog window has a record under its id, and a call on the window looks that record up
 * first. Unknown ids and windows on their way out are mostly ignored. A light window is handled by
 * changing its record and asking its host to repaint, an edit field on a light window by changing
 * its record and placing the native control again, and any other real window by the plain toolkit
 * primitives. Events travel the other way: handlers bound at creation find the owner by id at the
 * moment the event comes and call it. Handlers and queued calls may outlive this object, so they
 * test a weak copy of token_ before they touch it.
 */
#include "kestrane/dialogs/dynamic/wx/WxDialogWindows.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/wx/ScreenOrigin.h"
#include "kestrane/core/ui/wx/WxCursors.h"
#include "kestrane/dialogs/dynamic/wx/WxDialogWindowsShared.h"
#include "kestrane/platform/wx/SurfaceWindow.h"
#include "kestrane/platform/wx/WxText.h"
#include "kestrane/platform/wx/WxWindowLifetime.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {
namespace {

// Clipping the children keeps a surface's own painting, light windows included, from running over
// the native fields that lie in it.
constexpr long kSurfaceStyle = wxBORDER_NONE | wxCLIP_CHILDREN;

// The switch has no default, so a compiler can warn when a format is added; a value outside the
// enumeration falls through to Bmp.
PictureKind pictureKindOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::Bmp:
      return PictureKind::Bmp;
    case PictureFormat::Jpeg:
      return PictureKind::Jpeg;
    case PictureFormat::Gif:
      return PictureKind::Gif;
  }
  return PictureKind::Bmp;
}

}  // namespace

// The install call hands back the side that was in place, which the destructor needs.
WxDialogWindows::WxDialogWindows(std::shared_ptr<WxPictureBudget> budget)
    : replaced_(skin::installLightWindows(this)), pictures_(std::move(budget)) {}

// Puts the earlier side back only while this one is still installed, so a side installed later
// keeps its place. Members then go in reverse order: token_ first, which turns off the bound
// handlers, then pictures_, then the records. Keep that declaration order in the header.
WxDialogWindows::~WxDialogWindows() {
  if (skin::lightWindows() == this) skin::installLightWindows(replaced_);
}

// Also returns records marked dying, so callers test that flag themselves. The records are held by
// pointer, so a Record* survives other windows being added to the map but not the erasing of its
// own entry.
WxDialogWindows::Record* WxDialogWindows::find(WindowId window) const {
  auto it = records_.find(window);
  return it == records_.end() ? nullptr : it->second.get();
}

wxWindow* WxDialogWindows::live(WindowId window) const {
  const Record* r = find(window);
  return r != nullptr && !r->dying ? r->window : nullptr;
}

WxDialogWindows::Record* WxDialogWindows::lightRecord(WindowId window) const {
  Record* r = find(window);
  return r != nullptr && !r->dying && r->light() ? r : nullptr;
}

// A dying window has no listener: its real window lives on until the current event is over, and
// the owner that ended it must hear nothing more from it.
DialogWindowEvents* WxDialogWindows::eventsOf(WindowId window) const {
  const Record* r = find(window);
  return r != nullptr && !r->dying ? r->events : nullptr;
}

// Looked up at each use and not kept. It is null without a skin form, or when the form's window
// system is of another kind, so every caller tests it.
skin::SkinRenderer* WxDialogWindows::renderer() const {
  SkinForm* form = skinForm();
  return form != nullptr ? dynamic_cast<skin::SkinRenderer*>(form->engine().windowSystem()) : nullptr;
}

// The record's parent goes before the toolkit's. An edit field on light window 7 has the host as
// its wxWindow parent, yet the answer must be 7, or walks up the tree would skip the light windows
// between.
WindowId WxDialogWindows::logicalParent(WindowId window) const {
  if (const Record* r = find(window)) {
    if (r->light() || r->parent != 0) return r->parent;
    return r->window->GetParent() != nullptr ? idOf(r->window->GetParent()) : 0;
  }
  // A light id is a number and not an address, so it must not reach windowOf.
  if (window == 0 || skin::isLightWindow(window)) return 0;
  wxWindow* parent = windowOf(window)->GetParent();
  return parent != nullptr ? idOf(parent) : 0;
}

// Stores the record and binds the handler that removes it. That handler is also how a window the
// toolkit destroys by itself, say along with its parent, is noticed and reported.
void WxDialogWindows::track(wxWindow* window, DialogWindowEvents* events, bool edit) {
  const WindowId id = idOf(window);
  auto record = std::make_unique<Record>();
  record->id = id;
  record->window = window;
  record->events = events;
  record->edit = edit;
  records_[id] = std::move(record);
  std::weak_ptr<int> alive = token_;
  window->Bind(wxEVT_DESTROY, [this, alive, window, id](wxWindowDestroyEvent& event) {
    event.Skip();
    // Destroy events climb to the parents, so a child's end arrives here as well; only the
    // window's own end counts.
    if (alive.expired() || event.GetEventObject() != window) return;
    auto it = records_.find(id);
    if (it == records_.end()) return;
    Record& gone = *it->second;
    // Both are copied out because the erase below ends the record.
    const bool dying = gone.dying;
    DialogWindowEvents* owner = gone.events;
    // The light windows go while this record can still be found, since ending them looks up their
    // parent and host through it. The owner is told last, and only when it did not ask for the end
    // itself.
    dropLightsOf(gone, dying);
    leaveNative(gone);
    records_.erase(it);
    if (!dying && owner != nullptr) owner->onWindowGone(id);
  });
}

WindowId WxDialogWindows::createSurface(WindowId parent, const EdgeRect& rect, DialogWindowEvents* events) {
  // The controls are light: surfaces on a light window, or on a surface of ours that lies on one
  // of ours (a dialog's view). The frame and what lies on it directly stay real: other window
  // sides put their windows into them, and they are few.
  if (Record* on = find(parent); on != nullptr && !on->dying) {
    // A frame on a program window P becomes real, as P has no record. A view on that frame is real
    // too, as the frame's parent P is unknown here. A control on the view is light, as the view's
    // parent, the frame, has a record.
    if (on->light() || (logicalParent(parent) != 0 && find(logicalParent(parent)) != nullptr))
      return createLight(*on, rect, events);
  }
  // Neither 0 nor a light id without a usable record can be turned into a wxWindow to build on.
  if (parent == 0 || skin::isLightWindow(parent)) return 0;
  wxWindow* host = windowOf(parent);
  auto* window = new platform::SurfaceWindow();
  // Hidden before it is created, so it does not flash up at its first place; it appears with
  // show().
  window->Hide();
  window->Create(host, wxID_ANY, wxPoint(rect.left, rect.top),
                 wxSize(std::max(rect.width(), 1), std::max(rect.height(), 1)), kSurfaceStyle);
  // Creation gets at least 1 by 1, and an empty rect is applied afterwards: a width of 0 and a
  // height of 20 is created as 1 by 20, then set to the rect asked for.
  if (rect.width() <= 0 || rect.height() <= 0) window->SetSize(wxRectOf(rect));
  window->SetBackgroundColour(host->GetBackgroundColour());
  track(window, events, false);
  bindSurfaceEvents(window);
  return idOf(window);
}

// The handlers keep the id and not the owner, so an event that comes after the window began to go
// finds no owner and is just passed on.
void WxDialogWindows::bindSurfaceEvents(wxWindow* window) {
  const WindowId id = idOf(window);
  std::weak_ptr<int> alive = token_;
  // Every handler hands the event on first: the skin renderer feeds the same mouse to the skin.
  auto relay = [this, alive, id](wxMouseEvent& event, void (DialogWindowEvents::*call)(WindowId)) {
    event.Skip();
    if (alive.expired()) return;
    if (DialogWindowEvents* events = eventsOf(id)) (events->*call)(id);
  };
  window->Bind(wxEVT_LEFT_DOWN, [relay](wxMouseEvent& e) { relay(e, &DialogWindowEvents::onLeftDown); });
  // The second press of a quick pair arrives as a double click in place of a button down; without
  // this line the owner would miss it.
  window->Bind(wxEVT_LEFT_DCLICK, [relay](wxMouseEvent& e) { relay(e, &DialogWindowEvents::onLeftDown); });
  window->Bind(wxEVT_LEFT_UP, [relay](wxMouseEvent& e) { relay(e, &DialogWindowEvents::onLeftUp); });
  window->Bind(wxEVT_RIGHT_DOWN, [relay](wxMouseEvent& e) { relay(e, &DialogWindowEvents::onRightDown); });
  window->Bind(wxEVT_MOUSEWHEEL, [this, alive, id](wxMouseEvent& event) {
    DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id);
    // Scales the turn to 120 a notch: a rotation of -60 on a wheel whose notch is 60 gives -120.
    // The max keeps a reported notch of 0 from dividing by zero.
    const int delta = event.GetWheelRotation() * 120 / std::max(event.GetWheelDelta(), 1);
    // Unlike the relayed buttons, a turn of the wheel goes on only when the owner did not use it,
    // so one turn does not scroll two things.
    if (events == nullptr || !events->onWheel(id, delta, event.GetLinesPerAction())) event.Skip();
  });
  window->Bind(wxEVT_SET_CURSOR, [this, alive, id](wxSetCursorEvent& event) {
    DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id);
    const WindowCursor cursor =
        events != nullptr ? events->cursorFor(id, pointOf(wxGetMousePosition())) : WindowCursor::Default;
    // Default means the owner has no wish, so the search for a cursor goes on as if this handler
    // were not there.
    if (cursor == WindowCursor::Default) return event.Skip();
    event.SetCursor(wxCursorOf(cursor));
  });
  window->Bind(wxEVT_KILL_FOCUS, [this, alive, id](wxFocusEvent& event) {
    event.Skip();
    if (DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id)) events->onFocusLost(id);
  });
}

// The parent must be a window of ours, whereas createSurface also accepts a program window. The
// rect is relative to that parent; on a light one the first position is provisional, and
// adoptNative moves the field to where it belongs in the host.
WindowId WxDialogWindows::createEdit(WindowId parent, const EdgeRect& rect, bool numbersOnly,
                                     DialogWindowEvents* events) {
  Record* on = find(parent);
  if (on == nullptr || on->dying) return 0;
  // On a light surface the field lies in its host, where the surface puts it.
  Record* host = on->light() ? hostOf(*on) : on;
  if (host == nullptr) return 0;
  // The two process flags make the control receive Enter and Tab itself, so that they reach the
  // key handler instead of being used up for dialog navigation.
  auto* edit = new wxTextCtrl(host->window, wxID_ANY, wxEmptyString, wxPoint(rect.left, rect.top),
                              wxSize(std::max(rect.width(), 1), std::max(rect.height(), 1)),
                              wxBORDER_NONE | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB);
  // The filter works on typed characters; text put in through setText does not pass it.
  if (numbersOnly) edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
  track(edit, events, true);
  bindEditEvents(edit);
  // track() has just stored the record, so the lookup cannot fail.
  Record& made = *find(idOf(edit));
  // Set before adoptNative, which shows the field only if this flag and those of the light windows
  // under it are all set.
  made.shown = true;
  if (on->light()) {
    made.rect = rect;
    adoptNative(made, *on);
  } else {
    edit->Show();
  }
  return idOf(edit);
}

void WxDialogWindows::bindEditEvents(wxWindow* window) {
  const WindowId id = idOf(window);
  std::weak_ptr<int> alive = token_;
  window->Bind(wxEVT_TEXT, [this, alive, id](wxCommandEvent& event) {
    event.Skip();
    if (DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id)) events->onEditChanged(id);
  });
  // Offers Tab, Enter and Escape to the owner. A key it takes is not skipped, so the control does
  // not act on it as well; other keys go straight to the control.
  window->Bind(wxEVT_KEY_DOWN, [this, alive, id](wxKeyEvent& event) {
    DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id);
    std::optional<EditKey> key;
    switch (event.GetKeyCode()) {
      case WXK_TAB:
        key = EditKey::Tab;
        break;
      case WXK_RETURN:
      case WXK_NUMPAD_ENTER:
        key = EditKey::Enter;
        break;
      case WXK_ESCAPE:
        key = EditKey::Escape;
        break;
      default:
        break;
    }
    if (events == nullptr || !key || !events->onEditKey(id, *key)) event.Skip();
  });
  window->Bind(wxEVT_TEXT_PASTE, [this, alive, id](wxClipboardTextEvent& event) {
    event.Skip();
    // The owner hears of the paste once it is done.
    wxTheApp->CallAfter([this, alive, id] {
      // Looked up again, as the field or this whole side may have gone between the paste and this
      // queued call.
      if (DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id)) events->onEditPasted(id);
    });
  });
  for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN}) {
    window->Bind(type, [this, alive, id](wxMouseEvent& event) {
      event.Skip();
      if (DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id)) events->onEditMouseDown(id);
    });
  }
  window->Bind(wxEVT_KILL_FOCUS, [this, alive, id](wxFocusEvent& event) {
    event.Skip();
    if (DialogWindowEvents* events = alive.expired() ? nullptr : eventsOf(id)) events->onFocusLost(id);
  });
}

// A light window ends at once. A real one is marked, together with all it contains, and destroyed
// after the event; the records stay until the destroy event of each window erases them.
void WxDialogWindows::destroyWindow(WindowId window) {
  Record* r = find(window);
  if (r == nullptr || r->dying) return;
  if (r->light()) return destroyLight(*r, true);
  // Its children are the owner's to forget as well; light ones go at once, as nothing of the
  // toolkit holds them.
  std::vector<wxWindow*> doomed{r->window};
  // Gathers the whole subtree level by level. The vector grows while it is walked, hence the index
  // in place of iterators.
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    for (wxWindow* child : doomed[i]->GetChildren()) doomed.push_back(child);
  }
  for (wxWindow* w : doomed) {
    if (Record* d = find(idOf(w))) {
      // Marked now so that later calls on the window do nothing and its destroy event does not
      // tell an owner that already knows.
      d->dying = true;
      dropLightsOf(*d, true);
    }
  }
  wxWindow* going = r->window;
  // Takes it off its light parent, which would otherwise go on placing a window that is about to
  // end.
  leaveNative(*r);
  platform::destroyAfterEvent(going);
}

// Four cases: light onto a window of ours, real onto light, light to real, and real to real. The
// last two share the code at the end.
void WxDialogWindows::setParent(WindowId window, WindowId parent) {
  Record* r = find(window);
  if (r == nullptr || r->dying || parent == 0 || parent == window) return;
  // Never under one of its own children.
  for (WindowId p = parent; p != 0; p = logicalParent(p)) {
    // A loop in the tree would keep every walk up the parents, such as logicalParent's callers and
    // hostOf, from ending.
    if (p == window) return;
  }
  Record* to = find(parent);
  if (to != nullptr && to->dying) return;
  if (r->light()) {
    // A light window lies on windows of ours only: they draw it.
    if (to != nullptr) moveLight(*r, *to);
    return;
  }
  if (to != nullptr && to->light()) {
    // Place and flag are kept in the record only while the parent is light, so coming from a real
    // parent they are read from the toolkit. Coming from another light window the record is
    // already right, while IsShown() may be false just because a light parent is hidden. Both are
    // settled before leaveNative clears the parent.
    if (r->parent == 0) r->rect = edgeRectOf(r->window->GetRect());
    r->shown = r->parent != 0 ? r->shown : r->window->IsShown();
    leaveNative(*r);
    adoptNative(*r, *to);
    return;
  }
  if (skin::isLightWindow(parent)) return;
  // Read before leaveNative, which sets the parent to 0.
  const bool onLight = r->parent != 0;
  leaveNative(*r);
  WxWindowPrimitives::setParent(window, parent);
  if (onLight) {
    // Off a light window: its own place and flag, in the new parent.
    r->window->SetSize(wxRectOf(r->rect));
    r->window->Show(r->shown);
  }
}

WindowId WxDialogWindows::parentOf(WindowId window) const {
  const Record* r = find(window);
  return r != nullptr && !r->dying ? logicalParent(window) : 0;
}

// For a light window, or a field on one, the rect is relative to the light parent. The toolkit's
// own position of such a field is relative to the host and would include the offsets of the light
// windows between.
EdgeRect WxDialogWindows::rect(WindowId window) const {
  if (const Record* r = find(window); r != nullptr && !r->dying && (r->light() || r->parent != 0)) return r->rect;
  if (live(window) != nullptr) return WxWindowPrimitives::rect(window);
  // The frames' windows are the dialogs' parents: their size is asked for too.
  if (window != 0 && !skin::isLightWindow(window) && find(window) == nullptr) {
    // A window without a record answers with its client area at 0, 0, not with its place in its
    // parent.
    const wxSize size = windowOf(window)->GetClientSize();
    return {0, 0, size.x, size.y};
  }
  return {};
}

void WxDialogWindows::setRect(WindowId window, const EdgeRect& rect) {
  Record* r = find(window);
  if (r == nullptr || r->dying) return;
  if (r->light()) {
    if (r->rect == rect) return;
    // Compared before the rect is replaced. From 0, 0, 10, 10 to 5, 5, 15, 15 is a plain move, and
    // the skin is not told of a resize.
    const bool resized = r->rect.width() != rect.width() || r->rect.height() != rect.height();
    // Once for the place it leaves and once for the one it takes; the host joins the two into one
    // box.
    repaint(*r);
    r->rect = rect;
    repaint(*r);
    // The fields on it, at any depth, are placed by its origin, so they have to follow.
    placeNatives(*r);
    if (skin::SkinRenderer* skin = resized ? renderer() : nullptr) skin->lightResized(window);
    return;
  }
  if (r->parent != 0) {
    r->rect = rect;
    placeNative(*r);
    return;
  }
  WxWindowPrimitives::setRect(window, rect);
}

// A light window adds its offset in the host to the host's origin on the screen: an origin of 100,
// 200, an offset of 10, 20 and a size of 30 by 40 give 110, 220, 140, 260.
EdgeRect WxDialogWindows::screenRect(WindowId window) const {
  const Record* r = find(window);
  if (r == nullptr || r->dying) return {};
  if (r->light()) {
    const Record* host = hostOf(*r);
    if (host == nullptr) return {};
    const wxPoint origin = screenOrigin(host->window) + originInHost(*r);
    return {origin.x, origin.y, origin.x + r->rect.width(), origin.y + r->rect.height()};
  }
  return WxWindowPrimitives::screenRect(window);
}

void WxDialogWindows::show(WindowId window, bool shown) {
  Record* r = find(window);
  if (r == nullptr || r->dying) return;
  if (r->light()) {
    if (r->shown == shown) return;
    r->shown = shown;
    repaint(*r);
    placeNatives(*r);
    // Last: the skin hears of the pointer leaving, and its listeners may end the window.
    if (Record* host = shown ? nullptr : hostOf(*r); host != nullptr && isWithin(host->hovered, window))
      leaveHovered(host->id, 0);
    return;
  }
  if (r->parent != 0) {
    // This is the field's own flag. Set while a light parent is hidden, it takes effect when that
    // parent is shown.
    r->shown = shown;
    placeNative(*r);
    return;
  }
  WxWindowPrimitives::show(window, shown);
}

// The window's own flag for light windows and fields on them: it can be true while a light parent
// is hidden.
bool WxDialogWindows::isShown(WindowId window) const {
  const Record* r = find(window);
  if (r == nullptr || r->dying) return false;
  if (r->light() || r->parent != 0) return r->shown;
  return WxWindowPrimitives::isShown(window);
}

void WxDialogWindows::lower(WindowId window) {
  Record* r = find(window);
  if (r == nullptr || r->dying) return;
  if (r->light()) return lowerLight(*r);
  WxWindowPrimitives::lower(window);
}

// Moves what lies on the window by dx, dy without moving the window. Real children are moved
// directly; light ones, and the fields on them, through their records.
void WxDialogWindows::scrollChildren(WindowId window, int dx, int dy) {
  Record* r = find(window);
  if (r == nullptr || r->dying) return;
  if (!r->light()) {
    for (wxWindow* child : r->window->GetChildren()) {
      // A field on a light window moves with it.
      if (const Record* c = find(idOf(child)); c != nullptr && c->parent != 0) continue;
      // The fields skipped above would otherwise shift twice, once here as children of the host
      // and once with their light parent.
      child->Move(child->GetPosition() + wxPoint(dx, dy));
    }
  }
  for (WindowId id : r->lights) {
    if (Record* child = find(id)) {
      child->rect = shifted(child->rect, dx, dy);
      placeNatives(*child);
    }
  }
  for (WindowId id : r->natives) {
    if (Record* child = find(id)) {
      child->rect = shifted(child->rect, dx, dy);
      placeNative(*child);
    }
  }
  // One refresh of the whole window stands in for repainting each light child at its old and new
  // place.
  refresh(window);
}

void WxDialogWindows::refresh(WindowId window) {
  if (Record* r = lightRecord(window)) return repaint(*r);
  if (live(window) != nullptr) WxWindowPrimitives::refresh(window);
}

void WxDialogWindows::setCursor(WindowId window, WindowCursor cursor) {
  if (Record* r = lightRecord(window)) {
    // Nothing changes on the screen yet: onHostCursor reads this when the owner's cursorFor
    // answers Default.
    r->cursor = cursor;
    return;
  }
  if (live(window) != nullptr) WxWindowPrimitives::setCursor(window, cursor);
}

void WxDialogWindows::setBackgroundColor(WindowId window, ColorRef color) {
  if (Record* r = lightRecord(window)) {
    r->background = colorOf(color);
    return repaint(*r);
  }
  if (live(window) != nullptr) WxWindowPrimitives::setBackgroundColor(window, color);
}

// Empty for anything that is not a living edit field; the cast of a null window gives null as
// well.
std::string WxDialogWindows::text(WindowId window) const {
  auto* edit = dynamic_cast<wxTextCtrl*>(live(window));
  return edit != nullptr ? platform::fromWx(edit->GetValue()) : std::string();
}

void WxDialogWindows::setText(WindowId window, const std::string& text) {
  // ChangeValue sends no text event, so text set by the dialog does not come back to it as
  // onEditChanged.
  if (auto* edit = dynamic_cast<wxTextCtrl*>(live(window))) edit->ChangeValue(platform::toWx(text));
}

void WxDialogWindows::setEditFont(WindowId window, const skin::Font& font) {
  if (wxWindow* w = live(window)) w->SetFont(painter_.fontOf(font));
}

void WxDialogWindows::setEditColors(WindowId window, ColorRef text, ColorRef background) {
  if (wxWindow* w = live(window)) {
    w->SetForegroundColour(colorOf(text));
    w->SetBackgroundColour(colorOf(background));
  }
}

void WxDialogWindows::setMaxLength(WindowId window, int length) {
  // A negative length becomes 0, which the toolkit takes as no limit.
  if (auto* edit = dynamic_cast<wxTextCtrl*>(live(window)))
    edit->SetMaxLength(static_cast<unsigned long>(std::max(length, 0)));
}

int WxDialogWindows::textHeight(const skin::Font& font) const {
  wxScreenDC dc;
  dc.SetFont(painter_.fontOf(font));
  return dc.GetCharHeight();
}

// Only asks for the picture; it is set when the decoded image comes back. Until then, and after a
// refusal, the window keeps the picture it had.
void WxDialogWindows::setPicture(WindowId window, std::shared_ptr<const std::string> bytes, PictureFormat format,
                                 PictureShown done) {
  Record* r = find(window);
  // A call that cannot be served still answers through done, at once and before this method
  // returns.
  if (r == nullptr || r->dying || r->edit || !bytes) {
    if (done) done(false);
    return;
  }
  // Stretched over the window: it is kept no larger than the window, with its colours exact.
  PictureRequest request;
  request.role = "Dialog image";
  request.kind = pictureKindOf(format);
  request.shownAt = r->light() ? wxSize(r->rect.width(), r->rect.height()) : r->window->GetClientSize();
  // An empty window still asks for a picture of at least 1 by 1.
  request.shownAt.IncTo(wxSize(1, 1));
  request.keepsProportions = false;
  // Magenta is the pictures' transparent colour.
  request.prepare = [](wxImage& image) { image.SetMaskColour(255, 0, 255); };
  // Each request gets a new number and the window remembers the latest. If request 4 is still out
  // when 5 is made, the result of 4 finds 5 here and is dropped without calling its done.
  const std::uint64_t asked = ++picturesAsked_;
  r->pictureAsked = asked;
  pictures_.decode(
      std::move(bytes), std::move(request),
      [this, window, asked, done = std::move(done)](WxPictureBudget::Decoded decoded) {
        Record* r = find(window);
        // The window may have ended while the picture was being decoded, so the record is looked
        // up afresh.
        if (r == nullptr || r->dying || r->pictureAsked != asked) return;
        r->pictureAsked = 0;
        if (!decoded.image) {
          debugMessage(decoded.refusal);
          // A broken or refused picture is the caller's to report too.
          if (done) done(false);
          return;
        }
        r->picture = std::move(decoded.image);
        // The cached bitmap is checked by size alone, so without this the old picture would stay
        // at an unchanged size.
        r->scaled = wxBitmap();
        if (r->light()) {
          repaint(*r);
        } else {
          // A real window needs a paint handler of its own for the picture; a light one is drawn
          // by its host.
          bindPainter(*r);
          r->window->Refresh();
        }
        // Comes last, as the owner may end the window from here and r would then be gone.
        if (done) done(true);
      },
      r->picture);
}

// Points into the record's cached bitmap, so use it at once: a new size, a new picture or the
// window's end replaces or frees it.
const wxBitmap* WxDialogWindows::pictureOf(WindowId window) const {
  const Record* r = find(window);
  if (r == nullptr || !r->picture) return nullptr;
  const wxSize size = r->light() ? wxSize(r->rect.width(), r->rect.height()) : r->window->GetClientSize();
  return &scaledPicture(*r, size);
}

void WxDialogWindows::captureMouse(WindowId window) {
  if (Record* r = lightRecord(window)) {
    Record* host = hostOf(*r);
    if (host == nullptr) return;
    // The toolkit's capture belongs to the host, and this field names the light window it is held
    // for. Passing it from one light window to another on the same host changes just the name; the
    // check below avoids a second capture, which would need a second release.
    host->captured = window;
    if (!host->window->HasCapture()) host->window->CaptureMouse();
    return;
  }
  if (live(window) != nullptr) WxWindowPrimitives::captureMouse(window);
}

void WxDialogWindows::releaseMouse(WindowId window) {
  if (Record* r = lightRecord(window)) {
    Record* host = hostOf(*r);
    // Only the holder can let go; a late release from another light window must not take the mouse
    // from it.
    if (host == nullptr || host->captured != window) return;
    // Cleared before the toolkit call, so that a handler run by the release finds no holder.
    host->captured = 0;
    if (host->window->HasCapture()) host->window->ReleaseMouse();
    return;
  }
  if (live(window) != nullptr) WxWindowPrimitives::releaseMouse(window);
}

bool WxDialogWindows::hasCapture(WindowId window) const {
  if (const Record* r = lightRecord(window)) {
    const Record* host = hostOf(*r);
    // Both are needed: the toolkit can take the capture away while the host still names the old
    // holder.
    return host != nullptr && host->captured == window && host->window->HasCapture();
  }
  return live(window) != nullptr && WxWindowPrimitives::hasCapture(window);
}

void WxDialogWindows::setFocus(WindowId window) {
  // A light window never takes the keyboard, as a surface window refuses it.
  if (live(window) != nullptr) WxWindowPrimitives::setFocus(window);
}

// True for the window that has the focus itself too. A field on a light surface counts as inside
// that surface, although the toolkit knows just the host as its parent.
bool WxDialogWindows::focusInside(WindowId window) const {
  // Up through the light windows an edit field lies on.
  for (WindowId id = focusWindow(); id != 0; id = logicalParent(id)) {
    if (id == window) return true;
  }
  return false;
}

}  // namespace kestrane
