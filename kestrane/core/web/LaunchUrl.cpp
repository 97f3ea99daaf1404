#include "kestrane/core/web/LaunchUrl.h"

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/DownloadService.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

constexpr const char* kRedirectPage = "/bounce/redirect.asp?URL=";

LaunchURLHandler launchUrlHandler;

}  // namespace

std::string redirectUrlFor(const std::string& url) {
  const std::string target = platform::isWebAddress(url) ? url : "https://" + url;
  std::string address = portalOrigin() + kRedirectPage;
  for (char c : target) address += urlEncode(c);
  return address;
}

bool launchUrl(const std::string& url) { return platform::Services::instance().webPages().open(redirectUrlFor(url)); }

TeskDomNode* LaunchURLHandler::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  platform::Services::instance().webPages().open(makePortalUrl(element->getAttribute("src")));
  if (element->getAttribute("close") == "True") {
    // Ending at once must not lose what still waits to be written: the queued commands go now,
    // the settings and "quit" in the shut-down.
    linkHooks().sendQueuedCommands();
    shutdownApplication(0, true);
  }
  return nullptr;
}

}  // namespace kestrane
