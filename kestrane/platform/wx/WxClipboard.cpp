#include "kestrane/platform/wx/WxClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "kestrane/platform/wx/WxText.h"

namespace kestrane::platform {

bool WxClipboard::setText(std::string_view text) {
  wxClipboardLocker lock;
  if (!lock) return false;
  wxTheClipboard->SetData(new wxTextDataObject(toWx(text)));
  return true;
}

ClipboardService::Read WxClipboard::getText(std::string& text) {
  wxClipboardLocker lock;
  if (!lock) return Read::OpenFailed;
  if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && !wxTheClipboard->IsSupported(wxDF_TEXT)) return Read::NoText;
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return Read::NoText;
  text = fromWx(data.GetText());
  return Read::Text;
}

}  // namespace kestrane::platform
