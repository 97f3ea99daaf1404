#pragma once
// Number and string helpers shared by the whole client. Texts are Windows-1252 bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

// Digits in radix 2 to 36 (lower-case letters); "-" only in radix 10, other radixes print a
// negative value as its unsigned 32-bit form. An unusable radix gives "".
std::string intToString(std::int32_t value, int radix = 10);
std::string longToString(std::int32_t value, int radix = 10);
std::string ulongToString(std::uint32_t value, int radix = 10);

// atoi: leading blanks, a sign, the leading digits; 0 when none; saturates at the 32-bit range.
std::int32_t stringToInt(std::string_view text);
std::int32_t stringValueToInt(std::string_view text);
std::int32_t stringToLong(std::string_view text);
// The value of a hexadecimal digit, -1 for any other character.
int hexDigitValue(char c);

// By the Windows-1252 table.
std::string toUpperCase(std::string_view text);
std::string toLowerCase(std::string_view text);

// Every occurrence of from replaced by to; what was inserted is not searched again.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// The skin's key of a preset style: "preset" + name.
std::string presetName(std::string_view name);

// "1.0.1.28" gives 0x000100000001001C: each dotted part shifted in 16 bits at a time.
std::uint64_t parseVersionNumber(std::string_view text);

// The operating-system name of the identification line.
std::string getOsVersionName();

}  // namespace kestrane
