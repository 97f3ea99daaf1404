#pragma once
// Whether the three hand displays show: the server's "mode" and "monopolize" handlers switch them,
// and the hand displays, while installed, show or hide their skin objects with every switch.

namespace kestrane {

void showHandDisplays(bool on);
bool handDisplaysShown();

}  // namespace kestrane
