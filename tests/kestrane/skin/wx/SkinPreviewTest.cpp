// The skin preview draws forms of the default skin into PNG files: the main window at 1280x800,
// the splash and a dialog at their own sizes. Each file must exist, have the asked size and show
// a real picture (not one flat colour).
#include "kestrane/skin/Engine.h"
#include "kestrane/skin/wx/SkinPreview.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

namespace kestrane::skin {
namespace {

const std::string kTide = std::string(KESTRANE_SOURCE_DIR) + "/skins/tide/tide.skn";

class SkinPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::wxAvailable()) << "no display (run under xvfb-run -a)";
    dir = std::filesystem::temp_directory_path() / ("skin-preview-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id must not hold files we test for.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
};

TEST_F(SkinPreviewTest, RendersTheMainWindowTheSplashAndADialogOfTheDefaultSkin) {
  Engine engine;
  ASSERT_FALSE(engine.load(kTide));
  struct Case {
    const char* form;
    int width, height;   // asked; 0 is the form's own
    std::size_t colors;  // at least this many distinct colours
  } cases[] = {{"Form", 1280, 800, 8},
               {"Splash", 0, 0, 30},
               {"SettingsLocationDialog", 0, 0, 30},
               {"CommandInputDialog", 0, 0, 60}};
  for (const Case& c : cases) {
    const ObjectDef* def = engine.skin()->form(c.form);
    ASSERT_TRUE(def) << c.form;
    const int wantW = c.width ? c.width : def->rect.width;
    const int wantH = c.height ? c.height : def->rect.height;
    const std::string out = (dir / (std::string(c.form) + ".png")).string();
    auto failure = SkinPreview::renderToPng(kTide, c.form, c.width, c.height, out);
    ASSERT_FALSE(failure) << c.form << ": " << *failure;
    ASSERT_TRUE(std::filesystem::exists(out)) << out;
    wxImage image;
    ASSERT_TRUE(image.LoadFile(out, wxBITMAP_TYPE_PNG)) << out;
    EXPECT_EQ(image.GetWidth(), wantW) << c.form;
    EXPECT_EQ(image.GetHeight(), wantH) << c.form;
    std::set<unsigned long> colors;
    const unsigned char* p = image.GetData();
    for (long i = 0, n = static_cast<long>(image.GetWidth()) * image.GetHeight(); i < n; ++i, p += 3)
      colors.insert((static_cast<unsigned long>(p[0]) << 16) | (p[1] << 8) | p[2]);
    EXPECT_GE(colors.size(), c.colors) << c.form << " looks blank";
  }
}

TEST_F(SkinPreviewTest, ExplainsWhatItCannotDraw) {
  const std::string out = (dir / "x.png").string();
  auto noForm = SkinPreview::renderToPng(kTide, "NoSuchForm", 0, 0, out);
  ASSERT_TRUE(noForm);
  EXPECT_NE(noForm->find("NoSuchForm"), std::string::npos);
  auto noSkin = SkinPreview::renderToPng((dir / "missing.skn").string(), "Form", 0, 0, out);
  ASSERT_TRUE(noSkin);
  EXPECT_NE(noSkin->find("missing.skn"), std::string::npos);
  auto huge = SkinPreview::renderToPng(kTide, "Form", 100000, 10, out);
  ASSERT_TRUE(huge);
  EXPECT_NE(huge->find("8192"), std::string::npos);
  auto unwritable = SkinPreview::renderToPng(kTide, "Splash", 0, 0, (dir / "no" / "such" / "x.png").string());
  ASSERT_TRUE(unwritable);
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace kestrane::skin
