/*
 * Shows the command line in a wxWidgets window and feeds it input. CommandLinePanel turns toolkit
 * events into calls on MainInput and its edit, which calls back through TeskEditWindow to measure
 * text, place the caret and capture the mouse; onPaint then draws background, bars, text and caret
 * from the state it finds. The parent window owns the panel, so the command line holds a
 * PanelHandle that refers to it weakly. WxCommandLine ties the life of the MainInput instance to
 * its own.
 */
#include "kestrane/automation/input/wx/WxCommandLine.h"

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/input/RoundTimeBars.h"
#include "kestrane/automation/input/TeskEditWindow.h"
#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/wx/ScreenOrigin.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/core/ui/wx/WxMainWindowPlacement.h"
#include "kestrane/platform/wx/SurfaceWindow.h"
#include "kestrane/platform/wx/WxFonts.h"
#include "kestrane/platform/wx/WxKeys.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane {
namespace {

// Gaps between the window's edges and the round-time bars.
constexpr int kBarInset = 4;
// The caret shows and hides for this long each.
constexpr int kCaretBlinkMillis = 500;

// The one window of the command line: background, bars, the edit's line and its caret, drawn
// here; keys, characters and the mouse handed to MainInput. The caret is drawn in the paint as the
// rest: the toolkit's own caret drew outside the paints and read the window back from the display
// each time it showed, which waited for the display server to draw all the program had sent it.
class CommandLinePanel : public wxWindow, public CommandLineWindow, public TeskEditWindow {
 public:
  CommandLinePanel(wxWindow* parent, MainInput& input)
      : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 50), wxWANTS_CHARS | wxBORDER_NONE, "MainInput"),
        input_(input) {
    // wxAutoBufferedPaintDC needs this style; it also keeps the toolkit from erasing the
    // background before a paint, as onPaint fills the whole window itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_IBEAM));
    Bind(wxEVT_PAINT, &CommandLinePanel::onPaint, this);
    Bind(wxEVT_KEY_DOWN, &CommandLinePanel::onKeyDown, this);
    Bind(wxEVT_CHAR, &CommandLinePanel::onChar, this);
    Bind(wxEVT_LEFT_DOWN, &CommandLinePanel::onLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CommandLinePanel::onLeftDoubleClick, this);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { input_.leftButtonUp(); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { input_.mouseMove(e.GetX(), e.LeftIsDown()); });
    // Handled without Skip, so the toolkit adds nothing of its own to the press; the release does
    // the work.
    Bind(wxEVT_MIDDLE_DOWN, [](wxMouseEvent&) {});
    Bind(wxEVT_MIDDLE_UP, [this](wxMouseEvent& e) { input_.middleButtonUp(e.GetX()); });
    Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent&) {});
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) { input_.rightButtonUp({e.GetX(), e.GetY()}); });
    // wxWidgets expects a window that captures the mouse to handle this event. No button release
    // need follow, so the edit ends its word mode here.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { input_.edit().captureLost(); });
    Bind(wxEVT_MOUSEWHEEL, &CommandLinePanel::onWheel, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { input_.edit().focusGained(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent&) { input_.edit().focusLost(); });
    blink_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      caretOn_ = !caretOn_;
      refreshCaret();
    });
  }
  // Calls queued by post look at this flag when their turn comes and do nothing once it is false.
  ~CommandLinePanel() override { *alive_ = false; }

  // --- CommandLineWindow
  TeskEditWindow& editWindow() override { return *this; }
  skin::WindowId id() const override { return idOf(this); }
  // Clamped, as wxWidgets reads a size of -1 as a default rather than as empty.
  void place(const EdgeRect& r) override { SetSize(r.left, r.top, std::max(r.width(), 0), std::max(r.height(), 0)); }
  EdgeRect rect() const override { return edgeRectOf(GetRect()); }
  // The strip in which the line is drawn: caretRect and paintLine offset by editY_, and
  // clientWidth gives the scrolling in TeskEdit its width. Nothing is repainted here.
  void placeEdit(int y, int width, int height) override {
    editY_ = y;
    editWidth_ = width;
    editHeight_ = height;
  }
  EdgeRect rectInMainWindow() const override {
    // Reckoned from the windows' places, so that it holds before the main window shows.
    wxWindow* main = programMainWindow();
    wxPoint origin = screenOrigin(this);
    if (main != nullptr) origin -= screenOrigin(main);
    const wxSize size = GetSize();
    return {origin.x, origin.y, origin.x + size.x, origin.y + size.y};
  }
  skin::Point toScreen(skin::Point client) const override { return pointOf(screenOrigin(this) + wxPointOf(client)); }
  void invalidate() override { Refresh(); }
  void repaintNow() override {
    Refresh();
    Update();
  }
  void post(std::function<void()> call) override {
    // Captured weakly, so a queued call does not prolong the flag's life; the test runs later in
    // the event loop, when the panel may be gone.
    std::weak_ptr<bool> alive = alive_;
    CallAfter([alive, call = std::move(call)] {
      if (!alive.expired() && *alive.lock()) call();
    });
  }
  bool applicationActive() const override { return wxTheApp != nullptr && wxTheApp->IsActive(); }
  skin::WindowId activeWindow() const override {
    for (wxWindow* top : wxTopLevelWindows) {
      if (auto* window = dynamic_cast<wxTopLevelWindow*>(top); window != nullptr && window->IsActive())
        return idOf(window);
    }
    return 0;
  }
  skin::WindowId makeBalloonWindow(int x, int y, int width, int height) override {
    wxWindow* parent = programMainWindow() != nullptr ? programMainWindow() : GetParent();
    auto* balloon = new platform::SurfaceWindow(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxBORDER_NONE);
    balloon->Raise();
    return idOf(balloon);
  }
  void moveBalloon(skin::WindowId balloon, int x, int y) override {
    wxWindow* window = windowOf(balloon);
    window->Move(x, y);
    window->Show();
    window->Raise();
  }
  std::optional<std::string> askScriptPrompt(const std::string& prompt) override {
    // The server is not pumped while the box is up, as for every box.
    linkHooks().setPumpEnabled(false);
    wxTextEntryDialog dialog(programMainWindow(), platform::toWx(prompt), "Script Prompt");
    const bool ok = dialog.ShowModal() == wxID_OK;
    // Turned on again before the answer is looked at, so both OK and cancel restore it. Cancel
    // gives no value, which differs from an empty answer.
    linkHooks().setPumpEnabled(true);
    if (!ok) return std::nullopt;
    return platform::fromWx(dialog.GetValue());
  }

  // --- TeskEditWindow
  bool measure(std::string_view text, std::vector<int>& widths) override {
    wxClientDC dc(this);
    dc.SetFont(font());
    wxArrayInt extents;
    const wxString shown = platform::toWx(text);
    // One extent per byte is required, or widths would be charged to the wrong bytes. Callers must
    // pass widths already sized to the text, since it is filled by index.
    if (!dc.GetPartialTextExtents(shown, extents) || extents.size() != text.size()) return false;
    int previous = 0;
    for (std::size_t i = 0; i < extents.size(); ++i) {
      // Extents run from the start of the line: 7, 12, 20 become widths 7, 5, 8.
      widths[i] = extents[i] - previous;
      previous = extents[i];
    }
    return true;
  }
  int clientWidth() const override { return editWidth_ > 0 ? editWidth_ : GetClientSize().x; }
  void setFont(const platform::FontHandle* font) override {
    const wxFont* f = platform::wxFontOf(font);
    // A null font leaves font_ invalid, and font() then falls back to the system's GUI font for
    // measuring and drawing alike.
    font_ = f != nullptr ? *f : wxNullFont;
  }
  bool hasFocus() const override { return HasFocus(); }
  void setFocus() override {
    // Focus asked for while the main window is still hidden would bring that window to the front
    // once it shows, over the splash; its activation gives the line the focus then.
    if (const wxWindow* top = wxGetTopLevelParent(this); top != nullptr && !top->IsShown()) return;
    SetFocus();
  }
  void createCaret(int height) override {
    // The old caret's pixels are marked while its height is still known; a height of 0 then
    // becomes 1 so that something shows.
    refreshCaret();
    caretHeight_ = std::max(height, 1);
    caretMade_ = true;
    showCaretNow();
  }
  void placeCaret(int x, int y) override {
    // Marks the old place before the coordinates change, or the old stroke could stay on screen.
    // With no caret made, the place is kept for the next createCaret.
    refreshCaret();
    caretX_ = x;
    caretY_ = y;
    if (caretMade_) showCaretNow();
  }
  void destroyCaret() override {
    // Must come before caretMade_ is cleared, since refreshCaret does nothing without a caret.
    refreshCaret();
    caretMade_ = false;
    blink_.Stop();
  }
  // wxWidgets stacks captures and wants each one released once; the checks here and in
  // releaseMouse keep them paired.
  void captureMouse() override {
    if (!HasCapture()) CaptureMouse();
  }
  void releaseMouse() override {
    if (HasCapture()) ReleaseMouse();
  }
  bool hasCapture() const override { return HasCapture(); }
  void beep() override { wxBell(); }
  void notifyChange() override {}

 private:
  wxFont font() const { return font_.IsOk() ? font_ : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT); }

  // caretY_ counts from the top of the edit's strip, not of the panel.
  wxRect caretRect() const { return {caretX_, editY_ + caretY_, 1, caretHeight_}; }
  void refreshCaret() {
    if (caretMade_) RefreshRect(caretRect(), false);
  }
  // Shown from now, for a whole blink: a caret that moves as the player types stays in sight.
  void showCaretNow() {
    caretOn_ = true;
    refreshCaret();
    // Starting a running timer begins its period anew, so the caret stays lit for 500 milliseconds
    // after a move.
    blink_.Start(kCaretBlinkMillis);
  }

  void onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const ColorRef background = input_.backgroundColor();
    dc.SetBackground(wxBrush(background == kNoColor ? GetParent()->GetBackgroundColour() : colorOf(background)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const auto& block : RoundTimeHandler::blocks({0, kBarInset, size.x, size.y - kBarInset})) {
      dc.SetBrush(wxBrush(colorOf(block.color)));
      dc.DrawRectangle(block.rect.left, block.rect.top, block.rect.width(), block.rect.height());
    }
    paintLine(dc);
    // Last, so the caret lies over the text and the selection.
    if (caretMade_ && caretOn_) {
      const ColorRef text = input_.textColor();
      dc.SetBrush(wxBrush(text == kNoColor ? GetForegroundColour() : colorOf(text)));
      const wxRect caret = caretRect();
      dc.DrawRectangle(caret.x, caret.y, caret.width, caret.height);
    }
  }

  // The edit's line at its strip, scrolled; the selection drawn again over its highlight.
  void paintLine(wxDC& dc) {
    TeskEdit& edit = input_.edit();
    if (edit.text().empty()) return;
    // Measured anew, since the stored widths may date from another font or text; the reference
    // shows these values until the next measurement.
    const std::vector<int>& widths = edit.measureLine();
    dc.SetFont(font());
    dc.SetClippingRegion(0, editY_, std::max(editWidth_, 0), std::max(editHeight_, 0));
    // The same 1 pixel margin that updateCaret adds: with 30 scrolled out the text starts at -29,
    // and a caret at 120 in the line falls on 91.
    const int x0 = 1 - edit.scrollX();
    const ColorRef text = input_.textColor();
    dc.SetTextForeground(text == kNoColor ? GetForegroundColour() : colorOf(text));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(platform::toWx(edit.text()), x0, editY_);
    int start = 0;
    int end = 0;
    edit.getSelection(start, end);
    if (start != end) {
      int before = 0;
      for (int i = 0; i < start; ++i) before += widths[static_cast<std::size_t>(i)];
      int width = 0;
      for (int i = start; i < end; ++i) width += widths[static_cast<std::size_t>(i)];
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
      // With widths 7, 5, 8 and 1 to 3 selected, the highlight starts 7 in and is 13 wide.
      dc.DrawRectangle(x0 + before, editY_, width, editHeight_);
      dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
      dc.DrawText(platform::toWx(edit.selectedText()), x0 + before, editY_);
    }
    dc.DestroyClippingRegion();
  }

  void onKeyDown(wxKeyEvent& event) {
    // A consumed key gets no character: its event is not skipped.
    if (!input_.keyDown(platform::keyStrokeOf(event))) event.Skip();
  }

  void onChar(wxKeyEvent& event) {
    if (std::optional<unsigned char> byte = platform::typedByte(event)) input_.charTyped(*byte);
  }

  void onLeftDown(wxMouseEvent& event) {
    // The toolkit's SetFocus, not setFocus above: a window that was clicked is shown, so the test
    // made there is not needed.
    SetFocus();
    input_.leftButtonDown(event.GetX(), event.ShiftDown());
  }

  // The toolkit sends this in place of the second press, so the first press has already asked for
  // the focus.
  void onLeftDoubleClick(wxMouseEvent& event) { input_.leftDoubleClick(event.GetX(), event.ShiftDown()); }

  // The wheel scrolls the window under the pointer (the focus stays here), then asks for the focus.
  void onWheel(wxMouseEvent& event) {
    const wxPoint screen = ClientToScreen(event.GetPosition());
    wxWindow* target = wxFindWindowAtPoint(screen);
    // The panel itself is left out, as forwarding to it would call this handler again without end.
    if (target != nullptr && target != this && !IsDescendant(target)) {
      wxMouseEvent forwarded(event);
      forwarded.SetEventObject(target);
      forwarded.SetPosition(target->ScreenToClient(screen));
      target->GetEventHandler()->ProcessEvent(forwarded);
    }
    input_.ensureFocus(false);
  }

  MainInput& input_;
  wxFont font_;
  int editY_ = 0;
  int editWidth_ = 0;
  int editHeight_ = 0;
  int caretX_ = 1;
  int caretY_ = 0;
  int caretHeight_ = 1;
  bool caretMade_ = false;
  bool caretOn_ = false;
  wxTimer blink_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The panel belongs to its parent window; the command line keeps this handle, which destroys the
