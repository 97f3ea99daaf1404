/*
 * Translates wx key events in two independent ways: into the key that was pressed, and into the
 * byte that it types. For the key, keyStrokeOf takes the result of keyStrokeOfCode, which tries
 * ranges of codes before the table, and adds the modifiers. For the byte, typedByte reads the
 * character wx supplies with a char event, while typedByteOfKeyDown has to derive it from the
 * key-down itself. Both byte functions refuse Alt without Ctrl first, and none of the functions
 * keeps state between events.
 */
#include "kestrane/platform/wx/WxKeys.h"

#include <gdk/gdk.h>
#include <wx/defs.h>
#include <wx/event.h>

#include "kestrane/platform/TextCodec.h"

namespace kestrane::platform {
namespace {

// One row of the table. The extended flag separates two physical keys that share a key value:
// WXK_HOME and WXK_NUMPAD_HOME both give kHome, the first with true and the second with false.
struct Mapping {
  int wxCode;
  int key;
  bool extended;
};

// The dedicated keys are the extended forms; the keypad's own the plain ones. The keypad is the
// keypad whatever the Num Lock state: GTK reports its digits and its point (Num Lock on) as keys
// of their own, which become the keys it reports with Num Lock off, so both states play the same
// macros.
constexpr Mapping kMappings[] = {
    {WXK_BACK, vk::kBack, false},
    {WXK_TAB, vk::kTab, false},
    {WXK_RETURN, vk::kReturn, false},
    {WXK_ESCAPE, vk::kEscape, false},
    {WXK_SPACE, vk::kSpace, false},
    {WXK_DELETE, vk::kDelete, true},
    {WXK_SHIFT, vk::kShift, false},
    {WXK_CONTROL, vk::kControl, false},
    {WXK_ALT, vk::kAlt, false},
    {WXK_PAUSE, vk::kPause, false},
    {WXK_CAPITAL, vk::kCapsLock, false},
    {WXK_PAGEUP, vk::kPageUp, true},
    {WXK_PAGEDOWN, vk::kPageDown, true},
    {WXK_END, vk::kEnd, true},
    {WXK_HOME, vk::kHome, true},
    {WXK_LEFT, vk::kLeft, true},
    {WXK_UP, vk::kUp, true},
    {WXK_RIGHT, vk::kRight, true},
    {WXK_DOWN, vk::kDown, true},
    {WXK_PRINT, vk::kPrintScreen, true},
    {WXK_SNAPSHOT, vk::kPrintScreen, true},
    {WXK_INSERT, vk::kInsert, true},
    {WXK_WINDOWS_LEFT, vk::kLeftWindows, true},
    {WXK_WINDOWS_RIGHT, vk::kRightWindows, true},
    {WXK_WINDOWS_MENU, vk::kApplication, true},
    {WXK_MENU, vk::kApplication, true},
    {WXK_MULTIPLY, vk::kMultiply, false},
    {WXK_ADD, vk::kAdd, false},
    {WXK_SUBTRACT, vk::kSubtract, false},
    {WXK_DECIMAL, vk::kDecimal, false},
    {WXK_DIVIDE, vk::kDivide, true},
    {WXK_NUMLOCK, vk::kNumLock, true},
    {WXK_SCROLL, vk::kScrollLock, false},
    {WXK_NUMPAD_SPACE, vk::kSpace, false},
    {WXK_NUMPAD_TAB, vk::kTab, false},
    {WXK_NUMPAD_ENTER, vk::kReturn, true},
    {WXK_NUMPAD_HOME, vk::kHome, false},
    {WXK_NUMPAD_LEFT, vk::kLeft, false},
    {WXK_NUMPAD_UP, vk::kUp, false},
    {WXK_NUMPAD_RIGHT, vk::kRight, false},
    {WXK_NUMPAD_DOWN, vk::kDown, false},
    {WXK_NUMPAD_PAGEUP, vk::kPageUp, false},
    {WXK_NUMPAD_PAGEDOWN, vk::kPageDown, false},
    {WXK_NUMPAD_END, vk::kEnd, false},
    {WXK_NUMPAD_BEGIN, vk::kClear, false},
    {WXK_NUMPAD_INSERT, vk::kInsert, false},
    {WXK_NUMPAD_DELETE, vk::kDelete, false},
    {WXK_NUMPAD_EQUAL, vk::kEquals, false},
    {WXK_NUMPAD_MULTIPLY, vk::kMultiply, false},
    {WXK_NUMPAD_ADD, vk::kAdd, false},
    {WXK_NUMPAD_SEPARATOR, vk::kSeparator, false},
    {WXK_NUMPAD_SUBTRACT, vk::kSubtract, false},
    {WXK_NUMPAD_DECIMAL, vk::kDelete, false},
    {WXK_NUMPAD_DIVIDE, vk::kDivide, true},
    {';', vk::kSemicolon, false},
    {'=', vk::kEquals, false},
    {',', vk::kComma, false},
    {'-', vk::kMinus, false},
    {'.', vk::kPeriod, false},
    {'/', vk::kSlash, false},
    {'`', vk::kBackQuote, false},
    {'[', vk::kOpenBracket, false},
    {'\\', vk::kBackslash, false},
    {']', vk::kCloseBracket, false},
    {'\'', vk::kQuote, false},
};

}  // namespace

// Letters, digits, keypad digits and function keys are computed from their ranges; what remains is
// looked up. A code found nowhere returns the stroke as it was constructed.
KeyStroke keyStrokeOfCode(int code) {
  KeyStroke stroke;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
    stroke.key = code;
  } else if (code >= 'a' && code <= 'z') {
    // Both cases of a letter give one key: 'b' is 98 - 97 + 65 = 66, the same as 'B'.
    stroke.key = code - 'a' + 'A';
  } else if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) {
    // 0 to 9 as the keypad's Insert, End, Down, Page Down, Left, 5, Right, Home, Up, Page Up.
    constexpr int kDigitKeys[] = {vk::kInsert, vk::kEnd,   vk::kDown, vk::kPageDown, vk::kLeft,
                                  vk::kClear,  vk::kRight, vk::kHome, vk::kUp,       vk::kPageUp};
    // The array's order must follow the digits: WXK_NUMPAD7 has index 7 and gives kHome. Extended
    // is left alone, to agree with the plain WXK_NUMPAD_HOME row.
    stroke.key = kDigitKeys[code - WXK_NUMPAD0];
  } else if (code >= WXK_F1 && code <= WXK_F24) {
    // Counts on both sets of function keys being consecutive: F5 gives kF1 + 4.
    stroke.key = vk::kF1 + (code - WXK_F1);
  } else {
    // The first matching row wins, so a second row for the same wx code would have no effect.
    for (const Mapping& m : kMappings) {
      if (m.wxCode == code) {
        stroke.key = m.key;
        stroke.extended = m.extended;
        break;
      }
    }
  }
  return stroke;
}

