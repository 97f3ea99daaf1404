#pragma once
// wx's key events in the client's terms: the key of a key-down event as a KeyStroke (key names,
// KeyNames.h), and the character of a char event as one Windows-1252 byte.
#include <optional>

#include "kestrane/platform/KeyNames.h"

class wxKeyEvent;

namespace kestrane::platform {

// The key and the modifiers of a key-down event; key 0 for a key the client does not know.
KeyStroke keyStrokeOf(const wxKeyEvent& event);
// The same for a wx key code alone (no modifiers).
KeyStroke keyStrokeOfCode(int wxKeyCode);

// The byte a char event types: control characters as their codes (Enter 13, Ctrl-B 2), a
// character the code page cannot hold as "?"; none for an event that types nothing (a key
// without a character, or Alt held without Ctrl).
std::optional<unsigned char> typedByte(const wxKeyEvent& event);

// The byte that the char event following a key-down (or key hook) event would type, worked out
// from the key's X keysym, for a key that arrives before any window has the keyboard: the same
// rules as typedByte for the keys a keyboard types directly; none for keys typed through an
// input method or dead keys.
std::optional<unsigned char> typedByteOfKeyDown(const wxKeyEvent& event);

}  // namespace kestrane::platform
