#pragma once
// Every platform service a fuzz target of the client may reach, stood in for before its first
// input: nothing a fuzzed input does reaches the desktop (no web page opens, the process is not
// ended or restarted, files go only to a folder of the run's own), no box waits for an answer,
// and a service still missing fails loudly. Linking them is enough: libFuzzer's initialisation
// installs them before the first input, and a target installs its own stand-ins after these.
namespace kestrane::fuzz {

void installStandIns();

}  // namespace kestrane::fuzz
