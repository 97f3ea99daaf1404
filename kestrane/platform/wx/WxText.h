#pragma once
// The codec at wx's border: client bytes (Windows-1252) to and from wxString.
#include <wx/string.h>

#include <string>
#include <string_view>

namespace kestrane::platform {

wxString toWx(std::string_view bytes);
std::string fromWx(const wxString& text);

}  // namespace kestrane::platform
