#pragma once
#include <cstdint>
#include <string>

namespace kestrane {

class ServerCommandHandler;

// The server tag handlers, keyed by the tag exactly as registered. The table is made when the
// first handler registers and freed when the last one leaves, so that handlers destroyed at
// program end never outlive it.
class ServerCommandRegistry {
 public:
  // A second handler for a tag replaces the first after a pop-up.
  static void add(const std::string& tag, ServerCommandHandler* handler);
  // Removes the tag only while handler is the registered one.
  static void remove(const std::string& tag, ServerCommandHandler* handler);
  // Null when no handler has the tag.
  static ServerCommandHandler* find(const std::string& tag);
  // Changes whenever a handler is added or removed: what was found before may be gone.
  static std::uint64_t generation();
};

}  // namespace kestrane
