#include "kestrane/core/LinkHooks.h"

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

std::shared_ptr<LinkHooks> installLinkHooks(std::shared_ptr<LinkHooks> hooks) {
  auto old = std::move(slot());
  slot() = std::move(hooks);
  return old;
}

}  // namespace kestrane
