/*
 * Keeps the scroll-back limit in the stream registry and fills it, with the show-links flag, from
 * the options; limit() returns a reference, so reading and setting reach the same number.
 */
#include "kestrane/link/streams/ScrollBack.h"

#include <algorithm>

#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/text/LinkData.h"

namespace kestrane {
namespace {

int& limit() { return StreamRegistry::instance().scrollBackLines; }

}  // namespace

int globalScrollBackSize() { return limit(); }

void setGlobalScrollBackSize(int lines) { limit() = std::max(lines, 1); }

void readStreamOptions() {
  // Without settings, or without the entry concerned, the present values stay.
  if (!Settings::exists()) return;
  Settings* settings = Settings::instance();
  if (const TeskDomNode* size = settings->findEntry("options", "scrollBackSize"))
    setGlobalScrollBackSize(stringToInt(size->getAttribute("value")));
  // Any value but "0" counts as checked.
  if (const TeskDomNode* links = settings->findEntry("options", "showLinks"))
    showLinksFlag() = links->getAttribute("checked") != "0";
}

}  // namespace kestrane
