#pragma once
// The global scroll-back limit of the text windows: the option "scrollBackSize" (lines), read
// whenever the options change; 1000 until then. Values below 1 count as 1. The stream registry
// keeps it.
namespace kestrane {

int globalScrollBackSize();
void setGlobalScrollBackSize(int lines);
// Reads "scrollBackSize" and "showLinks" of the options into the process-wide values.
void readStreamOptions();

}  // namespace kestrane
