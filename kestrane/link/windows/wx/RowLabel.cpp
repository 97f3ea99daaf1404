/*
 * Paints one line of text on a flat background and passes left presses to a callback. SetLabel
 * stores new text and asks for a repaint; onPaint then shortens the text to the current width.
 */
#include "kestrane/link/windows/wx/RowLabel.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>

#include <algorithm>

namespace kestrane {

RowLabel::RowLabel(wxWindow* parent, int id, const wxRect& rect, const wxString& text, const wxColour& background,
                   std::function<void()> onPress)
    : SurfaceWindow(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE),
      text_(text),
      onPress_(std::move(onPress)) {
  // wxAutoBufferedPaintDC needs this style; onPaint clears the whole client area itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(background);
  SetCursor(wxCursor(wxCURSOR_ARROW));
  SetToolTip(text_);
  Bind(wxEVT_PAINT, &RowLabel::onPaint, this);
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    event.Skip();
    if (onPress_) onPress_();
  });
}

void RowLabel::SetLabel(const wxString& text) {
  text_ = text;
  SetToolTip(text_);
  Refresh();
}

void RowLabel::onPaint(wxPaintEvent& /*event*/) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  dc.SetFont(GetFont());
  // The default skin's text colour.
  dc.SetTextForeground(wxColour(0xd5, 0xda, 0xe1));
  const wxSize size = GetClientSize();
  const wxSize text = dc.GetTextExtent(text_);
  // The text starts at x 2, so a row 100 pixels wide leaves 98 for it.
  dc.DrawText(fitted(text_, dc, size.x - 2), 2, (size.y - text.y) / 2);
}

wxString RowLabel::fitted(const wxString& text, const wxDC& dc, int width) {
  // A row narrower than 2 pixels would give a negative width, which becomes 0 here.
  return wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, std::max(width, 0));
}

}  // namespace kestrane
