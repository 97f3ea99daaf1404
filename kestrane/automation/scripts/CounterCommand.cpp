// Counter: the one number all scripts share. It wraps as a 32-bit two's-complement integer;
// dividing the lowest value by -1 gives the lowest value again.
#include <array>
#include <cstdint>

#include "kestrane/automation/regex/Regex.h"
#include "kestrane/automation/scripts/ScriptCommand.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/variables/ScriptValues.h"

namespace kestrane {
namespace {

std::int32_t wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
std::uint32_t bits(std::int32_t value) { return static_cast<std::uint32_t>(value); }

class CounterCmd : public ScriptCommand {
 public:
  CounterCmd() : ScriptCommand("Counter") {}

  bool execute(ScriptInterpreter& script, std::string_view rest) override {
    // Tried in this order, each searched anywhere in the text: the first hit decides.
    static const std::array<Regex, 5> patterns = {
        Regex("set\\s+(\\S+)", "i"),      Regex("add\\s*(\\S*)", "i"),    Regex("subtract\\s*(\\S*)", "i"),
        Regex("multiply\\s*(\\S+)", "i"), Regex("divide\\s*(\\S+)", "i"),
    };
    std::int32_t& counter = scriptValues().counter;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      const RegexMatch hit = patterns[i].search(rest);
      if (!hit.matched()) continue;
      const std::string& operand = hit.group(1);
      const std::int32_t n = operand.empty() ? 1 : number(operand);
      switch (i) {
        case 0:
          counter = n;
          break;
        case 1:
          counter = wrap(bits(counter) + bits(n));
          break;
        case 2:
          counter = wrap(bits(counter) - bits(n));
          break;
        case 3:
          counter = wrap(bits(counter) * bits(n));
          break;
        default:
          if (n == 0) {
            script.error("counter divide by zero");
            return false;
          }
          counter = n == -1 ? wrap(0u - bits(counter)) : counter / n;
      }
      return true;
    }
    script.error("unrecognized counter argument");
    return false;
  }
};

CounterCmd counterCmd;

}  // namespace
}  // namespace kestrane
