#pragma once
// What the layers below the skin host need of the skin's objects: the colours of "skin" colour
// texts, and the checked states the settings' toggles set. The skin host installs it for as long
// as it lives (kestrane/core/skinhost/SkinHost.cpp); until then, and in tests that install none,
// no object is found.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/platform/Seam.h"

namespace kestrane {

class SkinObjects {
 public:
  virtual ~SkinObjects() = default;
  // The text (textColour) or background colour of the named skin object; none without it.
  virtual std::optional<ColorRef> objectColor(std::string_view /*objectName*/, bool /*textColor*/) {
    return std::nullopt;
  }
  // Sets the checked state of the skin object named id: whether the skin has such an object, or
  // nothing when there is no skin to ask.
  virtual std::optional<bool> setToggle(const std::string& /*id*/, bool /*checked*/) { return std::nullopt; }
};

inline const Seam<SkinObjects>::Name kSkinObjectsSeam{"SkinObjects", "kestrane/core/skinhost/SkinHost.cpp"};

// The skin's objects installed now (none found while nothing is).
inline SkinObjects& skinObjects() { return Seam<SkinObjects>::get(); }

using SkinObjectsInstallation = Seam<SkinObjects>::Installation;

}  // namespace kestrane
