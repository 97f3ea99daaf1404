#pragma once
// The server's dialogs on wx. A dialog's frame (a surface on a window of the program) and the
// surfaces made on the frame (its view and scroll bars) are plain wxWindows (their ids are their
// addresses, as the skin renderer knows them); the surfaces made on those, the controls, which
// come by the thousand, are light windows (skin/wx/LightWindows.h): records that their host, the
// nearest real window above them, draws and hands the mouse to, as the toolkit would for child
// windows. An edit field is a native wxTextCtrl; on a light surface it lies in the host, kept where
// the light surface puts it. Each window reports its mouse, cursor, keys and pastes to the dialog
// that made it. Real windows are destroyed after the event that asked for it and light ones at
// once, so a dialog may end its controls from inside their own events.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "kestrane/core/ui/wx/WxPictureBudget.h"
#include "kestrane/core/ui/wx/WxPictureWorker.h"
#include "kestrane/core/ui/wx/WxWindowPrimitives.h"
#include "kestrane/dialogs/dynamic/DialogWindows.h"
#include "kestrane/skin/wx/LightWindows.h"
#include "kestrane/skin/wx/SkinPainter.h"

class wxWindow;
class wxMouseEvent;
class wxSetCursorEvent;

namespace kestrane {

namespace skin {
class SkinRenderer;
}

class WxDialogWindows : public DialogWindows, public WxWindowPrimitives, public skin::LightWindows {
 public:
  // Installs itself as the side of the light windows (the one before is back when it ends); its
  // pictures are held through the budget, and decoded on a thread of their own.
  explicit WxDialogWindows(std::shared_ptr<WxPictureBudget> budget = std::make_shared<WxPictureBudget>());
  ~WxDialogWindows() override;
  WxDialogWindows(const WxDialogWindows&) = delete;
  WxDialogWindows& operator=(const WxDialogWindows&) = delete;

  // DialogWindows, and the primitives as light windows have them (the real ones are the plain
  // primitives')
  WindowId createSurface(WindowId parent, const EdgeRect& rect, DialogWindowEvents* events) override;
  WindowId createEdit(WindowId parent, const EdgeRect& rect, bool numbersOnly, DialogWindowEvents* events) override;
  void destroyWindow(WindowId window) override;
  void setParent(WindowId window, WindowId parent) override;
  WindowId parentOf(WindowId window) const override;
  EdgeRect rect(WindowId window) const override;
  void setRect(WindowId window, const EdgeRect& rect) override;
  EdgeRect screenRect(WindowId window) const override;
  void show(WindowId window, bool shown) override;
  bool isShown(WindowId window) const override;
  void lower(WindowId window) override;
  void scrollChildren(WindowId window, int dx, int dy) override;
  void refresh(WindowId window) override;
  void setCursor(WindowId window, WindowCursor cursor) override;
  void setBackgroundColor(WindowId window, ColorRef color) override;
  std::string text(WindowId window) const override;
  void setText(WindowId window, const std::string& text) override;
  void setEditFont(WindowId window, const skin::Font& font) override;
  void setEditColors(WindowId window, ColorRef text, ColorRef background) override;
  void setMaxLength(WindowId window, int length) override;
  int textHeight(const skin::Font& font) const override;
  void setPicture(WindowId window, std::shared_ptr<const std::string> bytes, PictureFormat format,
                  PictureShown done) override;
  void captureMouse(WindowId window) override;
  void releaseMouse(WindowId window) override;
  bool hasCapture(WindowId window) const override;
  void setFocus(WindowId window) override;
  bool focusInside(WindowId window) const override;

  // skin::LightWindows (captureMouse, releaseMouse and hasCapture above serve both)
  Place placeOf(WindowId light) const override;
  std::vector<WindowId> lightChildren(WindowId window) const override;
  void invalidate(WindowId light, const wxRect& area) override;
  void paintLights(wxWindow* host, wxGraphicsContext& gc, const wxRect& area) override;
  bool takesMouse(wxWindow* host, wxPoint p) const override;

  // The picture a surface shows, or null.
  const wxBitmap* pictureOf(WindowId window) const;

