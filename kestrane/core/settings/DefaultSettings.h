#pragma once

namespace kestrane {

// The built-in settings every character starts from, section by section.
const char* defaultSettingsText();

// Replacements of the window sections for screens narrower than 1024 pixels.
const char* lowResSettingsText();

}  // namespace kestrane
