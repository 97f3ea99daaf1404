#pragma once
// Upper- and lower-casing and case-insensitive comparison by the Windows-1252 table, never by
// the C locale: the same bytes must compare alike on every machine.
#include <string>
#include <string_view>

namespace kestrane::platform {

char toUpperByte(char c);
// A letter of the code page: A-Z, a-z and the accented and other letters of Windows-1252.
bool isLetterByte(char c);
char toLowerByte(char c);
std::string toUpperBytes(std::string_view text);
std::string toLowerBytes(std::string_view text);

// <0, 0 or >0 as the upper-cased texts compare byte by byte (unsigned).
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace kestrane::platform
