// game-server [--port N] [--once] SCENARIO
// A game server for trying and testing the client: it listens on 127.0.0.1:N (0, the default,
// takes a free port; the line "listening on N" names it) and plays the scenario against every
// client that connects (SCENARIO-FORMAT.md). With --once it serves one client and exits: 0 when
// every expectation was met, 1 when one was not (named on stderr). When it cannot serve at all
// (bad arguments, an unreadable scenario, a port in use) it exits with 2.
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <variant>

#include "tools/game-server/GameServer.h"
#include "tools/game-server/ScenarioParser.h"
#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/TCPListener.h"
#include "wirelace/core/TCPListeningSocket.h"
#include "wirelace/core/TextConversion.h"

namespace {

constexpr int kCouldNotServe = 2;

int usage() {
  std::cerr << "usage: game-server [--port N] [--once] SCENARIO" << std::endl;
  return kCouldNotServe;
}

bool isPort(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  return std::stoul(text) <= 65535;
}

int fail(const std::u16string& message) {
  std::cerr << "game-server: " << wirelace::wideToNarrow(message) << std::endl;
  return kCouldNotServe;
}

}  // namespace

int main(int argc, char** argv) {
  std::string port = "0";
  bool once = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--once") {
      once = true;
    } else if (argument == "--port" && i + 1 < argc && isPort(argv[i + 1])) {
      port = argv[++i];
    } else if (path.empty() && !argument.empty() && argument[0] != '-') {
      path = argument;
    } else {
      return usage();
    }
  }
  if (path.empty()) return usage();

  auto loaded = gameserver::loadScenario(path);
  if (auto* error = std::get_if<gameserver::ParseError>(&loaded)) {
    std::cerr << "game-server: " << error->message << std::endl;
    return kCouldNotServe;
  }
  const gameserver::Scenario scenario = std::move(std::get<gameserver::Scenario>(loaded));

  try {
    wirelace::ApplicationStation* station = wirelace::ApplicationStation::instance();
    const char16_t* noOptions[] = {nullptr};
    station->initialize(0, noOptions, u"--OFFLINE--", false, false);
    gameserver::GameServer server(scenario, once);
    // Gone before the server: the domain's end tells the server of the connections it still has.
    auto domain = std::make_unique<wirelace::ConnectionDomain>(u"game-server", true);
    // "direct": the scenario decides where lines end, so that it can also send part of one.
    wirelace::Listener* listener = nullptr;
    try {
      listener = domain->addListener(u"tcp:127.0.0.1:" + wirelace::narrowToWide(port), u"direct", &server);
    } catch (const wirelace::InternalException& error) {
      return fail(u"cannot listen on 127.0.0.1:" + wirelace::narrowToWide(port) + u": " + error.getMessage());
    }
    std::cout << "listening on " << static_cast<wirelace::TCPListener*>(listener)->getSocket()->getLocalPort()
              << std::endl;
    return station->run();
  } catch (const wirelace::FatalError& error) {
    return fail(error.getMessage());
  } catch (const wirelace::InternalException& error) {
    return fail(error.getMessage());
  } catch (const std::exception& error) {
    std::cerr << "game-server: " << error.what() << std::endl;
    return kCouldNotServe;
  }
}
