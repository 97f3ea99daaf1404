#pragma once
// The title of a row of the windows panel: its text on the rows' background, and a left press
// reported to the panel.
#include <functional>

#include <wx/dc.h>
#include <wx/window.h>

#include "kestrane/platform/wx/SurfaceWindow.h"

namespace kestrane {

class RowLabel : public platform::SurfaceWindow {
 public:
  RowLabel(wxWindow* parent, int id, const wxRect& rect, const wxString& text, const wxColour& background,
           std::function<void()> onPress);

  void SetLabel(const wxString& text) override;
  wxString GetLabel() const override { return text_; }

  // The text as it fits width pixels in the DC's font: cut at the end with an ellipsis where it is
  // longer (a window's whole title shows in the tooltip).
  static wxString fitted(const wxString& text, const wxDC& dc, int width);

 private:
  void onPaint(wxPaintEvent& event);

  wxString text_;
  std::function<void()> onPress_;
};

}  // namespace kestrane
