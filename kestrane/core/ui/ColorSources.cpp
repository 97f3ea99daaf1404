#include "kestrane/core/ui/ColorSources.h"

namespace kestrane {
namespace {

std::shared_ptr<SettingsLookup>& settingsSlot() {
  static std::shared_ptr<SettingsLookup> slot;
  return slot;
}

std::shared_ptr<SkinColorSource>& skinSlot() {
  static std::shared_ptr<SkinColorSource> slot;
  return slot;
}

}  // namespace

SettingsLookup* settingsLookup() { return settingsSlot().get(); }

std::shared_ptr<SettingsLookup> installSettingsLookup(std::shared_ptr<SettingsLookup> lookup) {
  auto old = std::move(settingsSlot());
  settingsSlot() = std::move(lookup);
  return old;
}

SkinColorSource* skinColorSource() { return skinSlot().get(); }

std::shared_ptr<SkinColorSource> installSkinColorSource(std::shared_ptr<SkinColorSource> source) {
  auto old = std::move(skinSlot());
  skinSlot() = std::move(source);
  return old;
}

}  // namespace kestrane
