#pragma once
// What the user (and the server) may do with a content window.
#include <cstdint>

namespace kestrane {

class TeskDomNode;

enum WindowFlag : std::uint32_t {
  kWindowResident = 0x01,    // the server may not delete it; its visibility is remembered
  kWindowSave = 0x02,        // its settings element lives in the settings tree
  kWindowDockable = 0x04,    // its frame may move between floating and the panel groups
  kWindowResizable = 0x08,   // sizing border, stored size applied, Maximize allowed
  kWindowDetachable = 0x10,  // "Detach" is offered
  kWindowNoAutoHide = 0x20,  // a floating frame cannot hide itself
};

// The flags after the server's window definition: "resident", "save", "noResize" and "noDock",
// each changing the flags only when present ("false" counts as off).
std::uint32_t readWindowFlags(const TeskDomNode* definition, std::uint32_t flags);

}  // namespace kestrane
