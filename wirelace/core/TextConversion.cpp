/*
 * Converts between UTF-16 and narrow text, formats and parses numbers, and compares, copies and
 * splits wide strings. narrowToWide() and wideToNarrow() use the C library's multibyte functions
 * and so depend on the current locale, while utf16ToUtf8() encodes by itself and does not. Bad
 * input is not reported: it turns into substitute characters, or into a number that is cut short
 * or capped. Characters above 0xFFFF rely on a 32-bit wchar_t, as on Linux.
 */
#include "wirelace/core/TextConversion.h"

#include <cwchar>
#include <cwctype>

namespace wirelace {

namespace {

void appendCodePoint(std::u16string& out, char32_t codePoint)
{
    // Surrogate values and values past 0x10FFFF are not characters; emitting them would make the
    // UTF-16 invalid, so U+FFFD stands in.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = 0xFFFD;
    }
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
    } else {
        // Splits the 20 remaining bits into two halves of 10. 0x1F600 becomes 0xF600, whose upper
        // bits 0x3D give 0xD83D and lower bits 0x200 give 0xDE00.
        codePoint -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
}

// Widens char by char, which is right only for ASCII such as the output of std::to_string.
std::u16string digitsToWide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

std::u16string narrowToWide(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    std::mbstate_t state {};
    size_t pos = 0;
    while (pos < text.size()) {
        wchar_t wide = 0;
        size_t used = std::mbrtowc(&wide, text.data() + pos, text.size() - pos, &state);
        if (used == static_cast<size_t>(-1) || used == static_cast<size_t>(-2)) {
            // Undecodable or cut short: keep the byte as its own code point.
            appendCodePoint(out, static_cast<unsigned char>(text[pos]));
            // After a failure the state is unspecified or holds half a character, which would
            // spoil the next byte. Going on by one byte lets decoding pick up again at the next
            // valid character.
            state = std::mbstate_t {};
            ++pos;
            continue;
        }
        if (used == 0) { // an embedded NUL
            // mbrtowc returns 0 for a NUL, and without this the loop would never advance. The NUL
            // itself is kept in the result.
            used = 1;
        }
        appendCodePoint(out, static_cast<char32_t>(wide));
        pos += used;
    }
    return out;
}

std::u16string narrowToWide(const char* text)
{
    // A std::string must not be built from a null pointer, so null becomes empty text here.
    return text == nullptr ? std::u16string() : narrowToWide(std::string(text));
}

std::string wideToNarrow(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    std::mbstate_t state {};
    char buffer[MB_LEN_MAX];
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        // Only a high surrogate directly followed by a low one is joined; the length test keeps a
        // high surrogate at the very end from reading past the text.
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        size_t written = std::wcrtomb(buffer, static_cast<wchar_t>(codePoint), &state);
        // The locale cannot express this character. A joined pair yields one '?', not two, and the
        // state is reset because the failure leaves it unspecified.
        if (written == static_cast<size_t>(-1)) {
            out.push_back('?');
            state = std::mbstate_t {};
        } else {
            out.append(buffer, written);
        }
    }
    return out;
}

std::string wideToNarrow(const char16_t* text)
{
    return text == nullptr ? std::string() : wideToNarrow(std::u16string(text));
}

std::string utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Whole pairs are taken first, so the branch below sees only unpaired surrogates, which
        // UTF-8 may not contain.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // The lead byte carries the top bits and each following byte six more: 0xE9 gives 0xC3
            // 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // 0x1F600 gives 0xF0 0x9F 0x98 0x80.
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Compares code unit by code unit after lower-casing in the current locale. The sign gives the
// order; if one text is a prefix of the other, the shorter comes first, so "ab" against "ABC"
// gives -1.
int compareNoCase(const std::u16string& a, const std::u16string& b)
{
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        auto left = static_cast<int>(std::towlower(static_cast<wint_t>(a[i])));
        auto right = static_cast<int>(std::towlower(static_cast<wint_t>(b[i])));
        if (left != right) {
            return left - right;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

std::u16string intToWString(int32_t value)
{
    return digitsToWide(std::to_string(value));
}

std::u16string int64ToWString(int64_t value)
{
    return digitsToWide(std::to_string(value));
}

std::u16string uint64ToWString(uint64_t value)
{
    return digitsToWide(std::to_string(value));
}

std::u16string int64ToHexWString(int64_t value)
{
    static const char16_t digits[] = u"0123456789abcdef";
    // Unsigned, so the shift brings in zeros and the loop ends; -1 comes out as sixteen f's.
    // Testing at the end of the loop makes 0 give "0" rather than empty text.
    auto bits = static_cast<uint64_t>(value);
    std::u16string out;
    do {
        out.insert(out.begin(), digits[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    return out;
}

// Skips leading blanks and an optional 0x, then reads up to the first character that is not a hex
// digit: " 0x1Fg" gives 31. Text without digits gives 0, and too large a number gives 0xFFFFFFFF.
uint32_t hexToUInt32(const std::u16string& text)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t')) {
        ++pos;
    }
    if (pos + 1 < text.size() && text[pos] == u'0' && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        pos += 2;
    }
    uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        char16_t c = text[pos];
        unsigned digit;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            break;
        }
        value = value * 16 + digit;
        // Checked after every digit, so value is at most 32 bits wide before the next
        // multiplication and the 64-bit arithmetic cannot overflow.
        if (value > 0xFFFFFFFFu) {
            return 0xFFFFFFFFu;
        }
    }
    return static_cast<uint32_t>(value);
}

std::unique_ptr<char16_t[]> wideCharCopy(const std::u16string& text)
{
    // One more unit for the terminator. NULs inside the text are copied too, so a reader that
    // stops at the first one sees less.
    auto copy = std::make_unique<char16_t[]>(text.size() + 1);
    text.copy(copy.get(), text.size());
    copy[text.size()] = u'\0';
    return copy;
}

std::vector<std::u16string> splitString(const std::u16string& text, const std::u16string& delimiter)
{
    std::vector<std::u16string> pieces;
    // An empty delimiter would be found at the same place again and again, and the loop below
    // would never end.
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t found = text.find(delimiter); found != std::u16string::npos; found = text.find(delimiter, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    // The rest is added even when empty, so n delimiters give n + 1 pieces: "a::b" split at ":"
    // gives "a", "" and "b", and empty text gives one empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace wirelace
