#include "kestrane/automation/variables/ScriptValues.h"

namespace kestrane {

ScriptValues& scriptValues() {
  static ScriptValues values;
  return values;
}

}  // namespace kestrane
