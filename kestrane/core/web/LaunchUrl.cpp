#include "kestrane/core/web/LaunchUrl.h"

#include <cstdint>
#include <optional>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/web/BrowserOpening.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/DownloadService.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {
namespace {

constexpr const char* kRedirectPage = "/bounce/redirect.asp?URL=";

LaunchURLHandler launchUrlHandler;

// The pages the server opens in the player's browser come one per few seconds at most: a server
// sending two hundred would open two hundred pages. The player's own clicks are not counted.
class ServerPagePacing : public Singleton<ServerPagePacing> {
 public:
  static ServerPagePacing& instance() { return obtain(); }

  bool admit(std::int64_t now) {
    if (last_ && now - *last_ < kLaunchUrlGapMillis) return false;
    last_ = now;
    return true;
  }

 private:
  friend class Singleton<ServerPagePacing>;
  ServerPagePacing() = default;
  std::optional<std::int64_t> last_;
};

}  // namespace

std::string redirectUrlFor(const std::string& url) {
  const std::string target = platform::isWebAddress(url) ? url : "https://" + url;
  std::string address = portalOrigin() + kRedirectPage;
  for (char c : target) address += urlEncode(c);
  return address;
}

bool launchUrl(const std::string& url) { return openInBrowser(redirectUrlFor(url)); }

TeskDomNode* LaunchURLHandler::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  const std::string page = makePortalUrl(element->getAttribute("src"));
  if (ServerPagePacing::instance().admit(platform::Services::instance().clock().tickMillis()))
    openInBrowser(page);
  else
    debugMessage("Not opening [" + page + "]: the server opened a page less than " +
                 std::to_string(kLaunchUrlGapMillis / 1000) + " s ago");
  if (element->getAttribute("close") == "True") {
    // Ending at once must not lose what still waits to be written: the queued commands go now,
    // the settings and "quit" in the shut-down.
    linkHooks().sendQueuedCommands();
    shutdownApplication(0, true);
  }
  return nullptr;
}

}  // namespace kestrane
