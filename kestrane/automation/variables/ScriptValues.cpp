/*
 * Gives callers a plain function for reaching the shared script values.
 */
#include "kestrane/automation/variables/ScriptValues.h"

namespace kestrane {

ScriptValues& scriptValues() { return ScriptValues::instance(); }

}  // namespace kestrane
