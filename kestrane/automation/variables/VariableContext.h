#pragma once
// What variable substitution asks of the running script whose line it expands: its arguments.
#include <string>

namespace kestrane {

class VariableContext {
 public:
  virtual ~VariableContext() = default;
  // 0: the whole argument text (as "Shift" left it); 1 and up: that argument, or "" when the
  // script has fewer.
  virtual std::string argument(unsigned n) const = 0;
};

}  // namespace kestrane
