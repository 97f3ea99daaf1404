/*
 * Turns the switches of a window definition into flag bits, starting from the caller's flags and
 * leaving alone the bits of any switch that is absent.
 */
#include "kestrane/link/windows/WindowFlags.h"

#include <optional>
#include <string>

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// Absent: nothing to change; present: on unless the value is exactly "false".
std::optional<bool> switchOf(const TeskDomNode& definition, const char* name) {
  std::optional<std::string> value = definition.queryAttribute(name);
  if (!value) return std::nullopt;
  return *value != "false";
}

std::uint32_t setOrClear(std::uint32_t flags, std::uint32_t bits, bool on) { return on ? flags | bits : flags & ~bits; }

}  // namespace

std::uint32_t readWindowFlags(const TeskDomNode* definition, std::uint32_t flags) {
  if (definition == nullptr) return flags;
  if (auto on = switchOf(*definition, "resident")) flags = setOrClear(flags, kWindowResident | kWindowSave, *on);
  // Read after "resident", which sets or clears the save bit as well, so an explicit "save" wins:
  // from 0, resident on with save "false" ends as 0x01.
  if (auto on = switchOf(*definition, "save")) flags = setOrClear(flags, kWindowSave, *on);
  // The attribute forbids while the bit allows, hence the negation.
  if (auto on = switchOf(*definition, "noResize")) flags = setOrClear(flags, kWindowResizable, !*on);
  if (auto on = switchOf(*definition, "noDock")) flags = setOrClear(flags, kWindowDockable | kWindowDetachable, !*on);
  return flags;
}

}  // namespace kestrane
