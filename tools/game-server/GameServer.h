#pragma once
// The network side of the game server: each connection that the listener accepts gets its own
// session of the scenario; received bytes, the time (every pump of the station) and a
// disconnection go to the session, and its writes and its close go back to the connection.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "tools/game-server/Scenario.h"
#include "tools/game-server/Session.h"
#include "wirelace/core/ConnectionEventHandler.h"
#include "wirelace/core/Pumpable.h"

namespace gameserver {

class GameServer : public wirelace::ListenerEventHandler,
                   public wirelace::ConnectionEventHandler,
                   public wirelace::Pumpable {
 public:
  // once: serve one client, then end the station's loop with 0 when every expectation was met
  // and 1 when one was not. Otherwise serve every client that comes, for ever.
  GameServer(const Scenario& scenario, bool once);
  ~GameServer() override;

  wirelace::ConnectionEventHandler* connectionAccepted(wirelace::Connection* connection,
                                                       wirelace::Listener* listener) override;
  void acceptException(wirelace::Listener* listener) override;

  void dataReceived(wirelace::Connection* connection, const wirelace::ByteArray& message) override;
  void connectionClosed(wirelace::Connection* connection, const wirelace::InternalException* cause) override;
  void connectionEstablished(wirelace::Connection* connection) override;
  void connectionFailed(wirelace::Connection* connection, const wirelace::InternalException* cause) override;
  void connectionDiscarded(wirelace::Connection* connection, const wirelace::InternalException* cause) override;

  void pump(std::int64_t deadline) override;
  void shutdown() override;

 private:
  struct Served {
    std::unique_ptr<Session> session;
    int number = 0;  // counts the clients, for the notices of the demo mode
  };

  // Sends what the session wrote.
  void serve(wirelace::Connection* connection, Session& session);
  // Ends the session: reports it, and closes the connection when the session asks for that and
  // mayClose (not while the connection reports its own end).
  void finish(wirelace::Connection* connection, bool mayClose);

  const Scenario& scenario_;
  bool once_;
  bool servedOne_ = false;
  bool shuttingDown_ = false;
  int exitCode_ = -1;  // set when the station is to stop, at the next pump
  int sessionCount_ = 0;
  std::map<wirelace::Connection*, Served> sessions_;
};

}  // namespace gameserver
