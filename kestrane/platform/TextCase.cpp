#include "kestrane/platform/TextCase.h"

#include <array>

namespace kestrane::platform {
namespace {

struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
};

constexpr CaseTables makeTables() {
  CaseTables t;
  for (int i = 0; i < 256; ++i) {
    t.upper[i] = static_cast<unsigned char>(i);
    t.lower[i] = static_cast<unsigned char>(i);
  }
  auto pair = [&t](int up, int low) {
    t.upper[low] = static_cast<unsigned char>(up);
    t.lower[up] = static_cast<unsigned char>(low);
  };
  for (int c = 'a'; c <= 'z'; ++c) pair(c - 0x20, c);
  // The Latin-1 letters, but for the division sign; sharp s and y diaeresis have no
  // upper-case form in that range.
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) pair(c - 0x20, c);
  }
  pair(0x8A, 0x9A);  // S caron
  pair(0x8C, 0x9C);  // ligature OE
  pair(0x8E, 0x9E);  // Z caron
  pair(0x9F, 0xFF);  // Y diaeresis
  return t;
}

constexpr CaseTables kTables = makeTables();

}  // namespace

bool isLetterByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
  // f with hook, S/s caron, OE/oe, Z/z caron, Y diaeresis, the ordinals, micro sign, and the
  // Latin-1 letters but for the multiplication and division signs.
  switch (b) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
      return true;
    default:
      return b >= 0xC0 && b != 0xD7 && b != 0xF7;
  }
}

char toUpperByte(char c) { return static_cast<char>(kTables.upper[static_cast<unsigned char>(c)]); }
char toLowerByte(char c) { return static_cast<char>(kTables.lower[static_cast<unsigned char>(c)]); }

std::string toUpperBytes(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = toUpperByte(c);
  return out;
}

std::string toLowerBytes(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = toLowerByte(c);
  return out;
}

int compareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    int x = kTables.upper[static_cast<unsigned char>(a[i])];
    int y = kTables.upper[static_cast<unsigned char>(b[i])];
    if (x != y) return x - y;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && compareNoCase(a, b) == 0; }

}  // namespace kestrane::platform
