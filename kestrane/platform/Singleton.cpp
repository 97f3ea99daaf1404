#include "kestrane/platform/Singleton.h"

#include <algorithm>
#include <vector>

namespace kestrane {
namespace {

std::vector<SingletonList::Destroy>& listed() {
  // Never destroyed, so that an instance going late still finds the list.
  static auto* destroyers = new std::vector<SingletonList::Destroy>();
  return *destroyers;
}

}  // namespace

void SingletonList::add(Destroy destroy) {
  auto& all = listed();
  if (std::find(all.begin(), all.end(), destroy) == all.end()) all.push_back(destroy);
}

void SingletonList::remove(Destroy destroy) {
  auto& all = listed();
  all.erase(std::remove(all.begin(), all.end(), destroy), all.end());
}

void SingletonList::destroyAll() {
  // Each destroyer takes itself off the list; the latest made goes first.
  while (!listed().empty()) {
    const Destroy last = listed().back();
    last();
    remove(last);  // in case it was not listed by its own destroyer
  }
}

std::size_t SingletonList::size() { return listed().size(); }

}  // namespace kestrane
