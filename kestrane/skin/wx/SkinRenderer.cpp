#include "kestrane/skin/wx/SkinRenderer.h"

#include "kestrane/platform/wx/CoveredWindows.h"
#include "kestrane/platform/wx/WxTheme.h"
#include "kestrane/skin/Darkness.h"
#include "kestrane/skin/Instance.h"
#include "kestrane/skin/wx/LightWindows.h"

#include <memory>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/region.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>

namespace kestrane::skin {
namespace {

int buttonOf(const wxMouseEvent& event) {
  switch (event.GetButton()) {
    case wxMOUSE_BTN_RIGHT:
      return button::kRight;
    case wxMOUSE_BTN_MIDDLE:
      return button::kMiddle;
    default:
      return button::kLeft;
  }
}

}  // namespace

// One bound window: its event handlers, the area waiting to be repainted, and a window move in
// progress. An event handler of its own, so a queued repaint dies with it.
class SkinRenderer::Binding : public wxEvtHandler {
 public:
  Binding(SkinRenderer& renderer, wxWindow* window)
      : renderer_(renderer), window_(window), id_(idOf(window)), oldStyle_(window->GetBackgroundStyle()) {
    window_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    window_->Bind(wxEVT_PAINT, &Binding::onPaint, this);
    window_->Bind(wxEVT_SIZE, &Binding::onSize, this);
    window_->Bind(wxEVT_DESTROY, &Binding::onDestroy, this);
    for (auto type : mouseEvents()) window_->Bind(type, &Binding::onMouse, this);
    window_->Bind(wxEVT_MOUSE_CAPTURE_LOST, &Binding::onCaptureLost, this);
  }

  ~Binding() override { detach(); }

  wxWindow* window() const { return window_; }

  // Leaves the window as it was before binding (unless it is being destroyed). The handlers stay
  // bound, idle, until the binding is deleted (which unbinds them): the detach often comes from
  // inside one of them, and wx must not lose entries of a table it is walking.
  void detach() {
    if (!window_) return;
    if (!dying_) {
      if (window_->HasCapture()) window_->ReleaseMouse();
      window_->SetBackgroundStyle(oldStyle_);
      window_->Refresh();
    }
    window_ = nullptr;
    pending_.Clear();
  }

  void invalidate(const Rect& area) {
    // A window that does not show is painted whole once it shows.
    if (!window_ || dying_ || !window_->IsShownOnScreen()) return;
    pending_.Union(wxRect(area.x, area.y, area.width, area.height));
    if (!flushQueued_) {
      flushQueued_ = true;
      CallAfter(&Binding::flush);
    }
  }

  // Asks wx for one repaint of everything gathered since the last turn of the event loop.
  void flush() {
    flushQueued_ = false;
    if (!window_ || dying_ || pending_.IsEmpty()) return;
    for (wxRegionIterator it(pending_); it; ++it) window_->RefreshRect(it.GetRect(), false);
    pending_.Clear();
  }

  Rect pendingRepaint() const {
    const wxRect box = pending_.GetBox();
    return pending_.IsEmpty() ? Rect{} : Rect{box.x, box.y, box.width, box.height};
  }

  void layoutToWindow() {
    if (!window_) return;
    const wxSize size = window_->GetClientSize();
    renderer_.engine_.resize(id_, Size{size.x, size.y});
  }

  bool beginMove(Point screen) {
    if (!window_ || dying_) return false;
    moving_ = true;
    moveStart_ = wxPoint(screen.x, screen.y);
    windowStart_ = window_->GetPosition();
    if (!window_->HasCapture()) window_->CaptureMouse();
    return true;
  }

 private:
  static const std::vector<wxEventTypeTag<wxMouseEvent>>& mouseEvents() {
    static const std::vector<wxEventTypeTag<wxMouseEvent>> types{
        wxEVT_LEFT_DOWN,  wxEVT_LEFT_UP,  wxEVT_LEFT_DCLICK,  wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,   wxEVT_MIDDLE_DCLICK,
        wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,      wxEVT_LEAVE_WINDOW};
    return types;
  }

