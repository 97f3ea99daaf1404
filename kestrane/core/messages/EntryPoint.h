#pragma once
// The client's entry points (see platform/EntryPoint.h) report what escaped as a debug line, and
// where the player must know, as a box too.
#include <string>
#include <string_view>
#include <utility>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/platform/EntryPoint.h"

namespace kestrane {

template <typename Body>
void atEntryPoint(std::string_view where, Body&& body) noexcept {
  platform::atEntryPoint(where, std::forward<Body>(body), [](const std::string& line) { debugMessage(line, true); });
}

// The same with a box titled "Error" saying boxText.
void reportWithBox(const std::string& line, const std::string& boxText);
template <typename Body>
void atEntryPoint(std::string_view where, Body&& body, const std::string& boxText) noexcept {
  platform::atEntryPoint(where, std::forward<Body>(body),
                         [&boxText](const std::string& line) { reportWithBox(line, boxText); });
}

}  // namespace kestrane
