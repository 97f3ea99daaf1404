#pragma once
// Opening web pages in the player's browser: any address goes through the portal's redirect
// page, and the server's "LaunchURL" tag opens a page of the portal (and may end the client).
#include <cstdint>
#include <string>

#include "kestrane/core/servertags/ServerCommandHandler.h"

namespace kestrane {

// The portal's redirect page for url: "https://" put in front of an address without an http or
// https scheme (any letter case), then every byte through urlEncode after "redirect.asp?URL=".
std::string redirectUrlFor(const std::string& url);

// Opens url in the browser through the portal's redirect page; false when the browser could not
// be started.
bool launchUrl(const std::string& url);

// The least time between two pages the server opens; one asked for sooner is dropped.
inline constexpr std::int64_t kLaunchUrlGapMillis = 5000;

// "LaunchURL": opens makePortalUrl("src") in the browser, unless the server opened one less than
// kLaunchUrlGapMillis before; with close="True" the client then ends: the commands still waiting
// and the pending settings are written, "quit" sent, the process ends.
class LaunchURLHandler : public ServerCommandHandler {
 public:
  LaunchURLHandler() : ServerCommandHandler("LaunchURL") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
};

}  // namespace kestrane
