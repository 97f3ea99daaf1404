/*
 * Walks the live wx windows and turns them into indented text lines, which a signal's callback
 * writes to a file. The callback first asks for the picture count, then write() fetches the skin
 * host's engine and describe() runs one Writer over it. The Writer goes down through windows,
 * their skin objects and their light windows, adding to one stream and numbering windows as it
 * meets them, so a number means something within one report only. The walk reads live windows, so
 * it belongs on the UI thread, where SignalWatcher runs its callbacks.
 */
#include "kestrane/app/wx/WindowReport.h"

#include <cxxabi.h>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>

#include "kestrane/app/wx/SignalWatcher.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/platform/AtomicFile.h"
#include "kestrane/platform/wx/DesktopPlacement.h"
#include "kestrane/platform/wx/ShownText.h"
#include "kestrane/skin/Engine.h"
#include "kestrane/skin/Instance.h"
#include "kestrane/skin/Object.h"
#include "kestrane/skin/ObjectKind.h"
#include "kestrane/skin/wx/LightWindows.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {
namespace {

// Works byte by byte, which leaves UTF-8 intact, since the bytes of a multi-byte character never
// equal a quote, a backslash or a line end. Escaping line ends keeps each window or object on one
// line: a"b becomes "a\"b". Other control characters, such as tabs, pass unchanged.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
      case '\\':
        out += '\\';
        out += c;
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

// Taken through a reference to a polymorphic class, typeid gives the object's actual class, not
// wxWindow. The demangled name is a malloc'd buffer, hence the free(), which accepts null too;
// when demangling fails, the mangled name is reported.
std::string typeOf(const wxWindow& window) {
  const char* mangled = typeid(window).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain != nullptr ? plain : mangled;
  std::free(plain);
  return name;
}

// Good for one run(): the stream, the numbers and the map of windows told only grow and are never
// reset.
class Writer {
 public:
  Writer(const skin::Engine* engine, std::optional<std::int64_t> picturePixels)
      : engine_(engine), picturePixels_(picturePixels) {}

  std::string run() {
    out_ << "kestrane window report\n";
    // Owned top-level windows are children of their owner too: each window is told once,
    // under its owner when it has one.
    for (wxWindow* top : wxTopLevelWindows)
      if (top->GetParent() == nullptr) window(*top, 0, 0);
    // Catches top-level windows that have a parent but were not reached through any parent's child
    // list; they are told at the outer level with parent=0.
    for (wxWindow* top : wxTopLevelWindows)
      if (ids_.count(top) == 0) window(*top, 0, 0);
    if (picturePixels_) out_ << "pictures pixels=" << *picturePixels_ << "\n";
    // Looked up after the walk, when ids_ is complete. No focus, or a focus on a window the walk
    // did not meet, gives "none".
    const wxWindow* focus = wxWindow::FindFocus();
    const auto it = focus != nullptr ? ids_.find(focus) : ids_.end();
    out_ << "focus window=" << (it != ids_.end() ? std::to_string(it->second) : std::string("none"))
         << " app-active=" << yes(wxTheApp != nullptr && wxTheApp->IsActive()) << " scale=" << scaleOf(nullptr) << "\n";
    return out_.str();
  }

 private:
  static const char* yes(bool value) { return value ? "yes" : "no"; }

  // Null stands for the application's top window; with no application or no top window the scale
  // is 1.
  static double scaleOf(const wxWindow* window) {
    if (window == nullptr) window = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    return window != nullptr ? window->GetContentScaleFactor() : 1.0;
  }

  // Each of the four values is scaled and rounded by itself, halves away from zero. At scale 1.5
  // the rectangle 5,5,3,3 becomes 8,8,5,5, so its right edge comes to 13 where scaling the edge
  // itself would give 12: compare edges with a pixel of tolerance.
  std::string box(const wxWindow& window, const wxRect& r) const {
    const double scale = scaleOf(&window);
    auto px = [scale](int v) { return std::to_string(static_cast<int>(std::lround(v * scale))); };
    return px(r.x) + "," + px(r.y) + "," + px(r.width) + "," + px(r.height);
  }

