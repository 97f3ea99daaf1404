#include "kestrane/skin/ObjectKind.h"

#include <array>
#include <utility>

namespace kestrane::skin {

namespace {

constexpr std::array<std::pair<ObjectKind, std::string_view>, 9> kNames{{
    {ObjectKind::Root, "skin"},
    {ObjectKind::Form, "form"},
    {ObjectKind::Container, "container"},
    {ObjectKind::Static, "static"},
    {ObjectKind::Button, "button"},
    {ObjectKind::Radio, "radio"},
    {ObjectKind::Check, "check"},
    {ObjectKind::ScrollBar, "scrollbar"},
    {ObjectKind::FreeForm, "freeform"},
}};

}  // namespace

std::string_view kindName(ObjectKind kind) {
  for (const auto& [k, name] : kNames) {
    if (k == kind) return name;
  }
  return "?";
}

std::optional<ObjectKind> kindFromName(std::string_view name) {
  for (const auto& [k, n] : kNames) {
    if (n == name && k != ObjectKind::Root) return k;
  }
  return std::nullopt;
}

bool hasStaticText(ObjectKind kind) { return kind == ObjectKind::Static; }
bool hasButtonText(ObjectKind kind) { return kind == ObjectKind::Button; }
bool isCheckable(ObjectKind kind) { return kind == ObjectKind::Radio || kind == ObjectKind::Check; }
bool isEnableable(ObjectKind kind) {
  return kind == ObjectKind::Button || kind == ObjectKind::Radio || kind == ObjectKind::Check;
}
bool isFreeForm(ObjectKind kind) { return kind == ObjectKind::Form || kind == ObjectKind::FreeForm; }
bool isInteractive(ObjectKind kind) {
  return kind == ObjectKind::Button || kind == ObjectKind::Radio || kind == ObjectKind::Check ||
         kind == ObjectKind::ScrollBar;
}

}  // namespace kestrane::skin
