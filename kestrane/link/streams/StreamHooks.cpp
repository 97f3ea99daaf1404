/*
 * Keeps one shared StreamHooks in a slot: streamHooks() fills an empty slot with a default object,
 * while an installation puts in its own and restores the earlier one when destroyed.
 */
#include "kestrane/link/streams/StreamHooks.h"

namespace kestrane {
namespace {

std::shared_ptr<StreamHooks>& slot() {
  static std::shared_ptr<StreamHooks> hooks;
  return hooks;
}

}  // namespace

StreamHooks& streamHooks() {
  auto& hooks = slot();
  if (!hooks) hooks = std::make_shared<StreamHooks>();
  return *hooks;
}

StreamHooksInstallation::StreamHooksInstallation(std::shared_ptr<StreamHooks> hooks) : replaced_(std::move(slot())) {
  slot() = std::move(hooks);
}

StreamHooksInstallation::~StreamHooksInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