  void window(wxWindow& w, int parent, int depth) {
    if (ids_.count(&w) != 0) return;
    // Numbered before anything below it is visited, so children can name their parent and a second
    // visit returns at once.
    const int id = ++lastId_;
    ids_[&w] = id;
    // Shown but not yet mapped by the window manager, a window may still stand where the manager
    // took it in rather than where it puts it: what lies in it is not yet where the report says.
    // Asked before any place is read, since the manager maps the frame once it has moved it.
    const bool unplaced = w.IsTopLevel() && w.IsShownOnScreen() && !platform::placedByDesktop(w);
    // Without an engine no window has an instance: each then keeps its wx name and gets no object
    // lines.
    const skin::Instance* instance = engine_ != nullptr ? engine_->instanceOf(skin::SkinRenderer::idOf(&w)) : nullptr;
    const std::string name = instance != nullptr ? instance->root().name() : w.GetName().utf8_string();
    indent(depth);
    out_ << "window id=" << id << " parent=" << parent
         << " class=" << wxString(w.GetClassInfo()->GetClassName()).utf8_string() << " type=" << quoted(typeOf(w))
         << " name=" << quoted(name) << " label=" << quoted(w.GetLabel().utf8_string())
         << " rect=" << box(w, w.GetScreenRect());
    if (w.IsTopLevel()) {
      const wxPoint origin = w.ClientToScreen(wxPoint(0, 0));
      out_ << " client=" << box(w, wxRect(origin, w.GetClientSize()));
    }
    out_ << " shown=" << yes(w.IsShownOnScreen());
    if (unplaced) out_ << " placed=no";
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(&w); top != nullptr && top->IsActive()) out_ << " active=yes";
    if (wxWindow::FindFocus() == &w) out_ << " focus=yes";
    // What a field holds: a test checks that what it typed arrived before it answers the dialog.
    if (const auto* field = dynamic_cast<const wxTextEntry*>(&w))
      out_ << " text=" << quoted(field->GetValue().utf8_string());
    // What a window that draws its own text shows.
    else if (const auto* drawn = dynamic_cast<const platform::ShownText*>(&w))
      out_ << " text=" << quoted(drawn->shownText());
    out_ << "\n";
    // Skin rectangles count from the client area's corner, so that corner in screen coordinates is
    // the origin handed down. The window's objects come before its child windows.
    if (instance != nullptr)
      objects(w, w.ClientToScreen(wxPoint(0, 0)), w.IsShownOnScreen(), id, instance->root(), depth + 1);
    for (wxWindow* child : w.GetChildren()) window(*child, id, depth + 1);
    lights(skin::SkinRenderer::idOf(&w), id, depth + 1);
  }

  // The light windows on a window (LightWindows.h), told as its child windows are, after them.
  void lights(skin::WindowId on, int parent, int depth) {
    // Null where there are no light windows to ask about; the report then simply has none.
    const skin::LightWindows* side = skin::lightWindows();
    if (side == nullptr) return;
    for (skin::WindowId light : side->lightChildren(on)) {
      const skin::LightWindows::Place place = side->placeOf(light);
      // A light window without a host has no screen place to tell. It is skipped before a number
      // is spent on it, and the lights lying on it are skipped with it.
      if (place.host == nullptr) continue;
      // Drawn from the same counter as real windows, so numbers stay unique, but not entered in
      // ids_, which is keyed by wxWindow: the focus line can't name a light window.
      const int id = ++lastId_;
      const skin::Instance* instance = engine_ != nullptr ? engine_->instanceOf(light) : nullptr;
      // The area is in the host's client coordinates, so the host does the conversion to the
      // screen and also lends its scale below.
      const wxPoint origin = place.host->ClientToScreen(place.area.GetTopLeft());
      const bool shown = place.shown && place.host->IsShownOnScreen();
      indent(depth);
      out_ << "window id=" << id << " parent=" << parent << " class=light type=\"light window\" name="
           << quoted(instance != nullptr ? instance->root().name() : std::string()) << " label=\"\""
           << " rect=" << box(*place.host, wxRect(origin, place.area.GetSize())) << " shown=" << yes(shown) << "\n";
      if (instance != nullptr) objects(*place.host, origin, shown, id, instance->root(), depth + 1);
      // Lights may lie on lights: each level asks for its own place afresh, and only the parent
      // number and the depth are handed down.
      lights(light, id, depth + 1);
    }
  }

