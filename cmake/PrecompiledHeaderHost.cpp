// Compiles nothing of its own: the target built from this file makes the precompiled header that
// the test programs share (see kestrane_test_pch in KestraneBuild.cmake).