  void onPaint(wxPaintEvent& event) {
    if (!window_) {
      event.Skip();
      return;
    }
    // The toolkit asks every window under a repainted area to paint, even those others cover or
    // its own children paint over; on GTK such a paint needs no device context, and making one
    // costs more than a short paint.
    if (platform::nothingToPaint(window_)) return;
    wxAutoBufferedPaintDC dc(window_);
    dc.SetBackground(wxBrush(window_->GetBackgroundColour()));
    dc.Clear();
    const wxRect box = window_->GetUpdateRegion().GetBox();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc) return;
    if (Object* root = renderer_.engine_.objectOf(id_)) {
      gc->PushState();
      renderer_.painter_.paint(*gc, *root, Rect{box.x, box.y, box.width, box.height});
      gc->PopState();
    }
    // Light windows lie over their host as child windows would.
    if (LightWindows* lights = lightWindows()) lights->paintLights(window_, *gc, box);
  }

  void onSize(wxSizeEvent& event) {
    event.Skip();
    if (window_) layoutToWindow();
  }

  void onDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (!window_ || event.GetEventObject() != window_) return;  // detached, or a child window's
    dying_ = true;
    renderer_.engine_.unbind(id_);
    renderer_.retire(id_);
  }

  void onCaptureLost(wxMouseCaptureLostEvent& event) {
    if (!window_) {
      event.Skip();
      return;
    }
    moving_ = false;
    buttonsDown_ = 0;
    renderer_.engine_.captureLost(id_);
  }

  void onMouse(wxMouseEvent& event) {
    event.Skip();
    // Events of a child window that reach us are not ours to interpret.
    if (!window_ || event.GetEventObject() != window_) return;
    Engine& engine = renderer_.engine_;
    const Point p{event.GetX(), event.GetY()};
    const wxEventType type = event.GetEventType();  // compared with the tags below
    // The mouse over a light window of ours is the light window's, as a child window's would be.
    if (LightWindows* lights = lightWindows();
        lights && !moving_ && type != wxEVT_LEAVE_WINDOW && lights->takesMouse(window_, event.GetPosition()))
      return;

    if (moving_) {
      if (type == wxEVT_MOTION) {
        window_->Move(windowStart_ + (wxGetMousePosition() - moveStart_));
        return;
      }
      if (type == wxEVT_LEFT_UP) moving_ = false;
    }

    // The window may be unbound or destroyed by a listener during any of these calls, so
    // nothing below touches `this` after handing the event on. The tooltip is decided first.
    SkinRenderer& renderer = renderer_;
    const WindowId id = id_;
    if (type == wxEVT_MOTION) {
      renderer.pointerAt(id, p);
      engine.mouseMove(id, p);
    } else if (type == wxEVT_LEAVE_WINDOW) {
      renderer.pointerLeft(id);
      if (!window_->HasCapture()) engine.mouseLeave(id);
    } else if (event.ButtonDown()) {
      renderer.dismissToolTip();
      ++buttonsDown_;
      if (!window_->HasCapture()) window_->CaptureMouse();
      engine.mouseDown(id, buttonOf(event), p);
    } else if (event.ButtonUp()) {
      if (buttonsDown_ > 0) --buttonsDown_;
      if (buttonsDown_ == 0 && !moving_ && window_->HasCapture()) window_->ReleaseMouse();
      engine.mouseUp(id, buttonOf(event), p);
    } else if (event.ButtonDClick()) {
      renderer.dismissToolTip();
      ++buttonsDown_;
      if (!window_->HasCapture()) window_->CaptureMouse();
      engine.doubleClick(id, buttonOf(event), p);
    }
  }

  SkinRenderer& renderer_;
  wxWindow* window_;
  WindowId id_;
  wxBackgroundStyle oldStyle_;
  wxRegion pending_;
  bool flushQueued_ = false;
  bool dying_ = false;
  int buttonsDown_ = 0;
  bool moving_ = false;
  wxPoint moveStart_;
  wxPoint windowStart_;
};

