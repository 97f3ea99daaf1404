#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wirelace {

// Wide strings are UTF-16. Narrow text is converted in the process's current locale; a
// byte the locale cannot decode stands for itself (as Latin-1), and a character it cannot
// encode becomes '?', so a conversion never fails.
std::u16string narrowToWide(const char* text);
std::u16string narrowToWide(const std::string& text);
std::string wideToNarrow(const char16_t* text);
std::string wideToNarrow(const std::u16string& text);

// UTF-8, whatever the locale; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& text);

// Case-insensitive comparison: negative, 0 or positive.
int compareNoCase(const std::u16string& a, const std::u16string& b);

std::u16string intToWString(int32_t value);
std::u16string int64ToWString(int64_t value);
std::u16string uint64ToWString(uint64_t value);
// Lower-case hexadecimal without prefix; negative values as their 64-bit two's complement.
std::u16string int64ToHexWString(int64_t value);

// Leading blanks and an optional "0x" are skipped; parsing stops at the first character
// that is not a hexadecimal digit; values beyond 32 bits give 0xFFFFFFFF.
uint32_t hexToUInt32(const std::u16string& text);

// A NUL-terminated heap copy of the characters.
std::unique_ptr<char16_t[]> wideCharCopy(const std::u16string& text);

// The pieces between the delimiters, left to right; empty pieces are kept and the piece
// after the last delimiter is always added (an empty text gives one empty piece).
std::vector<std::u16string> splitString(const std::u16string& text, const std::u16string& delimiter);

} // namespace wirelace
