/*
 * Holds the current link hooks in one static slot, which an installation fills for its lifetime;
 * an empty slot gets default hooks on first use.
 */
#include "kestrane/core/linkseam/LinkHooks.h"

namespace kestrane {
namespace {

std::shared_ptr<LinkHooks>& slot() {
  static std::shared_ptr<LinkHooks> hooks;
  return hooks;
}

}  // namespace

LinkHooks& linkHooks() {
  auto& hooks = slot();
  if (!hooks) hooks = std::make_shared<LinkHooks>();
  return *hooks;
}

// Each installation restores what it found, so nested ones must end in reverse order.
LinkHooksInstallation::LinkHooksInstallation(std::shared_ptr<LinkHooks> hooks) : replaced_(std::move(slot())) {
  slot() = std::move(hooks);
}

LinkHooksInstallation::~LinkHooksInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