// The one tooltip on screen: the tip's text on the desktop's tooltip colours, below the pointer.
class SkinRenderer::ToolTipWindow : public wxPopupWindow {
 public:
  explicit ToolTipWindow(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_SIMPLE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxAutoBufferedPaintDC paint(this);
      paint.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
      paint.Clear();
      paint.SetFont(GetFont());
      paint.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
      paint.DrawText(text_, kPadding, kPadding);
    });
  }
  const wxString& text() const { return text_; }
  void setText(const wxString& text) {
    text_ = text;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize extent = dc.GetMultiLineTextExtent(text_);
    SetClientSize(extent.x + 2 * kPadding, extent.y + 2 * kPadding);
    Refresh();
  }

  // Below and right of the pointer, kept on its display.
  void placeAt(wxPoint pointer) {
    const int display = wxDisplay::GetFromPoint(pointer);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize size = GetSize();
    wxPoint at = pointer + wxPoint(4, 20);
    if (at.y + size.y > area.GetBottom()) at.y = pointer.y - 4 - size.y;
    at.x = std::max(area.x, std::min(at.x, area.GetRight() - size.x));
    Move(at);
  }

 private:
  static constexpr int kPadding = 4;
  wxString text_;
};

SkinRenderer::SkinRenderer(Engine& engine) : engine_(engine) {
  engine_.setWindowSystem(this);
  toolTipTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { showToolTip(); });
}

SkinRenderer::~SkinRenderer() {
  toolTipTimer_.Stop();
  if (toolTipWindow_) toolTipWindow_->Destroy();
  std::vector<WindowId> bound;
  for (const auto& [id, binding] : bindings_) bound.push_back(id);
  for (const auto& [id, buttons] : lightButtons_) bound.push_back(id);
  if (engine_.windowSystem() == this) engine_.setWindowSystem(nullptr);
  for (WindowId id : bound) engine_.unbind(id);
  bindings_.clear();
  lightButtons_.clear();
  retired_.clear();
}

WindowId SkinRenderer::idOf(const wxWindow* window) { return reinterpret_cast<WindowId>(window); }

wxWindow* SkinRenderer::windowOf(WindowId id) const {
  auto it = bindings_.find(id);
  return it == bindings_.end() ? nullptr : it->second->window();
}

Object* SkinRenderer::bind(wxWindow* window, std::string_view formName) {
  if (!window) return nullptr;
  Object* root = engine_.bind(idOf(window), formName);
  if (root) attach(window);  // already done through windowBound while this is the window system
  return root;
}

Object* SkinRenderer::bindDefault(wxWindow* window) {
  if (!window) return nullptr;
  Object* root = engine_.bindDefault(idOf(window));
  if (root) attach(window);
  return root;
}

void SkinRenderer::windowBound(WindowId window) {
  if (isLightWindow(window)) {
    attachLight(window);
  } else {
    attach(reinterpret_cast<wxWindow*>(window));
  }
}

void SkinRenderer::windowUnbound(WindowId window) { retire(window); }

void SkinRenderer::attach(wxWindow* window) {
  const WindowId id = idOf(window);
  if (isLightWindow(id)) return attachLight(id);
  Object* root = engine_.objectOf(id);
  if (!root) return;
  // The native parts among the skin follow its darkness, from the first window of a skin on.
  if (const SkinFile* skin = engine_.skin(); skin && skin != themedSkin_) {
    themedSkin_ = skin;
    if (const std::optional<bool> dark = prefersDarkTheme(*skin))
      platform::preferDarkTheme(*dark);
    else
      platform::keepDesktopTheme();
  }
  auto it = bindings_.find(id);
  if (it == bindings_.end()) it = bindings_.emplace(id, std::make_unique<Binding>(*this, window)).first;
  Binding& binding = *it->second;
  binding.layoutToWindow();
  binding.invalidate(root->windowRect());
  window->Refresh(false);
}

