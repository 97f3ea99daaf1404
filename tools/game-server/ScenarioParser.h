#pragma once
// Reads the scenario format (SCENARIO-FORMAT.md).
#include <string>
#include <string_view>
#include <variant>

#include "tools/game-server/Scenario.h"

namespace gameserver {

// Why a scenario could not be read: message is "name:line: what is wrong" (without the line
// when the file could not be read at all).
struct ParseError {
  std::string message;
  int line = 0;
};

// name goes into the messages and the scenario.
std::variant<Scenario, ParseError> parseScenario(std::string_view text, const std::string& name);
// Reads the file at path; messages name it as given.
std::variant<Scenario, ParseError> loadScenario(const std::string& path);

// How long an expectation waits unless a "timeout" line says otherwise.
constexpr int kDefaultTimeoutMillis = 10000;

}  // namespace gameserver
