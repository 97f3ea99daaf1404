#include "kestrane/platform/Seam.h"

namespace kestrane {
namespace {

std::vector<SeamList::Entry>& named() {
  // Never destroyed: seams are named by static initialisers, in no order among the files.
  static auto* entries = new std::vector<SeamList::Entry>();
  return *entries;
}

}  // namespace

const std::vector<SeamList::Entry>& SeamList::all() { return named(); }

void SeamList::add(const Entry& entry) { named().push_back(entry); }

}  // namespace kestrane