  // scale: the window whose scale the rectangles take.
  void objects(const wxWindow& scale, wxPoint origin, bool shown, int id, const skin::Object& parent, int depth) {
    const wxWindow& w = scale;
    for (const auto& child : parent.children()) {
      const skin::Object& o = *child;
      // An object without a name gets no line, but its children are still visited below.
      if (!o.name().empty()) {
        const skin::Rect r = o.windowRect();
        indent(depth);
        out_ << "object window=" << id << " kind=" << skin::kindName(o.kind()) << " name=" << quoted(o.name());
        if (!o.text().empty()) out_ << " text=" << quoted(o.text());
        // The same origin serves at every depth, because windowRect() counts from the window and
        // not from the parent object. With the origin at 100,50 and an object at 10,20, the place
        // before scaling is 110,70.
        out_ << " rect=" << box(w, wxRect(origin.x + r.x, origin.y + r.y, r.width, r.height))
             << " shown=" << yes(o.shown() && shown);
        if (skin::isCheckable(o.kind())) out_ << " checked=" << yes(o.checked());
        out_ << "\n";
      }
      // Under an unnamed object the depth stays as it is, so its named children line up with its
      // named siblings. The window's visibility is passed on, not this object's.
      objects(w, origin, shown, id, o, o.name().empty() ? depth : depth + 1);
    }
  }

  void indent(int depth) { out_ << std::string(static_cast<std::size_t>(depth) * 2, ' '); }

  // Not owned, may be null.
  const skin::Engine* engine_;
  std::optional<std::int64_t> picturePixels_;
  std::ostringstream out_;
  // Serves both as the mark that a window was told and as the way from a window to its number.
  std::map<const wxWindow*, int> ids_;
  // Raised before use, so the first window is 1 and parent=0 can mean that there is none.
  int lastId_ = 0;
};

}  // namespace

// The variable is read once, here, and the path is copied into the callback: changing the
// environment later has no effect. The callback is installed even without a path.
bool WindowReport::watchFromEnvironment(SignalWatcher& signals, std::function<std::int64_t()> picturePixels) {
  const char* variable = std::getenv(kVariable);
  const std::string path = variable != nullptr ? variable : "";
  signals.watch(signal(), [path, picturePixels = std::move(picturePixels)] {
    if (path.empty()) return;
    // Asked for at each signal, so the count is that of the moment; whatever the function refers
    // to must live as long as the watch.
    const std::optional<std::int64_t> pixels =
        picturePixels ? std::optional<std::int64_t>(picturePixels()) : std::nullopt;
    // A failed write costs one line on stderr and the program goes on; the next signal tries
    // again.
    if (!write(path, pixels)) std::fprintf(stderr, "kestrane: cannot write the window report to %s\n", path.c_str());
  });
  return !path.empty();
}

std::string WindowReport::describe(const skin::Engine* engine, std::optional<std::int64_t> picturePixels) {
  // The toolkit complains of coordinates asked of hidden windows; their report says "shown=no".
  wxLogNull quiet;
  return Writer(engine, picturePixels).run();
}

// With no skin form up, the report is still written, with wx names only. False covers any failure
// of the atomic write.
bool WindowReport::write(const std::string& path, std::optional<std::int64_t> picturePixels) {
  const SkinForm* form = skinForm();
  return platform::writeFileAtomically(path, describe(form != nullptr ? &form->engine() : nullptr, picturePixels)).ok();
}

}  // namespace kestrane
