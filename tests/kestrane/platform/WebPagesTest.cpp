// Handing a web address to the browser through xdg-open: the answer says whether a browser could
// be started at all, so that the player can be told when none can.
#include "kestrane/platform/WebPages.h"

#include <gtest/gtest.h>

#include "support/kestrane/platform/StandInOpener.h"

namespace kestrane::platform {
namespace {

TEST(WebPages, WithoutXdgOpenNoBrowserCanBeStartedAndTheAnswerSaysSo) {
  StandInOpener none("kestrane-web", StandInOpener::Path::Only);
  XdgWebPages pages;
  EXPECT_FALSE(pages.open("http://127.0.0.1:9/tides.html"));
}

TEST(WebPages, WithXdgOpenTheAddressGoesToItAsOneArgument) {
  StandInOpener opener("kestrane-web", StandInOpener::Path::Only);
  opener.install();
  XdgWebPages pages;
  ASSERT_TRUE(pages.open("https://a.example/x?y=1&z=$(id) \"q\""));
  EXPECT_EQ(opener.opened(), "https://a.example/x?y=1&z=$(id) \"q\"\nend\n");
  EXPECT_FALSE(pages.open("file:///etc/passwd"));
}

}  // namespace
}  // namespace kestrane::platform