KeyStroke keyStrokeOf(const wxKeyEvent& event) {
  KeyStroke stroke = keyStrokeOfCode(event.GetKeyCode());
  stroke.alt = event.AltDown();
  stroke.control = event.RawControlDown();
  stroke.shift = event.ShiftDown();
  return stroke;
}

// The Enter key on the keypad is handled by its key code, after the character test, because it can
// arrive without a character.
std::optional<unsigned char> typedByte(const wxKeyEvent& event) {
  if (event.AltDown() && !event.RawControlDown()) return std::nullopt;
  const wxChar unicode = event.GetUnicodeKey();
  if (unicode != WXK_NONE) {
    const int byte = byteOf(static_cast<char32_t>(unicode));
    return static_cast<unsigned char>(byte < 0 ? '?' : byte);
  }
  // Keys outside the character range: only Enter on the keypad types something.
  if (event.GetKeyCode() == WXK_NUMPAD_ENTER) return static_cast<unsigned char>('\r');
  return std::nullopt;
}

std::optional<unsigned char> typedByteOfKeyDown(const wxKeyEvent& event) {
  if (event.AltDown() && !event.RawControlDown()) return std::nullopt;
  const int code = event.GetKeyCode();
  // Must come before the keysym lookup, which knows nothing of Ctrl and would give the plain
  // letter. Ctrl-B is 66 - 65 + 1 = 2.
  if (event.RawControlDown() && code >= 'A' && code <= 'Z') return static_cast<unsigned char>(code - 'A' + 1);
  switch (code) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      return static_cast<unsigned char>('\r');
    case WXK_BACK:
    case WXK_TAB:
    case WXK_ESCAPE:
      // These three wx codes equal their ASCII control codes (8, 9 and 27), so the cast is enough.
      return static_cast<unsigned char>(code);
    default:
      break;
  }
  // On GTK the raw code is the key's keysym.
  const char32_t character = gdk_keyval_to_unicode(event.GetRawKeyCode());
  // The lookup gives 0 for a keysym without a character, such as an arrow, so the lower bound
  // drops those along with control characters. Delete (0x7f) types nothing here either.
  if (character < 0x20 || character == 0x7f) return std::nullopt;
  const int byte = byteOf(character);
  return static_cast<unsigned char>(byte < 0 ? '?' : byte);
}

}  // namespace kestrane::platform
