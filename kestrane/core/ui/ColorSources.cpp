/*
 * Keeps one installed source per type in a static slot, which an installation object fills while
 * it lives and the lookups read as a plain pointer, null when empty.
 */
#include "kestrane/core/ui/ColorSources.h"

#include <utility>

namespace kestrane {
namespace {

template <class Source>
std::shared_ptr<Source>& slot() {
  static std::shared_ptr<Source> installed;
  return installed;
}

}  // namespace

SettingsLookup* settingsLookup() { return slot<SettingsLookup>().get(); }

SkinColorSource* skinColorSource() { return slot<SkinColorSource>().get(); }

template <class Source>
ColorSourceInstallation<Source>::ColorSourceInstallation(std::shared_ptr<Source> source)
    : replaced_(std::exchange(slot<Source>(), std::move(source))) {}

template <class Source>
ColorSourceInstallation<Source>::~ColorSourceInstallation() {
  // Installations must end in reverse order, since each puts back what it found.
  slot<Source>() = std::move(replaced_);
}

template class ColorSourceInstallation<SettingsLookup>;
template class ColorSourceInstallation<SkinColorSource>;

}  // namespace kestrane
