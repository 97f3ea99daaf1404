/*
 * Moves the main window to the place stored in the settings and writes its current place back. The
 * pending flag holds settings changes off until applyInitialPlacement clears it. savePlacement
 * does not test the flag itself, so its caller asks placementPending first, as
 * Client::mainWindowMoved does.
 */
#include "kestrane/app/AppSettingUser.h"

#include "kestrane/app/MainWindowSide.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

AppSettingUser::AppSettingUser(MainWindowSide& window, skin::Size minimum)
    : SettingUser(0), window_(window), minimum_(minimum) {}

void AppSettingUser::settingsChanged(std::uint32_t flags) {
  if (pending_ || !(flags & kSettingsLayout)) return;
  const EdgeRect workArea = window_.workArea();
  const TeskDomNode* app = Settings::instance()->findSection("app");
  window_.setPlacement(storedMainPlacement(app, workArea, minimum_));
}

void AppSettingUser::savePlacement() {
  Settings* settings = Settings::instance();
  TeskDomNode* app = settings->findSection("app");
  if (app == nullptr) {
    settings->addToRoot(TeskDomNode::createElement("app"));
    app = settings->findSection("app");
  }
  if (app == nullptr) return;
  SettingsChange change(app);
  writeMainPlacement(*app, window_.placement(), window_.workArea());
}

void AppSettingUser::applyInitialPlacement() {
  if (!pending_) return;
  // Cleared before the call below, because settingsChanged returns at once while it is set.
  pending_ = false;
  settingsChanged(kSettingsAll);
}

}  // namespace kestrane
