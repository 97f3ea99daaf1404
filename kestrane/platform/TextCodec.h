#pragma once
// The client's one text codec. Inside the client every narrow string holds Windows-1252 bytes,
// exactly as the server sends them and the settings files store them; text becomes Unicode
// only where it meets wx (UTF-8) or the library (UTF-16). A character the code page cannot
// hold becomes "?".
#include <string>
#include <string_view>

namespace kestrane::platform {

// The Unicode code point of one Windows-1252 byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, so that
// every byte survives a round trip.
char32_t codePointOf(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int byteOf(char32_t codePoint);

std::string toUtf8(std::string_view bytes);
// Malformed UTF-8 (a stray or truncated sequence, an overlong form, a surrogate) gives one
// "?" per bad byte.
std::string fromUtf8(std::string_view utf8);

std::u16string toUtf16(std::string_view bytes);
// A surrogate pair (one character outside the BMP) gives one "?"; a lone surrogate, too.
std::string fromUtf16(std::u16string_view utf16);

}  // namespace kestrane::platform
