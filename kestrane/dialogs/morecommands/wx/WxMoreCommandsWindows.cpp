#include "kestrane/dialogs/morecommands/wx/WxMoreCommandsWindows.h"

#include <wx/dcbuffer.h>
#include <wx/window.h>

#include <algorithm>

#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/platform/wx/ShownText.h"

namespace kestrane {
namespace {

constexpr int kRowHeight = 28;
constexpr int kPadding = 12;
constexpr int kGap = 2;

// The tabs of one category each; a click chooses one. The strip fills its rectangle's width and
// is as high as its rows; the page below belongs to the owner.
class TabStrip : public wxWindow, public platform::ShownText {
 public:
  TabStrip(wxWindow* parent, const wxRect& rect, const std::vector<std::string>& labels, TabEvents* events)
      : wxWindow(parent, wxID_ANY, rect.GetPosition(), wxSize(std::max(rect.width, 1), kRowHeight),
                 wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
        events_(events) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    for (const std::string& label : labels) labels_.push_back(platform::toUtf8(label));
    Bind(wxEVT_PAINT, &TabStrip::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { press(event.GetPosition()); });
    layoutTabs(rect.width);
  }

  // Wraps the tabs into rows across the width; the strip becomes as high as its rows.
  void layoutTabs(int width) {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    tabs_.clear();
    int x = 0;
    int row = 0;
    for (const std::string& label : labels_) {
      const int w = dc.GetTextExtent(wxString::FromUTF8(label)).GetWidth() + 2 * kPadding;
      if (x > 0 && x + w > width) {
        x = 0;
        ++row;
      }
      tabs_.emplace_back(x, row * kRowHeight, w, kRowHeight - kGap);
      x += w + kGap;
    }
    rows_ = std::max(row + 1, 1);
    const int height = rows_ * kRowHeight;
    SetSize(0, 0, std::max(width, 1), height);
    Refresh();
  }

  // The tabs' labels, a line each.
  std::string shownText() const override {
    std::string shown;
    for (const std::string& label : labels_) shown += (shown.empty() ? "" : "\n") + label;
    return shown;
  }

  // The skin's form bound to the strip paints in a handler of its own, which would hide the tabs:
  // the strip's handler goes first again and draws the whole strip.
  void paintBeforeTheSkin() {
    Unbind(wxEVT_PAINT, &TabStrip::onPaint, this);
    Bind(wxEVT_PAINT, &TabStrip::onPaint, this);
  }

 private:
  void press(const wxPoint& at) {
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
      if (!tabs_[i].Contains(at)) continue;
      chosen_ = static_cast<int>(i);
      Refresh();
      if (events_ != nullptr) events_->onTabChosen(chosen_);
      return;
    }
  }

  void onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(0x15, 0x19, 0x1e)));
    dc.Clear();
    dc.SetFont(GetFont());
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
      const bool chosen = static_cast<int>(i) == chosen_;
      dc.SetPen(wxPen(chosen ? wxColour(0x74, 0xc6, 0xc6) : wxColour(0x2e, 0x36, 0x42)));
      dc.SetBrush(wxBrush(chosen ? wxColour(0x2a, 0x4f, 0x50) : wxColour(0x1b, 0x20, 0x27)));
      dc.DrawRoundedRectangle(tabs_[i], 4);
      dc.SetTextForeground(chosen ? wxColour(0xe6, 0xf4, 0xf4) : wxColour(0xd5, 0xda, 0xe1));
      dc.DrawLabel(wxString::FromUTF8(labels_[i]), tabs_[i], wxALIGN_CENTER);
    }
  }

  TabEvents* events_;
  std::vector<std::string> labels_;
  std::vector<wxRect> tabs_;
  int rows_ = 1;
  int chosen_ = 0;
};

}  // namespace

WindowId WxMoreCommandsWindows::createTabs(WindowId parent, const EdgeRect& rect,
                                           const std::vector<std::string>& labels, TabEvents* events) {
  wxWindow* host = windowOf(parent);
  if (host == nullptr) return 0;
  auto* strip = new TabStrip(host, wxRectOf(rect), labels, events);
  strip->Show();
  return idOf(strip);
}

EdgeRect WxMoreCommandsWindows::placeTabs(WindowId tabs, int width, int height) {
  auto* strip = dynamic_cast<TabStrip*>(windowOf(tabs));
  if (strip == nullptr) return {0, 0, width, height};
  strip->layoutTabs(width);
  strip->paintBeforeTheSkin();
  const int top = std::min(strip->GetSize().GetHeight(), height);
  return {0, top, width, height};
}

}  // namespace kestrane
