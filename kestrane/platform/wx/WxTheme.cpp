#include "kestrane/platform/wx/WxTheme.h"

#include <gtk/gtk.h>

namespace kestrane::platform {
namespace {

constexpr const char* kPreferDarkSetting = "gtk-application-prefer-dark-theme";

// Whether the settings may still hold the dark start rather than a choice of the program's.
bool darkStartPending = false;

// The settings' value before any file of the desktop or the program sets it.
void setDarkThemeDefault(gboolean dark) {
  auto* settingsClass = static_cast<GObjectClass*>(g_type_class_ref(GTK_TYPE_SETTINGS));
  GParamSpec* spec = g_object_class_find_property(settingsClass, kPreferDarkSetting);
  if (spec != nullptr && G_IS_PARAM_SPEC_BOOLEAN(spec)) G_PARAM_SPEC_BOOLEAN(spec)->default_value = dark;
  g_type_class_unref(settingsClass);
}

// The start has served once a skin chose: later settings start from GTK's own default again.
void endDarkStart() {
  if (!darkStartPending) return;
  darkStartPending = false;
  setDarkThemeDefault(FALSE);
}

}  // namespace

void startWithDarkTheme() {
  setDarkThemeDefault(TRUE);
  darkStartPending = true;
}

void preferDarkTheme(bool dark) {
  endDarkStart();
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return;
  // Every change of the setting makes GTK read the whole theme again.
  if (darkThemePreferred() == dark) return;
  g_object_set(settings, kPreferDarkSetting, dark ? TRUE : FALSE, nullptr);
}

void keepDesktopTheme() {
  if (!darkStartPending) return;
  endDarkStart();
  if (GtkSettings* settings = gtk_settings_get_default()) gtk_settings_reset_property(settings, kPreferDarkSetting);
}

bool darkThemePreferred() {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return false;
  gboolean dark = FALSE;
  g_object_get(settings, kPreferDarkSetting, &dark, nullptr);
  return dark != FALSE;
}

}  // namespace kestrane::platform
