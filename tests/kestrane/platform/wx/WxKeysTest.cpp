#include "kestrane/platform/wx/WxKeys.h"

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/event.h>

namespace kestrane::platform {
namespace {

TEST(WxKeysTest, WxKeyCodesBecomeTheKeysTheClientNames) {
  struct Case {
    int wxCode;
    const char* name;
  };
  const Case cases[] = {
      {WXK_UP, "UP"},
      {WXK_NUMPAD_UP, "Keypad 8"},
      {WXK_NUMPAD_BEGIN, "Keypad 5"},
      {WXK_PAGEUP, "Page Up"},
      {WXK_NUMPAD_PAGEDOWN, "Keypad 3"},
      {WXK_NUMPAD_DELETE, "Keypad ."},
      {WXK_DELETE, "Delete"},
      {WXK_RETURN, "Enter"},
      {WXK_NUMPAD_ENTER, "Keypad Enter"},
      {WXK_NUMPAD_ADD, "Keypad +"},
      {WXK_NUMPAD_DIVIDE, "Keypad /"},
      {WXK_ESCAPE, "Esc"},
      {WXK_TAB, "Tab"},
      {WXK_F5, "F5"},
      {'a', "A"},
      {'C', "C"},
      {'7', "7"},
      {';', ";"},
      {WXK_SHIFT, ""},
      {WXK_CONTROL, ""},
  };
  for (const Case& c : cases) {
    const KeyStroke stroke = keyStrokeOfCode(c.wxCode);
    EXPECT_EQ(keyBaseName(stroke.key, stroke.extended), c.name) << c.wxCode;
  }
}

// GTK reports a keypad key by what it types with Num Lock on and by what it does with Num Lock off;
// either way it is the same key of the keypad, so the default macros play in both states.
TEST(WxKeysTest, KeypadKeysAreTheKeypadsWhateverTheNumLockState) {
  struct Case {
    int numLockOn;
    int numLockOff;
    const char* name;
  };
  const Case cases[] = {
      {WXK_NUMPAD0, WXK_NUMPAD_INSERT, "Keypad 0"},
      {WXK_NUMPAD1, WXK_NUMPAD_END, "Keypad 1"},
      {WXK_NUMPAD2, WXK_NUMPAD_DOWN, "Keypad 2"},
      {WXK_NUMPAD3, WXK_NUMPAD_PAGEDOWN, "Keypad 3"},
      {WXK_NUMPAD4, WXK_NUMPAD_LEFT, "Keypad 4"},
      {WXK_NUMPAD5, WXK_NUMPAD_BEGIN, "Keypad 5"},
      {WXK_NUMPAD6, WXK_NUMPAD_RIGHT, "Keypad 6"},
      {WXK_NUMPAD7, WXK_NUMPAD_HOME, "Keypad 7"},
      {WXK_NUMPAD8, WXK_NUMPAD_UP, "Keypad 8"},
      {WXK_NUMPAD9, WXK_NUMPAD_PAGEUP, "Keypad 9"},
      {WXK_NUMPAD_DECIMAL, WXK_NUMPAD_DELETE, "Keypad ."},
  };
  for (const Case& c : cases) {
    for (int code : {c.numLockOn, c.numLockOff}) {
      const KeyStroke stroke = keyStrokeOfCode(code);
      EXPECT_EQ(keyBaseName(stroke.key, stroke.extended), c.name) << code;
    }
  }
}

TEST(WxKeysTest, ACharEventTypesOneCodePageByteOrNothing) {
  wxKeyEvent e(wxEVT_CHAR);
  e.m_uniChar = 0xE9;  // e acute
  e.m_keyCode = 0xE9;
  EXPECT_EQ(typedByte(e), std::optional<unsigned char>(0xE9));
  e.m_uniChar = 0x20AC;  // the euro sign is byte 0x80
  EXPECT_EQ(typedByte(e), std::optional<unsigned char>(0x80));
  e.m_uniChar = 0x4E2D;  // not in the code page
  EXPECT_EQ(typedByte(e), std::optional<unsigned char>('?'));
  e.m_uniChar = 'x';
  e.m_altDown = true;  // Alt alone types nothing
  EXPECT_EQ(typedByte(e), std::nullopt);
  e.m_controlDown = true;  // AltGr, as Ctrl with Alt, does
  EXPECT_EQ(typedByte(e), std::optional<unsigned char>('x'));
}

TEST(WxKeysTest, AKeyDownTypesWhatItsCharEventWouldFromTheKeysym) {
  struct Case {
    int keyCode;
    unsigned keysym;
    bool control;
    std::optional<unsigned char> typed;
  };
  const Case cases[] = {
      {'A', 0x61, false, 'a'},                   // a key-down names letters in capitals
      {'A', 0x41, false, 'A'},                   // with Shift
      {'1', 0x21, false, '!'},                   // Shift-1 on a US keyboard
      {'E', 0xe9, false, 0xE9},                  // e acute
      {'E', 0x20ac, false, 0x80},                // the euro sign's own keysym
      {'B', 0x62, true, 2},                      // Ctrl-B
      {WXK_RETURN, 0xff0d, false, '\r'},         // Enter
      {WXK_BACK, 0xff08, false, 8},              // Backspace
      {WXK_F5, 0xffc2, false, std::nullopt},     // a key without a character
      {WXK_SHIFT, 0xffe1, false, std::nullopt},  // a modifier alone
  };
  for (const Case& c : cases) {
    wxKeyEvent e(wxEVT_CHAR_HOOK);
    e.m_keyCode = c.keyCode;
    e.m_rawCode = c.keysym;
    e.m_controlDown = c.control;
    EXPECT_EQ(typedByteOfKeyDown(e), c.typed) << std::hex << c.keysym;
  }
}

}  // namespace
}  // namespace kestrane::platform
