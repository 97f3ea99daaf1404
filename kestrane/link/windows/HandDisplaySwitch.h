#pragma once
// Whether the three hand displays show: the server's "mode" and "monopolize" handlers switch them;
// the hand displays install the listener that shows or hides their windows.
#include <functional>

namespace kestrane {

void showHandDisplays(bool on);
bool handDisplaysShown();
// Told of every switch; an empty function removes the listener.
void setHandDisplayListener(std::function<void(bool on)> listener);

}  // namespace kestrane
