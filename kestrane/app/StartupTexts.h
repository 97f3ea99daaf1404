#pragma once
// The fixed texts of the client's start-up.
#include <string>
#include <string_view>

namespace kestrane {

// The box that sends a player who started the client without its switches to the portal.
inline constexpr std::string_view kMissingSwitchesTitle = "Kestrane";
inline constexpr std::string_view kMissingSwitchesQuestion =
    "You must enter the game via the website. Would you like to go there now?";

// The connection's transport: "tcp:" + host + ":" + port.
std::string connectionSpec(std::string_view host, std::string_view port);

// The line sent after the login key: "/FE:KESTRANE /VERSION:" + version + " /P:WIN_" + OS name +
// " /XML".
std::string identificationLine(std::string_view version, std::string_view osName);

// "TMWSplash" for the game code "TMW" or "tmw", "Splash" for any other (an empty one too).
std::string splashFormName(std::string_view gameCode);

// The splash's copyright with every "YYYY" replaced by the year.
std::string copyrightText(std::string_view text, int year);

// "v" + the version, as the splash and the float area show it.
std::string versionLabel(std::string_view version);

}  // namespace kestrane
