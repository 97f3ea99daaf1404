/*
 * Turns a key number and its extended flag into a name, with the held modifiers in front.
 * keyBaseName tries its sources in order: the table that can depend on the flag, letters and
 * digits, the keypad digit and function key ranges, then the table of remaining keys. Nothing is
 * stored between calls, and an empty string means the key has no name.
 */
#include "kestrane/platform/KeyNames.h"

namespace kestrane::platform {
namespace {

// The keys whose name depends on the extended flag, and the few that are named alike either way.
const char* fixedName(int key, bool extended) {
  switch (key) {
    case vk::kBack:
      return "Back Space";
    case vk::kTab:
      return "Tab";
    // The keypad's 5 with Num Lock off; the flag makes no difference here.
    case vk::kClear:
      return "Keypad 5";
    case vk::kReturn:
      return extended ? "Keypad Enter" : "Enter";
    case vk::kEscape:
      return "Esc";
    case vk::kSpace:
      return "Space";
    case vk::kPageUp:
      return extended ? "Page Up" : "Keypad 9";
    case vk::kPageDown:
      return extended ? "Page Down" : "Keypad 3";
    case vk::kEnd:
      return extended ? "End" : "Keypad 1";
    case vk::kHome:
      return extended ? "Home" : "Keypad 7";
    case vk::kLeft:
      return extended ? "LEFT" : "Keypad 4";
    case vk::kUp:
      return extended ? "UP" : "Keypad 8";
    case vk::kRight:
      return extended ? "RIGHT" : "Keypad 6";
    case vk::kDown:
      return extended ? "DOWN" : "Keypad 2";
    case vk::kInsert:
      return extended ? "Insert" : "Keypad 0";
    case vk::kDelete:
      return extended ? "Delete" : "Keypad .";
    case vk::kMultiply:
      return "Keypad *";
    case vk::kAdd:
      return "Keypad +";
    case vk::kSubtract:
      return "Keypad -";
    case vk::kDivide:
      return "Keypad /";
    default:
      // Null sends keyBaseName on to its next source.
      return nullptr;
  }
}

// The names of the other keys, as the system names them on a US layout.
const char* otherName(int key) {
  switch (key) {
    case vk::kPause:
      return "Pause";
    case vk::kCapsLock:
      return "Caps Lock";
    case vk::kPrintScreen:
      return "Prnt Scrn";
    case vk::kLeftWindows:
      return "Left Windows";
    case vk::kRightWindows:
      return "Right Windows";
    case vk::kApplication:
      return "Application";
    case vk::kSeparator:
      return "Num Enter";
    case vk::kDecimal:
      return "Num Del";
    case vk::kNumLock:
      return "Num Lock";
    case vk::kScrollLock:
      return "Scroll Lock";
    case vk::kSemicolon:
      return ";";
    case vk::kEquals:
      return "=";
    case vk::kComma:
      return ",";
    case vk::kMinus:
      return "-";
    case vk::kPeriod:
      return ".";
    case vk::kSlash:
      return "/";
    case vk::kBackQuote:
      return "`";
    case vk::kOpenBracket:
      return "[";
    case vk::kBackslash:
      return "\\";
    case vk::kCloseBracket:
      return "]";
    case vk::kQuote:
      return "'";
    default:
      return nullptr;
  }
}

}  // namespace

bool isModifierKey(int key) { return key == vk::kShift || key == vk::kControl || key == vk::kAlt; }

std::string keyBaseName(int key, bool extended) {
  if (isModifierKey(key)) return {};
  if (const char* name = fixedName(key, extended)) return name;
  // These key numbers equal the ASCII codes of capitals and digits, so 69 gives "E". A lower-case
  // 'a' must not be passed: it is 97 and would come out as "Num 1".
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  if (key >= vk::kNumpad0 && key <= vk::kNumpad0 + 9) return "Num " + std::to_string(key - vk::kNumpad0);
  // For example, 116 gives 116 - 112 + 1, so "F5"; the last number accepted is 135, "F24".
  if (key >= vk::kF1 && key < vk::kF1 + 24) return "F" + std::to_string(key - vk::kF1 + 1);
  if (const char* name = otherName(key)) return name;
  return {};
}

std::string keyName(const KeyStroke& stroke) {
  std::string base = keyBaseName(stroke.key, stroke.extended);
  // Without this return, a nameless key pressed with Alt held would be called "Alt-".
  if (base.empty()) return {};
  std::string name;
  // The order is fixed, so one combination has one spelling: 69 with Control and Alt is
  // "Alt-Ctrl-E".
  if (stroke.alt) name += "Alt-";
  if (stroke.control) name += "Ctrl-";
  if (stroke.shift) name += "Shift-";
  return name + base;
}

}  // namespace kestrane::platform
