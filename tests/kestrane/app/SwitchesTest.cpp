// The portal's four switches, cut exactly as the portal's line gives them.
#include <gtest/gtest.h>

#include "kestrane/app/Switches.h"

namespace kestrane {
namespace {

struct Case {
  const char* line;
  const char* game;
  const char* host;
  const char* port;
  const char* key;
};

TEST(Switches, EachValueRunsToTheNextSwitchUntrimmed) {
  const Case cases[] = {
      {"/GDR/Hplay.example.net/P4901/KabcXYZ", "DR", "play.example.net", "4901", "abcXYZ"},
      // Blanks between the switches belong to the value before them.
      {"/G DR /H host /P 4901 /K key", " DR ", " host ", " 4901 ", " key"},
      // Lower-case switches are found only where the upper-case one is absent.
      {"/gdr/hhost/p1/kkey", "dr", "host", "1", "key"},
      {"/GDR/hhost/Hother/P1/Kk", "DR/hhost", "other", "1", "k"},
      // A switch before the one that should precede it runs its value to the end of the line.
      {"/Kkey/GDR/Hhost/P1", "DR", "host", "1", "key/GDR/Hhost/P1"},
      {"/P1/Hhost/GDR/Kkey", "DR/Kkey", "host/GDR/Kkey", "1/Hhost/GDR", "key"},
      {"/G/H/P/K", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const auto s = parseSwitches(c.line);
    ASSERT_TRUE(s.has_value()) << c.line;
    EXPECT_EQ(s->gameCode, c.game) << c.line;
    EXPECT_EQ(s->host, c.host) << c.line;
    EXPECT_EQ(s->port, c.port) << c.line;
    EXPECT_EQ(s->key, c.key) << c.line;
  }
}

TEST(Switches, AnyMissingSwitchMeansNone) {
  for (const char* line : {"", "/GDR/Hh/P1", "/Hh/P1/Kk", "/GDR/P1/Kk", "/GDR/Hh/Kk", "GDR Hh P1 Kk"})
    EXPECT_FALSE(parseSwitches(line).has_value()) << line;
}

TEST(Switches, TheArgumentsJoinWithSingleBlanks) {
  const char* argv[] = {"kestrane", "/GDR", "/Hh", "/P1", "/Kk y", nullptr};
  EXPECT_EQ(commandLineOf(5, argv), "/GDR /Hh /P1 /Kk y");
  EXPECT_EQ(commandLineOf(1, argv), "");
}

}  // namespace
}  // namespace kestrane
