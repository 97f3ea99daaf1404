#pragma once
// The window side of frames, panels and groups on wx. A window is a plain wxWindow (its id is its
// address, as the skin renderer knows it); a top-level one lives in a borderless shell (a frame
// owned by the main window, or a pop-up for the drag image and the drop indicator), and moving a
// window between its parent and the desktop re-hosts it.
//
// The input that frames handle themselves runs through one event filter, which hands it to the
// frames' gesture (FrameGesture: sizing edges, caption drags and clicks, the pointer's shape);
// while a gesture runs the main window holds the mouse and every mouse event goes to it, whichever
// window was re-hosted meanwhile.
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/weakref.h>

#include "kestrane/core/ui/wx/WxWindowPrimitives.h"
#include "kestrane/link/windows/FrameGesture.h"
#include "kestrane/link/windows/FrameWindows.h"

class wxMouseEvent;
class wxNonOwnedWindow;
class wxWindow;

namespace kestrane {

class WxFrameWindows : public FrameWindows, public WxWindowPrimitives, public wxEventFilter, private GestureSide {
 public:
  // Makes the float area (hidden) as a child of the main window.
  explicit WxFrameWindows(wxWindow* mainWindow);
  ~WxFrameWindows() override;
  WxFrameWindows(const WxFrameWindows&) = delete;
  WxFrameWindows& operator=(const WxFrameWindows&) = delete;

  // FrameWindows, and the primitives a frame's shell or the float area's order changes
  WindowId mainWindow() const override { return idOf(main_); }
  WindowId floatArea() const override { return idOf(floatArea_); }
  WindowId createWindow(Kind kind, WindowId parent, const EdgeRect& rect, FrameWindowEvents* events) override;
  void destroyWindow(WindowId window) override;
  void setParent(WindowId window, WindowId parent) override;
  WindowId parentOf(WindowId window) const override;
  void setEvents(WindowId window, FrameWindowEvents* events) override;
  EdgeRect rect(WindowId window) const override;
  void setRect(WindowId window, const EdgeRect& rect) override;
  EdgeRect screenRect(WindowId window) const override;
  void show(WindowId window, bool shown) override;
  bool isShown(WindowId window) const override;
  void showChildren(WindowId window, bool shown) override;
  void raise(WindowId window) override;
  void lower(WindowId window) override;
  std::vector<WindowId> floatAreaChildren() const override;
  void setTitle(WindowId window, const std::string& text) override;
  void setSizingBorder(WindowId window, bool on) override;
  void setMaximized(WindowId window, bool on) override;
  bool isMaximized(WindowId window) const override;
  void flash(WindowId window) override;
  void repaintNow(WindowId window) override;
  void captureMouse(WindowId window) override;
  void releaseMouse(WindowId window) override;
  bool mouseCaptured() const override;
  WindowId windowUnderCursor() const override;
  bool focusInside(WindowId window) const override;
  EdgeRect desktopRect() const override;
  void createCheckBox(WindowId parent, int controlId, const EdgeRect& rect) override;
  void createLabel(WindowId parent, int controlId, const EdgeRect& rect, const std::string& text) override;
  void destroyControl(WindowId parent, int controlId) override;
  void setControlText(WindowId parent, int controlId, const std::string& text) override;
  void setChecked(WindowId parent, int controlId, bool checked) override;
  bool isChecked(WindowId parent, int controlId) const override;
  void setControlEnabled(WindowId parent, int controlId, bool enabled) override;
  void setControlToolTip(WindowId parent, int controlId, const std::string& text) override;
  void moveControl(WindowId parent, int controlId, const EdgeRect& rect) override;

  // wxEventFilter
  int FilterEvent(wxEvent& event) override;

 private:
  struct Record {
    Kind kind = Kind::Plain;
    wxWindow* window = nullptr;
    wxNonOwnedWindow* shell = nullptr;  // while top-level
    const void* widget = nullptr;       // the window's toolkit widget
    FrameWindowEvents* events = nullptr;
    bool sizingBorder = false;
    bool maximizeAsked = false;  // what the shell last asked the desktop for
    std::string title;
  };
  Record* find(WindowId window);
  const Record* find(WindowId window) const;
  wxWindow* hostOf(const Record& record) const;
  Record* surfaceAt(wxWindow* window, bool& inside);
  void makeShell(Record& record);
  void dropShell(Record& record);
  void forget(wxWindow* window);
  void trackChild(WindowId window, bool top);

  int onMouse(wxMouseEvent& event);
  // The frame around the window, the window, and where the point in it lies in the frame.
  void placeInFrame(wxWindow* window, wxPoint at, PointerTarget& target);
  // Shows the pointer's shape again, once the program is idle, from where the pointer is then: a
  // program the machine holds back hears of a crossing late, with the place the pointer came in,
  // and the toolkit may fold the moves made since into none, so no later move puts it right.
  void placeAgainWhenIdle(wxWindow* window);
  // The nearest floating or panel frame at or around the window, short of its top-level window.
  WindowId frameAround(wxWindow* window);

  // GestureSide
  std::optional<GestureSide::Window> window(WindowId window) const override;
  bool onCaption(WindowId window, skin::Point p) const override;
  void holdMouse(bool hold) override;
  void showPointer(WindowId window, WindowCursor shape) override;

  wxWindow* main_;
  wxWindow* floatArea_;
  std::map<WindowId, Record> records_;
  // The records by their windows' toolkit widgets, for what lies under the pointer.
  std::unordered_map<const void*, WindowId> byWidget_;
  std::vector<WindowId> areaOrder_;  // the float area's children, bottom first

  FrameGesture gesture_{*this, *this};
  wxWeakRef<wxWindow> entered_;  // the window the pointer last came into
  bool placeQueued_ = false;
  // Lets queued destructions see that this side is gone.
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace kestrane