 private:
  // Every window of ours. A light one has no window; a real one whose parent is light (an edit
  // field on a light surface) lies in its host where the light parent puts it.
  struct Record {
    WindowId id = 0;
    wxWindow* window = nullptr;  // null: a light window
    DialogWindowEvents* events = nullptr;
    bool edit = false;
    bool dying = false;                      // we destroy it: its owner knows
    std::shared_ptr<const wxImage> picture;  // decoded no larger than the window
    std::uint64_t pictureAsked = 0;          // the picture on its way: only its result is shown
    mutable wxBitmap scaled;                 // the picture at the window's size
    bool painted = false;                    // its own paint handler is bound (pictures, light windows)

    // A light window, or a real one on a light window: the parent, the rect in its client area,
    // and the window's own shown flag.
    WindowId parent = 0;
    EdgeRect rect;
    bool shown = false;
    wxColour background;                   // light windows
    std::optional<WindowCursor> cursor;    // light windows
    std::list<WindowId>::iterator place;   // light windows: where it lies among its parent's
    std::list<WindowId> lights;            // the light windows on it, bottom first
    std::unordered_set<WindowId> natives;  // the real windows on a light window

    // A host of light windows: the one under the pointer, the one holding the mouse, and the area
    // to repaint on the next turn of the event loop.
    bool hosting = false;
    WindowId hovered = 0;
    WindowId captured = 0;
    wxRect pending;
    bool flushQueued = false;

    bool light() const { return window == nullptr; }
  };

  Record* find(WindowId window) const;
  // The known real window of that id, or null (a window that is gone, or never was ours, or a light one).
  wxWindow* live(WindowId window) const;
  // The known light window of that id that is not going, or null.
  Record* lightRecord(WindowId window) const;
  void track(wxWindow* window, DialogWindowEvents* events, bool edit);
  void bindSurfaceEvents(wxWindow* window);
  void bindEditEvents(wxWindow* window);
  DialogWindowEvents* eventsOf(WindowId window) const;
  // The parent as the dialog sees it (a light one too), or 0.
  WindowId logicalParent(WindowId window) const;
  skin::SkinRenderer* renderer() const;

  // --- light windows (WxDialogWindowsLight.cpp)
  WindowId createLight(Record& parent, const EdgeRect& rect, DialogWindowEvents* events);
  // The real window that draws a light window or lies under a real one on a light parent.
  Record* hostOf(const Record& record) const;
  // Where the client area of a light window (or the light parent's, for a real window on one)
  // begins in the host's client area.
  wxPoint originInHost(const Record& light) const;
  // Whether it and its light parents show.
  bool shownInHost(const Record& light) const;
  wxRect areaInHost(const Record& light) const;
  // Its area is repainted on the host at the next turn of the event loop.
  void repaint(const Record& light);
  void queueRepaint(Record& host, const wxRect& area);
  // Puts the real windows on the light window and below it where their light parents say.
  void placeNatives(const Record& light);
  void placeNative(Record& native);
  void adoptNative(Record& native, Record& light);
  void leaveNative(Record& native);
  void moveLight(Record& light, Record& parent);
  void lowerLight(Record& light);
  void destroyLight(Record& light, bool ownerKnows);
  // Ends the light windows on a real window that is going.
  void dropLightsOf(Record& record, bool ownerKnows);
  bool isWithin(WindowId window, WindowId ancestor) const;
  // The topmost shown light window under p (the parent's client coordinates), or 0.
  WindowId lightAt(const std::list<WindowId>& lights, wxPoint p) const;
  WindowId mouseTarget(Record& host, wxPoint p);
  void becomeHost(Record& host);
  void bindPainter(Record& record);
  void paintLightsOf(const Record& parent, wxGraphicsContext& gc, wxPoint origin, const wxRect& clip);
  const wxBitmap& scaledPicture(const Record& record, wxSize size) const;
  void onHostMouse(WindowId host, wxMouseEvent& event);
  void onHostCursor(WindowId host, wxSetCursorEvent& event);
  void leaveHovered(WindowId host, WindowId next);
  // Hands the mouse to a light window: to the skin first, then to its owner. False when the
  // owner leaves the event (a turn of the wheel) to the host.
  bool deliver(WindowId light, const wxMouseEvent& event, wxPoint at);

  std::unordered_map<WindowId, std::unique_ptr<Record>> records_;
  mutable skin::SkinPainter painter_;  // the fonts of edit fields
  skin::LightWindows* replaced_ = nullptr;
  // Decodes through the budget; ends before the records go, and no result comes after.
  WxPictureWorker pictures_;
  std::uint64_t picturesAsked_ = 0;
  // Lets handlers and queued calls see that this side is gone.
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace kestrane
