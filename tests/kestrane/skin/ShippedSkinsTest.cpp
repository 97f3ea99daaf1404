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
  if (std::filesystem::is_directory(skins)) {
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
  }
  if (found == 0) GTEST_SKIP() << "no skins shipped yet";
}

}  // namespace
}  // namespace kestrane::skin
