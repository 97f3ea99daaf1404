#pragma once
// Whether the three hand displays show: the server's "mode" and "monopolize" handlers switch them;
// the hand displays install their windows' side, which shows or hides them.
#include "kestrane/platform/Seam.h"

namespace kestrane {

void showHandDisplays(bool on);
bool handDisplaysShown();

// Told of every switch.
class HandDisplayWindows {
 public:
  virtual ~HandDisplayWindows() = default;
  virtual void show(bool /*on*/) {}
};

inline const Seam<HandDisplayWindows>::Name kHandDisplayWindowsSeam{"HandDisplayWindows",
                                                                    "kestrane/link/streams/HandDisplay.cpp"};
using HandDisplayWindowsInstallation = Seam<HandDisplayWindows>::Installation;

}  // namespace kestrane
