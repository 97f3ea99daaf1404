// Whether the native parts take the theme's dark variant, from the skin's background.
#include "kestrane/skin/Darkness.h"
#include "tests/kestrane/skin/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrane::skin {
namespace {

TEST(Darkness, TheSkinsBackgroundDecides) {
  struct Case {
    const char* forms;
    std::optional<bool> dark;
  };
  const Case cases[] = {
      {R"s(<form name="A" size="9,9" fill="#15191e"/>)s", true},
      {R"s(<form name="A" size="9,9" fill="#f2f2f2"/>)s", false},
      {R"s(<form name="A" size="9,9" fill="#3a7bd5"/>)s", true},  // a mid blue reads dark
      {R"s(<form name="A" size="9,9" fill="#f0c040"/>)s", false},
      {R"s(<form name="A" size="9,9" fill="vertical(#000000, #404040)"/>)s", true},
      {R"s(<form name="A" size="9,9" fill="horizontal(#ffffff, #a0a0a0)"/>)s", false},
      // The default form first; without a fill of its own, the first form that has one.
      {R"s(<form name="A" size="9,9" fill="#ffffff"/><form name="B" size="9,9" fill="#000000"/>)s", false},
      {R"s(<form name="A" size="9,9"/><form name="B" size="9,9" fill="none"/><form name="C" size="9,9" fill="#111"/>)s",
       true},
      {R"s(<form name="A" size="9,9"/>)s", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto skin = testing::parseSkin(std::string("<skin>") + c.forms + "</skin>");
    EXPECT_EQ(prefersDarkTheme(*skin), c.dark) << c.forms;
  }
  const auto named = testing::parseSkin(
      R"s(<skin default="B"><form name="A" size="9,9" fill="#000"/><form name="B" size="9,9" fill="#fff"/></skin>)s");
  EXPECT_EQ(prefersDarkTheme(*named), false);
}

}  // namespace
}  // namespace kestrane::skin
