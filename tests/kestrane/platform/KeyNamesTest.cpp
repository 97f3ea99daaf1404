/*
 * Checks the names shown for keys in two steps: keyBaseName names a key from its code and extended
 * flag, and keyName puts the modifiers in front. A key without a base name has an empty full name
 * too, whatever modifiers are held.
 */
#include "kestrane/platform/KeyNames.h"

#include <gtest/gtest.h>

namespace kestrane::platform {
namespace {

TEST(KeyNamesTest, TheExtendedFlagTellsTheDedicatedKeysFromTheKeypad) {
  struct Case {
    int key;
    bool extended;
    const char* name;
  };
  // The flag does not mean the same for each key: an arrow with it is the dedicated key, but
  // Return with it is the one on the keypad. Function keys have consecutive codes, so kF1 + 11 is
  // F12.
  const Case cases[] = {
      {vk::kUp, true, "UP"},
      {vk::kUp, false, "Keypad 8"},
      {vk::kDown, true, "DOWN"},
      {vk::kDown, false, "Keypad 2"},
      {vk::kLeft, true, "LEFT"},
      {vk::kRight, false, "Keypad 6"},
      {vk::kPageUp, true, "Page Up"},
      {vk::kPageUp, false, "Keypad 9"},
      {vk::kPageDown, false, "Keypad 3"},
      {vk::kHome, true, "Home"},
      {vk::kEnd, false, "Keypad 1"},
      {vk::kInsert, false, "Keypad 0"},
      {vk::kDelete, true, "Delete"},
      {vk::kDelete, false, "Keypad ."},
      {vk::kReturn, false, "Enter"},
      {vk::kReturn, true, "Keypad Enter"},
      {vk::kClear, false, "Keypad 5"},
      {vk::kBack, true, "Back Space"},
      {vk::kTab, false, "Tab"},
      {vk::kSpace, false, "Space"},
      {vk::kEscape, false, "Esc"},
      {vk::kMultiply, false, "Keypad *"},
      {vk::kAdd, false, "Keypad +"},
      {vk::kSubtract, false, "Keypad -"},
      {vk::kDivide, true, "Keypad /"},
      {'A', false, "A"},
      {'7', false, "7"},
      {vk::kF1, false, "F1"},
      {vk::kF1 + 11, false, "F12"},
      {vk::kNumpad0 + 8, false, "Num 8"},
      {vk::kSemicolon, false, ";"},
      {vk::kQuote, false, "'"},
      {vk::kShift, false, ""},
      {vk::kControl, false, ""},
      {vk::kAlt, false, ""},
      {7, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(keyBaseName(c.key, c.extended), c.name) << c.key << " " << c.extended;
}

TEST(KeyNamesTest, ModifiersComeAltCtrlShiftAndAKeyWithoutANameHasNone) {
  // The fields are the key, the extended flag, then Alt, Ctrl and Shift.
  EXPECT_EQ(keyName({'E', false, true, true, false}), "Alt-Ctrl-E");
  EXPECT_EQ(keyName({vk::kEscape, false, false, false, true}), "Shift-Esc");
  EXPECT_EQ(keyName({vk::kReturn, true, false, true, false}), "Ctrl-Keypad Enter");
  EXPECT_EQ(keyName({vk::kPageUp, true, true, true, true}), "Alt-Ctrl-Shift-Page Up");
  // Shift pressed alone sets its own flag as well, and must not come out as a bare "Shift-".
  EXPECT_EQ(keyName({vk::kShift, false, false, false, true}), "");
  EXPECT_EQ(keyName({0, false, true, false, false}), "");
  EXPECT_TRUE(isModifierKey(vk::kAlt));
  EXPECT_FALSE(isModifierKey('A'));
}

}  // namespace
}  // namespace kestrane::platform