void SkinRenderer::attachLight(WindowId light) {
  Object* root = engine_.objectOf(light);
  if (!root) return;
  lightButtons_.emplace(light, 0);
  lightResized(light);
  invalidate(light, root->windowRect());
}

void SkinRenderer::lightResized(WindowId light) {
  LightWindows* lights = lightWindows();
  if (!lights || lightButtons_.count(light) == 0) return;
  const wxRect area = lights->placeOf(light).area;
  engine_.resize(light, Size{area.width, area.height});
}

wxWindow* SkinRenderer::nativeOf(WindowId id) const {
  if (!isLightWindow(id)) return windowOf(id);
  LightWindows* lights = lightWindows();
  return lights ? lights->placeOf(id).host : nullptr;
}

void SkinRenderer::paintBound(WindowId window, wxGraphicsContext& gc, const Rect& area) {
  if (Object* root = engine_.objectOf(window)) painter_.paint(gc, *root, area);
}

void SkinRenderer::feedMouse(WindowId window, const wxMouseEvent& event, Point p) {
  LightWindows* lights = isLightWindow(window) ? lightWindows() : nullptr;
  auto buttons = lightButtons_.find(window);
  const wxEventType type = event.GetEventType();  // compared with the tags below
  if (type == wxEVT_LEAVE_WINDOW) {
    pointerLeft(window);
    const bool held = lights ? lights->hasCapture(window) : windowOf(window) && windowOf(window)->HasCapture();
    if (!held) engine_.mouseLeave(window);
    return;
  }
  // Only a bound light window takes more; as for a bound window, nothing below touches the
  // renderer's records of it after handing the event to the engine, which may unbind it.
  if (!lights || buttons == lightButtons_.end()) return;
  if (type == wxEVT_MOTION) {
    pointerAt(window, p);
    engine_.mouseMove(window, p);
  } else if (event.ButtonDown() || event.ButtonDClick()) {
    dismissToolTip();
    ++buttons->second;
    if (!lights->hasCapture(window)) lights->captureMouse(window);
    if (event.ButtonDown()) {
      engine_.mouseDown(window, buttonOf(event), p);
    } else {
      engine_.doubleClick(window, buttonOf(event), p);
    }
  } else if (event.ButtonUp()) {
    if (buttons->second > 0) --buttons->second;
    if (buttons->second == 0) lights->releaseMouse(window);
    engine_.mouseUp(window, buttonOf(event), p);
  }
}

void SkinRenderer::mouseCaptureLost(WindowId light) {
  auto buttons = lightButtons_.find(light);
  if (buttons == lightButtons_.end()) return;
  buttons->second = 0;
  engine_.mouseLeave(light);
}

void SkinRenderer::unbind(wxWindow* window) {
  const WindowId id = idOf(window);
  engine_.unbind(id);
  retire(id);
}

void SkinRenderer::retire(WindowId id) {
  if (lightButtons_.erase(id) != 0) {
    toolTips_.windowGone(id);
    showToolTip();
    return;
  }
  auto it = bindings_.find(id);
  if (it == bindings_.end()) return;
  toolTips_.windowGone(id);
  showToolTip();
  it->second->detach();
  retired_.push_back(std::move(it->second));
  bindings_.erase(it);
  // Deleted at the next turn of the event loop: the binding may be inside one of its handlers.
  if (retired_.size() == 1) {
    if (wxEvtHandler* owner = wxTheApp) {
      owner->CallAfter([this, alive = std::weak_ptr<int>(token_)] {
        if (!alive.expired()) retired_.clear();
      });
    }
  }
}

Rect SkinRenderer::pendingRepaint(const wxWindow* window) const {
  auto it = bindings_.find(idOf(window));
  return it == bindings_.end() ? Rect{} : it->second->pendingRepaint();
}

