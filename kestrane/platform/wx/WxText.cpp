/*
 * Both directions pass through UTF-8, leaving the code page to TextCodec.
 */
#include "kestrane/platform/wx/WxText.h"

#include "kestrane/platform/TextCodec.h"

namespace kestrane::platform {

wxString toWx(std::string_view bytes) { return wxString::FromUTF8(toUtf8(bytes)); }

std::string fromWx(const wxString& text) {
  // Named so that the buffer outlives the view taken of it.
  wxScopedCharBuffer utf8 = text.utf8_str();
  return fromUtf8(std::string_view(utf8.data(), utf8.length()));
}

}  // namespace kestrane::platform
