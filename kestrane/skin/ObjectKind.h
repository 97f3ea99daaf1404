#pragma once

#include <optional>
#include <string_view>

namespace kestrane::skin {

enum class ObjectKind { Root, Form, Container, Static, Button, Radio, Check, ScrollBar, FreeForm };

// The element name of a kind in a skin file ("form", "static", ...); "skin" for the root.
std::string_view kindName(ObjectKind kind);
std::optional<ObjectKind> kindFromName(std::string_view name);

// Which groups of operations a kind answers (the client reports the others as missing).
bool hasStaticText(ObjectKind kind);  // text, background colour, justification: static
bool hasButtonText(ObjectKind kind);  // text, font, text colour: button
bool isCheckable(ObjectKind kind);    // checked state: radio, check
bool isEnableable(ObjectKind kind);   // enabled state: button, radio, check
bool isFreeForm(ObjectKind kind);     // pop-up menus and moves: form, freeform
// Takes hover and pressed looks and the mouse press for its descendants.
bool isInteractive(ObjectKind kind);  // button, radio, check, scrollbar

}  // namespace kestrane::skin
