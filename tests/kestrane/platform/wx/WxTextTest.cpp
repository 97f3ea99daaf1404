/*
 * Converts code page bytes to wxString and back: byte 0x80 is the euro sign, an unmappable
 * character becomes '?'.
 */
#include <gtest/gtest.h>

#include "kestrane/platform/wx/WxText.h"

namespace kestrane::platform {
namespace {

TEST(TextCodec, WxBorder) {
  EXPECT_EQ(toWx("\x80 caf\xE9"), wxString::FromUTF8("\xE2\x82\xAC caf\xC3\xA9"));
  EXPECT_EQ(fromWx(wxString::FromUTF8("\xE6\x97\xA5\xC3\xA9")), "?\xE9");
}

}  // namespace
}  // namespace kestrane::platform
