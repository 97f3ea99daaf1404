/*
 * Checks an address, hands it to the platform's page opener and shows a message box when no
 * browser starts, at once or later.
 */
#include "kestrane/core/web/BrowserOpening.h"

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/platform/DownloadService.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

bool openInBrowser(const std::string& url) {
  // An address with a NUL byte inside would be cut short there wherever it is read as a C string.
  if (!platform::isWebAddress(url) || url.find('\0') != std::string::npos) {
    debugMessage("refused to open " + url, true);
    return false;
  }
  const auto noBrowser = [url] {
    showPopupMessage("No web browser could be started to show " + url +
                         ".  Choose a web browser for the desktop to open web pages with.",
                     "Error");
  };
  if (platform::Services::instance().webPages().open(url, noBrowser)) return true;
  showPopupMessage("No web browser could be started to show " + url +
                       ".  The client opens pages with xdg-open (the package xdg-utils).",
                   "Error");
  return false;
}

}  // namespace kestrane
