/*
 * Keeps one process-wide map from tag to handler, filled and emptied by the handlers' own
 * constructors and destructors. It does not own the handlers. Code that keeps a found pointer can
 * compare generation() before using it again.
 */
#include "kestrane/core/servertags/ServerCommandRegistry.h"

#include <unordered_map>

#include "kestrane/core/messages/MessageBoxes.h"

namespace kestrane {
namespace {

using HandlerTable = std::unordered_map<std::string, ServerCommandHandler*>;
HandlerTable* theTable = nullptr;
// Stays outside the table, so the count carries on when the table is freed and made again.
std::uint64_t theGeneration = 0;

}  // namespace

void ServerCommandRegistry::add(const std::string& tag, ServerCommandHandler* handler) {
  ++theGeneration;
  if (theTable == nullptr) theTable = new HandlerTable();
  auto [it, inserted] = theTable->try_emplace(tag, handler);
  if (!inserted) {
    showPopupMessage("duplicate server command handler for " + tag, "Error");
    it->second = handler;
  }
}

void ServerCommandRegistry::remove(const std::string& tag, ServerCommandHandler* handler) {
  // Counts even when nothing is erased below; a needless new lookup costs little.
  ++theGeneration;
  if (theTable == nullptr) return;
  // A handler replaced by a newer one must not take the newer one's registration with it.
  auto it = theTable->find(tag);
  if (it != theTable->end() && it->second == handler) theTable->erase(it);
  // The last handler to leave frees the table; a later add makes a new one.
  if (theTable->empty()) {
    delete theTable;
    theTable = nullptr;
  }
}

ServerCommandHandler* ServerCommandRegistry::find(const std::string& tag) {
  if (theTable == nullptr) return nullptr;
  auto it = theTable->find(tag);
  return it == theTable->end() ? nullptr : it->second;
}

std::uint64_t ServerCommandRegistry::generation() { return theGeneration; }

}  // namespace kestrane