void SkinRenderer::invalidate(WindowId window, const Rect& area) {
  if (isLightWindow(window)) {
    LightWindows* lights = lightWindows();
    if (lights && lightButtons_.count(window) != 0)
      lights->invalidate(window, wxRect(area.x, area.y, area.width, area.height));
    return;
  }
  auto it = bindings_.find(window);
  if (it != bindings_.end()) it->second->invalidate(area);
}

void SkinRenderer::setToolTipDelay(int millis) { toolTips_ = ToolTipTracker(millis); }

std::string SkinRenderer::toolTipShown() const {
  return toolTipWindow_ && toolTipWindow_->IsShown() ? std::string(toolTipWindow_->text().utf8_str()) : std::string();
}

void SkinRenderer::pointerAt(WindowId window, Point p) {
  Instance* instance = engine_.instanceOf(window);
  const Object* owner = instance ? instance->toolTipOwnerAt(p) : nullptr;
  toolTips_.pointerAt(window, owner, owner ? owner->shownToolTip() : std::string(), millisNow());
  showToolTip();
}

void SkinRenderer::pointerLeft(WindowId window) {
  toolTips_.pointerLeft(window);
  showToolTip();
}

void SkinRenderer::dismissToolTip() {
  toolTips_.dismiss();
  showToolTip();
}

std::int64_t SkinRenderer::millisNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SkinRenderer::showToolTip() {
  const std::int64_t now = millisNow();
  toolTips_.tick(now);
  const auto& tip = toolTips_.shown();
  wxWindow* window = tip ? nativeOf(tip->window) : nullptr;
  const wxString text = tip ? wxString::FromUTF8(tip->text) : wxString();
  if (!window) {
    if (toolTipWindow_) toolTipWindow_->Hide();
  } else if (!toolTipWindow_ || !toolTipWindow_->IsShown() || toolTipWindow_->text() != text) {
    // Made once per top-level window, which takes it along when it goes.
    wxWindow* top = wxGetTopLevelParent(window);
    if (toolTipWindow_ && toolTipWindow_->GetParent() != top) {
      toolTipWindow_->Destroy();
      toolTipWindow_ = nullptr;
    }
    if (!toolTipWindow_) toolTipWindow_ = new ToolTipWindow(top);
    toolTipWindow_->setText(text);
    toolTipWindow_->placeAt(wxGetMousePosition());
    toolTipWindow_->Show();
  }
  toolTipTimer_.Stop();
  if (const auto due = toolTips_.due())
    toolTipTimer_.StartOnce(static_cast<int>(std::max<std::int64_t>(*due - now, 1)));
}

namespace {

void fillMenu(wxMenu& target, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.separator) {
      target.AppendSeparator();
      continue;
    }
    const wxString text = wxString::FromUTF8(item.text);
    if (!item.submenu.empty()) {
      auto* sub = new wxMenu;
      fillMenu(*sub, item.submenu);
      target.AppendSubMenu(sub, text)->Enable(item.enabled);
      continue;
    }
    wxMenuItem* made = item.checked ? target.AppendCheckItem(item.id, text) : target.Append(item.id, text);
    if (item.checked) made->Check(true);
    if (!item.enabled) made->Enable(false);
  }
}

}  // namespace

int SkinRenderer::showPopupMenu(WindowId window, const Menu& menu, Point screen) {
  wxWindow* w = nativeOf(window);
  if (!w || menu.items.empty()) return 0;
  wxMenu popup;
  fillMenu(popup, menu.items);
  // A menu sends the tooltip away as it opens and again as it closes (the pointer is elsewhere).
  dismissToolTip();
  const int chosen = w->GetPopupMenuSelectionFromUser(popup, w->ScreenToClient(wxPoint(screen.x, screen.y)));
  dismissToolTip();
  return chosen == wxID_NONE ? 0 : chosen;
}

bool SkinRenderer::beginWindowMove(WindowId window, Point screen) {
  auto it = bindings_.find(window);
  return it != bindings_.end() && it->second->beginMove(screen);
}

void SkinRenderer::closeWindow(WindowId window) {
  if (wxWindow* w = windowOf(window)) w->Close();
}

}  // namespace kestrane::skin
