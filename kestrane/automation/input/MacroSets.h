#pragma once
// The macro sets: ten sets of key bindings in the settings' "macros" section (attribute "set" of
// the section names the active one), set "0" the default under every other.
#include <string>

namespace kestrane {

// Makes the set with that id active: stores it, says "[Using macro set id - name]" in the main
// window, rebinds the keys and shows the set's name in the skin's "MacroSetSelection". An empty
// or unknown id only says so in a pop-up.
void selectMacroSet(const std::string& id);

// The id of the active set: the section's "set", empty when absent (which reads as set 0).
std::string getCurrentMacroSet();

}  // namespace kestrane
