#include "kestrane/platform/Seam.h"

namespace kestrane {

// Never destroyed: seams are named by static initialisers, in no order among the files.
std::vector<SeamList::Entry>& SeamList::entries() {
  static auto* named = new std::vector<Entry>();
  return *named;
}

const std::vector<SeamList::Entry>& SeamList::all() { return entries(); }

void SeamList::add(const Entry& entry) { entries().push_back(entry); }

}  // namespace kestrane