// panel when the command line goes first.
class PanelHandle : public CommandLineWindow {
 public:
  explicit PanelHandle(CommandLinePanel* panel) : panel_(panel) {}
  // The weak reference turns null when the parent has already destroyed the panel, so it is not
  // destroyed twice. The forwarding methods do not test it: they need the panel alive.
  ~PanelHandle() override {
    if (panel_ != nullptr) panel_->Destroy();
  }
  TeskEditWindow& editWindow() override { return panel_->editWindow(); }
  skin::WindowId id() const override { return panel_->id(); }
  void place(const EdgeRect& rect) override { panel_->place(rect); }
  EdgeRect rect() const override { return panel_->rect(); }
  void placeEdit(int y, int width, int height) override { panel_->placeEdit(y, width, height); }
  EdgeRect rectInMainWindow() const override { return panel_->rectInMainWindow(); }
  skin::Point toScreen(skin::Point client) const override { return panel_->toScreen(client); }
  void invalidate() override { panel_->invalidate(); }
  void repaintNow() override { panel_->repaintNow(); }
  void post(std::function<void()> call) override { panel_->post(std::move(call)); }
  bool applicationActive() const override { return panel_->applicationActive(); }
  skin::WindowId activeWindow() const override { return panel_->activeWindow(); }
  skin::WindowId makeBalloonWindow(int x, int y, int width, int height) override {
    return panel_->makeBalloonWindow(x, y, width, height);
  }
  void moveBalloon(skin::WindowId balloon, int x, int y) override { panel_->moveBalloon(balloon, x, y); }
  std::optional<std::string> askScriptPrompt(const std::string& prompt) override {
    return panel_->askScriptPrompt(prompt);
  }

 private:
  wxWeakRef<CommandLinePanel> panel_;
};

}  // namespace

std::unique_ptr<CommandLineWindow> WxCommandLineWindows::create(skin::WindowId parent, MainInput& input) {
  // Parent id 0 means the main window. The new panel is owned by that parent window, not by the
  // handle returned.
  wxWindow* parentWindow = parent != 0 ? windowOf(parent) : programMainWindow();
  return std::make_unique<PanelHandle>(new CommandLinePanel(parentWindow, input));
}

// The window factory is built in the initialiser list, so it exists before the body asks for the
// MainInput instance.
WxCommandLine::WxCommandLine(SkinElement* bottomBar) : installation_(std::make_shared<WxCommandLineWindows>()) {
  MainInput::instance(bottomBar);
}

// Runs before installation_ is released, as members go after the destructor's body.
WxCommandLine::~WxCommandLine() { MainInput::destroyInstance(); }

MainInput& WxCommandLine::input() { return MainInput::instance(); }

// MainInput knows its window through a platform-free interface, so the wx window is found again by
// id; the handle passes on the panel's id, so this gives the panel.
wxWindow* WxCommandLine::window() { return windowOf(input().window().id()); }

}  // namespace kestrane
