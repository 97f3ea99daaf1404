/*
 * Holds one process-wide LinkActions, made on first use, and lets an installation swap in another
 * for its lifetime.
 */
#include "kestrane/link/text/LinkActions.h"

namespace kestrane {
namespace {

std::shared_ptr<LinkActions>& slot() {
  static std::shared_ptr<LinkActions> actions;
  return actions;
}

}  // namespace

LinkActions& linkActions() {
  auto& actions = slot();
  if (!actions) actions = std::make_shared<LinkActions>();
  return *actions;
}

// The replaced actions return when this object ends, so nested installations must end in reverse
// order.
LinkActionsInstallation::LinkActionsInstallation(std::shared_ptr<LinkActions> actions) : replaced_(std::move(slot())) {
  slot() = std::move(actions);
}

LinkActionsInstallation::~LinkActionsInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
