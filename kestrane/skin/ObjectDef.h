#pragma once

#include "kestrane/skin/Appearance.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/ObjectKind.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::skin {

// The interaction looks an object may define, in file order of `when`.
enum class LookState { Hover, Pressed, Disabled, Checked, CheckedHover, CheckedPressed, CheckedDisabled };
inline constexpr int kLookStateCount = 7;

using Looks = std::array<AppearanceOverride, kLookStateCount>;

enum class Role { None, Caption, Close };

struct NamedState {
  std::string name;
  AppearanceOverride appearance;
  std::optional<bool> visible;
};

struct ScrollBarDef {
  bool vertical = true;
  int arrowSize = 0;
  int thumbMin = 8;
  // up, down, thumb, track: resolved base appearance and looks of each part
  std::array<Appearance, 4> parts;
  std::array<Looks, 4> partLooks;
};

// One object as the skin file describes it: the template every copy starts from. Immutable
// once loaded.
struct ObjectDef {
  ObjectKind kind = ObjectKind::Container;
  std::string name;
  int line = 0;  // line in the skin file, for messages

  Rect rect;
  Size designParent;  // the size of the parent the rectangle was given against
  Anchors anchors;
  Size minimumSize;

  bool visible = true;
  bool disabled = false;
  bool checked = false;
  bool highlight = false;
  bool transparent = false;
  Role role = Role::None;
  std::string group;
  std::string tooltip;
  std::string text;

  Appearance appearance;  // resolved: own attributes, styles, inherited text attributes
  // Kept apart, only where the object has any: a full set is most of an object's size, and a
  // skin has a thousand objects, most with none. Read through looks().
  std::unique_ptr<Looks> ownLooks;
  std::vector<NamedState> states;
  // Only scroll bars have one: it is most of an object's size, and a skin has a thousand objects.
  std::unique_ptr<ScrollBarDef> scrollBar;

  std::vector<std::unique_ptr<ObjectDef>> children;

  const Looks& looks() const {
    static const Looks kNone{};
    return ownLooks != nullptr ? *ownLooks : kNone;
  }
};

}  // namespace kestrane::skin
