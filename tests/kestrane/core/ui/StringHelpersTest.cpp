/*
 * Compares small helpers with fixed results: numbers to text and back, replacing, letter case,
 * version numbers, scroll positions and window placement. Many of the cases sit at the edges, such
 * as INT32_MIN, a base out of range or a window larger than the screen.
 */
#include <gtest/gtest.h>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/ui/ScrollArithmetic.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/ui/WindowPlacement.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane {
namespace {

// Base 10 writes a minus sign, while bases 16 and 2 show a negative number's 32-bit two's
// complement. Bases 1 and 37 give empty text.
TEST(StringHelpers, NumbersToText) {
  EXPECT_EQ(intToString(-123), "-123");
  EXPECT_EQ(intToString(255, 16), "ff");
  EXPECT_EQ(intToString(-1, 16), "ffffffff");
  EXPECT_EQ(intToString(-2, 2), "11111111111111111111111111111110");
  EXPECT_EQ(intToString(INT32_MIN), "-2147483648");
  EXPECT_EQ(longToString(35, 36), "z");
  EXPECT_EQ(ulongToString(4294967295u), "4294967295");
  EXPECT_EQ(intToString(5, 1), "");
  EXPECT_EQ(intToString(5, 37), "");
}

// Leading spaces and one sign are skipped, then digits are read up to the first other character. A
// value out of range stops at the 32-bit limit, for stringToLong as well.
TEST(StringHelpers, TextToNumbers) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {{"42", 42},
               {"  -17abc", -17},
               {"+8", 8},
               {"", 0},
               {"x1", 0},
               {"- 1", 0},
               {"99999999999", INT32_MAX},
               {"-99999999999", INT32_MIN},
               {"-2147483648", INT32_MIN}};
  for (const auto& c : cases) {
    EXPECT_EQ(stringToInt(c.text), c.value) << c.text;
    EXPECT_EQ(stringToLong(c.text), c.value) << c.text;
  }
}

TEST(StringHelpers, ReplaceAll) {
  // Inserted text is not searched again, or this would never end.
  EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(replaceAll("", "a", "x"), "");
  EXPECT_EQ(replaceAll("a.b.c", ".", ""), "abc");
  EXPECT_EQ(replaceAll("\r\n\r\n", "\r\n", "&#xd;"), "&#xd;&#xd;");
}

TEST(StringHelpers, Misc) {
  EXPECT_EQ(toUpperCase("look \xE9p\xE9\x9A"), "LOOK \xC9P\xC9\x8A");
  EXPECT_EQ(toLowerCase("QUIT \xC0"), "quit \xE0");
  EXPECT_EQ(presetName("link"), "presetlink");
  // Each part shifts the earlier ones up by 16 bits, so numbers compare properly only between
  // versions with equally many parts. A fifth part pushes the first out.
  EXPECT_EQ(parseVersionNumber("1.0.1.28"), 0x000100000001001CULL);
  EXPECT_EQ(parseVersionNumber("2"), 2u);
  EXPECT_EQ(parseVersionNumber("1.2.3.4.5"), 0x0002000300040005ULL);
  EXPECT_EQ(parseVersionNumber("1.-1"), 0xFFFFFFFFFFFFFFFFULL);
  EXPECT_EQ(getOsVersionName(), "UNKNOWN");
  {
    test::ClientTestServices sandbox;  // the flags are fresh again after it
    setGlobalOptionFlag(false);
    EXPECT_FALSE(clientFlags().localEcho);
  }
}

TEST(ScrollArithmetic, WheelAndCommands) {
  // The last position is 1000 - 100 + 1 = 901, which leaves one full page in view.
  ScrollBarState bar{0, 1000, 100, 500, 730};
  EXPECT_EQ(wheelScrollPosition(bar, 120, 3, 16), 452);  // one notch up: 3 lines of 16
  EXPECT_EQ(wheelScrollPosition(bar, -240, 3, 16), 596);
  EXPECT_EQ(wheelScrollPosition(bar, 120, kWheelPageAtATime, 16), 400);
  EXPECT_EQ(wheelScrollPosition(bar, 120 * 100, 3, 16), 0);
  // Near the end the view snaps to it.
  bar.position = 880;
  EXPECT_EQ(wheelScrollPosition(bar, -60, 3, 16), 901);
  bar.position = 500;
  EXPECT_EQ(scrollBarCommandPosition(bar, ScrollCommand::LineUp, 16), 484);
  EXPECT_EQ(scrollBarCommandPosition(bar, ScrollCommand::PageDown, 16), 600);
  EXPECT_EQ(scrollBarCommandPosition(bar, ScrollCommand::ThumbTrack, 16), 730);
  EXPECT_EQ(scrollBarCommandPosition(bar, ScrollCommand::Bottom, 16), 901);
  EXPECT_EQ(scrollBarCommandPosition(bar, ScrollCommand::Top, 16), 0);
  EXPECT_EQ(scrollBarCommandPosition(bar, ScrollCommand::Other, 16), 500);
}

TEST(WindowPlacement, CentresThenKeepsInsideTheWorkArea) {
  ScreenRect work{0, 0, 1920, 1040};
  EXPECT_EQ(centreWindowOnMonitor(400, 300, {100, 100, 1100, 900}, work).x, 400);
  EXPECT_EQ(centreWindowOnMonitor(400, 300, {100, 100, 1100, 900}, work).y, 350);
  // Centring gives 1700, 900; the work area then limits it to 1920 - 400 and 1040 - 300.
  auto p = centreWindowOnMonitor(400, 300, {1700, 900, 2100, 1200}, work);
  EXPECT_EQ(p.x, 1520);
  EXPECT_EQ(p.y, 740);
  // Too big for the area: left and top edges win.
  p = centreWindowOnMonitor(3000, 2000, {0, 0, 1920, 1040}, work);
  // Centring gives -540 and -480, which are raised to the area's edges.
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  // Truncated toward zero.
  EXPECT_EQ(centreWindowOnMonitor(101, 10, {-100, 0, 0, 10}, {-1920, 0, 1920, 1040}).x, -100);
}

}  // namespace
}  // namespace kestrane
