#pragma once
// %name% tokens in the commands and values of a dialog's controls: a token naming a control
// stands for its value, a token naming a radio group for the command of the group's checked
// radio. A value may hold tokens of its own, which are expanded in turn (but an edit box's value,
// which the user typed, never is).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

struct DynamicControl;

using ControlList = std::vector<std::unique_ptr<DynamicControl>>;

// What expansion gives for a text it cannot expand: no closing "%", an unknown name, or values
// that keep expanding past the bounds below.
inline constexpr std::string_view kTokenError = "ERROR!";
// Bounds on expansion, so that a value holding its own token cannot grow without end.
inline constexpr int kMaxTokenReplacements = 256;
inline constexpr std::size_t kMaxExpandedLength = 16384;

// The first control of that id in list order, or null.
DynamicControl* findControlIn(const ControlList& controls, std::string_view id);

std::string replaceControlTokens(std::string_view text, const ControlList& controls);

}  // namespace kestrane
