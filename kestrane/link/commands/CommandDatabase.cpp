/*
 * Owns the command entries in a hash map keyed by "coord". apply() moves elements out of a parsed
 * list into the map, and the lookups hand out plain pointers that last until the entry is replaced
 * or the database is cleared.
 */
#include "kestrane/link/commands/CommandDatabase.h"

#include <algorithm>
#include <string>
#include <utility>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

std::string cutTo(const std::string& text, std::size_t length) { return text.substr(0, length); }

}  // namespace

CommandDatabase::CommandDatabase() = default;

CommandDatabase::~CommandDatabase() = default;

void CommandDatabase::apply(TeskDomNode* list) {
  log("applying " + cutTo(list->getMarkup(), 100));
  int inserted = 0;
  for (TeskDomNode* child = list->firstChild(); child != nullptr;) {
    // Read before the child is detached, since detaching takes it out of the sibling chain.
    TeskDomNode* next = child->nextSibling();
    // Only elements are entries: text between them (white space, stray text) would be written to
    // the cache as a line of its own and break the entry count of the next load.
    if (child->isElement()) {
      std::string key = child->getAttribute("coord");
      auto& entry = entries_[key];
      // The lookup above creates an empty slot for a new key, so a null entry means an insertion;
      // replacements are not counted.
      if (!entry) ++inserted;
      entry = TeskDomNode::detach(child);
    }
    child = next;
  }
  debugMessage(std::to_string(inserted) + " inserted", true);
}

void CommandDatabase::clear() {
  log("Dumping old command list");
  debugMessage(std::to_string(entries_.size()) + " commands deleted", true);
  entries_.clear();
  timestamp_ = "1";
}

const TeskDomNode* CommandDatabase::find(const std::string& coord) const {
  auto it = entries_.find(coord);
  return it == entries_.end() ? nullptr : it->second.get();
}

const TeskDomNode* CommandDatabase::findFor(const TeskDomNode& element) const {
  return find(element.getAttribute("coord"));
}

std::vector<const TeskDomNode*> CommandDatabase::entriesByCoord() const {
  std::vector<std::pair<std::string, const TeskDomNode*>> keyed;
  keyed.reserve(entries_.size());
  for (const auto& [coord, entry] : entries_) keyed.emplace_back(coord, entry.get());
  // The hash map has no useful order. Keys compare as text, so "10" comes before "9".
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const TeskDomNode*> out;
  out.reserve(keyed.size());
  for (const auto& [coord, entry] : keyed) out.push_back(entry);
  return out;
}

}  // namespace kestrane
