/*
 * One shared slot holds the current view hooks; installations swap it and put the earlier ones
 * back.
 */
#include "kestrane/link/server/ClientViewHooks.h"

namespace kestrane {
namespace {

std::shared_ptr<ClientViewHooks>& slot() {
  static std::shared_ptr<ClientViewHooks> hooks;
  return hooks;
}

}  // namespace

ClientViewHooks& clientViewHooks() {
  auto& hooks = slot();
  // The do-nothing default is made only when asked for, so callers always get an object.
  if (!hooks) hooks = std::make_shared<ClientViewHooks>();
  return *hooks;
}

ClientViewHooksInstallation::ClientViewHooksInstallation(std::shared_ptr<ClientViewHooks> hooks)
    : replaced_(std::move(slot())) {
  slot() = std::move(hooks);
}

ClientViewHooksInstallation::~ClientViewHooksInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
