// The theme's dark variant: GTK reads its whole theme again on every change of the setting, so the
// program starts it in the variant its default skin wants and changes it only when a skin wants
// the other; a skin that wants neither leaves the desktop's choice.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "kestrane/platform/wx/WxTheme.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::platform {
namespace {

constexpr const char* kDarkThemeSetting = "gtk-application-prefer-dark-theme";

void countDarkThemeChanges(GObject*, GParamSpec*, gpointer count) { ++*static_cast<int*>(count); }

bool settingsStartDarkNow() {
  auto* settingsClass = static_cast<GObjectClass*>(g_type_class_ref(GTK_TYPE_SETTINGS));
  GParamSpec* spec = g_object_class_find_property(settingsClass, kDarkThemeSetting);
  const bool dark = G_PARAM_SPEC_BOOLEAN(spec)->default_value != FALSE;
  g_type_class_unref(settingsClass);
  return dark;
}

TEST(WxTheme, TheVariantInUseIsNotAskedForAgain) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  GtkSettings* settings = gtk_settings_get_default();
  preferDarkTheme(false);
  int changes = 0;
  const gulong handler = g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme",
                                          G_CALLBACK(countDarkThemeChanges), &changes);
  preferDarkTheme(true);
  preferDarkTheme(true);
  EXPECT_TRUE(darkThemePreferred());
  EXPECT_EQ(changes, 1);
  preferDarkTheme(false);
  preferDarkTheme(false);
  EXPECT_FALSE(darkThemePreferred());
  EXPECT_EQ(changes, 2);
  g_signal_handler_disconnect(settings, handler);
}

TEST(WxTheme, TheDarkStartLastsUntilASkinChoosesAndGivesWayToTheDesktopsChoice) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  // The settings made after the start begin dark; a skin that chooses ends the start.
  startWithDarkTheme();
  EXPECT_TRUE(settingsStartDarkNow());
  preferDarkTheme(true);
  EXPECT_FALSE(settingsStartDarkNow());
  EXPECT_TRUE(darkThemePreferred());

  // A skin that wants neither variant, first after the start: the desktop's choice (the normal
  // variant on a bare X server) in place of the start's.
  startWithDarkTheme();
  keepDesktopTheme();
  EXPECT_FALSE(settingsStartDarkNow());
  EXPECT_FALSE(darkThemePreferred());

  // Later, such a skin leaves what an earlier skin chose.
  preferDarkTheme(true);
  keepDesktopTheme();
  EXPECT_TRUE(darkThemePreferred());
  preferDarkTheme(false);
}

}  // namespace
}  // namespace kestrane::platform
