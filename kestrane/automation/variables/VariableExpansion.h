#pragma once
// Variable substitution of typed lines, "move" arguments and script lines: "%name%", or "%name"
// ended by a blank or the end of the text, is replaced by the value of the user variable of
// that name (the "vars" section of the settings: children with "name" and "value"), itself
// expanded in turn. Inside a running script (a context given) the one-character names s (the
// saved text), c (the counter), 0 (the argument text) and 1 to 9 (the arguments) stand for
// script data. "%%" is one "%"; what cannot be resolved stays as written. Never fails.
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

class VariableContext;

// Deeper nesting of values than this stops with the pop-up "[too many levels of variable
// recursion]" and leaves that text unexpanded; the levels above it keep the rest of their texts
// as written, so the whole expansion stops there.
constexpr int kMaxVariableNesting = 5;

std::string expandVariablesChecked(std::string_view text, const VariableContext* script);

// The replacement of one name (never empty); none when it names nothing.
std::optional<std::string> expandVariables(std::string_view name, const VariableContext* script);

}  // namespace kestrane
