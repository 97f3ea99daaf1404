#pragma once
// The values every script shares and variable substitution reads: the counter of the script
// command "Counter" (0 at program start and at every script start) and the text last stored by
// the command "Save" (kept across scripts). Made on first use.
#include <cstdint>
#include <string>

#include "kestrane/platform/Singleton.h"

namespace kestrane {

class ScriptValues : public Singleton<ScriptValues> {
 public:
  static ScriptValues& instance() { return obtain(); }

  std::int32_t counter = 0;
  std::string savedText;

 private:
  friend class Singleton<ScriptValues>;
  ScriptValues() = default;
};

// The values' instance.
ScriptValues& scriptValues();

// The text last stored by "Save"; empty before any.
inline const std::string& getSavedScriptText() { return scriptValues().savedText; }

}  // namespace kestrane
