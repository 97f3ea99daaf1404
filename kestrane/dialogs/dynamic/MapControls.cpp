/*
 * Keeps one maker in a function-local slot, filled with a plain MapControls on demand; an
 * installation swaps in its own and puts the replaced one back when destroyed, so nested
 * installations must end in reverse order.
 */
#include "kestrane/dialogs/dynamic/MapControls.h"

namespace kestrane {
namespace {

std::shared_ptr<MapControls>& slot() {
  static std::shared_ptr<MapControls> maker;
  return maker;
}

}  // namespace

MapControls& mapControls() {
  auto& maker = slot();
  if (!maker) maker = std::make_shared<MapControls>();
  return *maker;
}

MapControlsInstallation::MapControlsInstallation(std::shared_ptr<MapControls> maker) : replaced_(std::move(slot())) {
  slot() = std::move(maker);
}

MapControlsInstallation::~MapControlsInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
