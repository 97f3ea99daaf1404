#pragma once
// The client's names of keys, as macro bindings store them ("Alt-Ctrl-E", "Keypad 8", "UP",
// "F5"). Keys are numbered as the stored bindings were first named: by the virtual-key numbers
// of the other desktop, with a flag that tells the dedicated cursor and editing keys (extended)
// from the same keys on the keypad with Num Lock off. The window side turns its own key events
// into a KeyStroke; this table alone decides the names.
#include <string>

namespace kestrane::platform {

namespace vk {
inline constexpr int kBack = 8, kTab = 9, kClear = 12, kReturn = 13, kShift = 16, kControl = 17, kAlt = 18;
inline constexpr int kPause = 19, kCapsLock = 20, kEscape = 27, kSpace = 32;
inline constexpr int kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
inline constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
inline constexpr int kPrintScreen = 44, kInsert = 45, kDelete = 46;
inline constexpr int kLeftWindows = 91, kRightWindows = 92, kApplication = 93;
inline constexpr int kNumpad0 = 96;  // to kNumpad0 + 9: "Num 0" to "Num 9" (never from wx: see WxKeys)
inline constexpr int kMultiply = 106, kAdd = 107, kSeparator = 108, kSubtract = 109, kDecimal = 110, kDivide = 111;
inline constexpr int kF1 = 112;  // to kF1 + 23: F1 to F24
inline constexpr int kNumLock = 144, kScrollLock = 145;
// The punctuation keys of a US layout: ; = , - . / ` [ \ ] '
inline constexpr int kSemicolon = 0xBA, kEquals = 0xBB, kComma = 0xBC, kMinus = 0xBD, kPeriod = 0xBE;
inline constexpr int kSlash = 0xBF, kBackQuote = 0xC0, kOpenBracket = 0xDB, kBackslash = 0xDC;
inline constexpr int kCloseBracket = 0xDD, kQuote = 0xDE;
}  // namespace vk

// One key press: the key, whether it is the dedicated (extended) form, and the modifiers held.
struct KeyStroke {
  int key = 0;
  bool extended = false;
  bool alt = false;
  bool control = false;
  bool shift = false;
};

// Shift, Ctrl or Alt alone: these never name a key of their own.
bool isModifierKey(int key);

// The name of the key itself ("Keypad 8", "UP", "A", "F5"); empty when the key has none.
std::string keyBaseName(int key, bool extended);

// "Alt-", then "Ctrl-", then "Shift-" for the modifiers held, then the base name; empty when the
// key has no base name (such a key is never a macro key).
std::string keyName(const KeyStroke& stroke);

}  // namespace kestrane::platform
