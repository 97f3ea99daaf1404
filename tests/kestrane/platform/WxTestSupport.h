#pragma once
namespace kestrane::test {
// True when wx was started for this test program (a display is there).
bool wxAvailable();
}  // namespace kestrane::test
