#include "kestrane/skin/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrane::skin {
namespace {

// Every skin shipped in skins/ loads (its images present) and each of its forms binds and lays
// out at other sizes.
TEST(ShippedSkins, LoadAndBindEveryForm) {
  std::filesystem::path skins = std::filesystem::path(KESTRANE_SOURCE_DIR) / "skins";
  int found = 0;
  ASSERT_TRUE(std::filesystem::is_directory(skins)) << skins;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(skins)) {
    if (entry.path().extension() != ".skn") continue;
    ++found;
    Engine engine;
    auto error = engine.load(entry.path().string());
    ASSERT_FALSE(error) << error->message;
    WindowId window = 1;
    for (const auto& form : engine.skin()->root().children) {
      Object* bound = engine.bind(window, form->name);
      ASSERT_TRUE(bound) << form->name;
      engine.resize(window, {form->rect.width * 2, form->rect.height * 2});
      engine.resize(window, {form->rect.width, form->rect.height});
      ++window;
    }
    EXPECT_TRUE(engine.skin()->defaultForm()) << entry.path();
  }
  // The default skin ships with the program: finding none is a fault.
  EXPECT_GT(found, 0) << "no skin file in " << skins;
}

// The compass of the default skin says where each exit goes in words a player reads at once.
TEST(ShippedSkins, TheDefaultCompassNamesEachDirectionInFull) {
  Engine engine;
  auto error = engine.load((std::filesystem::path(KESTRANE_SOURCE_DIR) / "skins/tide/tide.skn").string());
  ASSERT_FALSE(error) << error->message;
  Object* bar = engine.bind(1, "BottomBar");
  ASSERT_TRUE(bar);
  const struct {
    const char* exit;
    const char* tip;
  } exits[] = {
      {"ExitN", "Go north"}, {"ExitNE", "Go northeast"}, {"ExitE", "Go east"},  {"ExitSE", "Go southeast"},
      {"ExitS", "Go south"}, {"ExitSW", "Go southwest"}, {"ExitW", "Go west"},  {"ExitNW", "Go northwest"},
      {"ExitUp", "Go up"},   {"ExitDown", "Go down"},    {"ExitOut", "Go out"},
  };
  for (const auto& e : exits) {
    const Object* button = bar->findDescendant(e.exit);
    ASSERT_NE(button, nullptr) << e.exit;
    EXPECT_EQ(button->toolTip(), e.tip) << e.exit;
  }
}

}  // namespace
}  // namespace kestrane::skin
