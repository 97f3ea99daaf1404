#pragma once
// The wx test programs share one start-up (WxTestMain.cpp): it starts wx's GUI before the tests
// when a display is there (the test scripts run them under Xvfb) and ends it after them.
namespace kestrane::test {

// True when wx was started for this test program.
bool wxAvailable();

}  // namespace kestrane::test
