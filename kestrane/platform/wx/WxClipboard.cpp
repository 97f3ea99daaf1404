#include "kestrane/platform/wx/WxClipboard.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "kestrane/platform/wx/WxText.h"

namespace kestrane::platform {

WxClipboard::~WxClipboard() {
  // wx lets go of the primary selection's text only when it is replaced or cleared, not when the
  // clipboard goes at the end: what this offered is cleared while wx is still there.
  if (!offeredPrimary_ || wxTheApp == nullptr) return;
  wxClipboardLocker lock;
  if (!lock) return;
  wxTheClipboard->UsePrimarySelection(true);
  wxTheClipboard->Clear();
  wxTheClipboard->UsePrimarySelection(false);
}

bool WxClipboard::setText(std::string_view text) {
  wxClipboardLocker lock;
  if (!lock) return false;
  wxTheClipboard->UsePrimarySelection(false);
  return wxTheClipboard->SetData(new wxTextDataObject(toWx(text)));
}

bool WxClipboard::setPrimarySelection(std::string_view text) {
  wxClipboardLocker lock;
  if (!lock) return false;
  wxTheClipboard->UsePrimarySelection(true);
  const bool set = wxTheClipboard->SetData(new wxTextDataObject(toWx(text)));
  wxTheClipboard->UsePrimarySelection(false);
  offeredPrimary_ = offeredPrimary_ || set;
  return set;
}

std::string WxClipboard::text() { return selectionText(false); }

std::string WxClipboard::primarySelection() { return selectionText(true); }

std::string WxClipboard::selectionText(bool primary) {
  wxClipboardLocker lock;
  if (!lock) return {};
  wxTheClipboard->UsePrimarySelection(primary);
  std::string text;
  wxTextDataObject data;
  if ((wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) &&
      wxTheClipboard->GetData(data))
    text = fromWx(data.GetText());
  // The other readers and writers expect the clipboard proper.
  wxTheClipboard->UsePrimarySelection(false);
  return text;
}

}  // namespace kestrane::platform
