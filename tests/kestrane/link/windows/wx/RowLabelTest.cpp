// The title of a windows panel row, drawn to fit its label: a long title ends in an ellipsis
// instead of a letter cut in half.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "kestrane/link/windows/wx/RowLabel.h"

namespace kestrane::test {
namespace {

TEST(RowLabel, ATitleLongerThanTheLabelEndsInAnEllipsisAndAShortOneShowsWhole) {
  wxBitmap bitmap(200, 40);
  wxMemoryDC dc(bitmap);
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  const wxString title = "Map of Saltmere Harbour";
  const int width = dc.GetTextExtent(title).x * 2 / 3;

  const wxString shown = RowLabel::fitted(title, dc, width);
  EXPECT_LE(dc.GetTextExtent(shown).x, width) << shown;
  // The toolkit's ellipsis is three dots.
  wxString kept;
  EXPECT_TRUE(shown.EndsWith("...", &kept)) << shown;
  EXPECT_FALSE(kept.empty());
  EXPECT_TRUE(title.StartsWith(kept)) << shown;

  EXPECT_EQ(RowLabel::fitted("Room", dc, width), "Room");
}

}  // namespace
}  // namespace kestrane::test
