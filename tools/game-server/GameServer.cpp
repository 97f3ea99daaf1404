/*
 * Runs a scenario session for each accepted connection and carries bytes and time between the two.
 * connectionAccepted stores the session in sessions_ under its connection, dataReceived feeds it,
 * and pump advances it and closes the connection once the session is over and wants that. The
 * closed, failed and discarded events tell the session that the client left and call finish, which
 * removes the entry, so a later event for that connection finds no session. exitCode_ holds the
 * result until the next pump, which asks the station to exit.
 */
#include "tools/game-server/GameServer.h"

#include <chrono>
#include <iostream>
#include <string_view>
#include <vector>

#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Connection.h"

namespace gameserver {

namespace {

// How long the last writes may take to leave before the server closes a connection.
constexpr std::int32_t kFlushMillis = 2000;

std::int64_t steadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Wall-clock time, handed to a session once at its creation. Everything later is measured with
// steadyMillis, which does not jump when the system clock is set.
std::int64_t epochSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Keeps a reference to the scenario, not a copy, so the scenario must outlive the server.
GameServer::GameServer(const Scenario& scenario, bool once) : scenario_(scenario), once_(once) {
  wirelace::ApplicationStation::instance()->addPumpable(this);
}

GameServer::~GameServer() {
  if (registered) {
    if (wirelace::ApplicationStation* station = wirelace::ApplicationStation::existingInstance())
      station->removePumpable(this);
  }
}

wirelace::ConnectionEventHandler* GameServer::connectionAccepted(wirelace::Connection* connection,
                                                                 wirelace::Listener*) {
  if (shuttingDown_ || (once_ && servedOne_)) return nullptr;  // the domain closes it
  servedOne_ = true;
  ++sessionCount_;
  if (!once_) std::cout << "client " << sessionCount_ << " connected" << std::endl;
  const std::int64_t now = steadyMillis();
  auto session = std::make_unique<Session>(scenario_, now, epochSeconds());
  session->start(now);
  // Stays valid after the move below, which hands over the pointer and leaves the session where it
  // is.
  Session& started = *session;
  sessions_[connection] = Served{std::move(session), sessionCount_};
  // The domain attaches the connection only after this returns: closing waits for the pump.
  serve(connection, started);
  return this;
}

void GameServer::acceptException(wirelace::Listener*) {
  std::cerr << "game-server: accepting connections failed" << std::endl;
  // Takes effect at the next pump, which exits with 2 and no longer advances the sessions that are
  // still open.
  exitCode_ = 2;
}

void GameServer::dataReceived(wirelace::Connection* connection, const wirelace::ByteArray& message) {
  auto found = sessions_.find(connection);
  if (found == sessions_.end()) return;
  const std::string_view bytes(reinterpret_cast<const char*>(message.getData()),
                               static_cast<std::size_t>(message.length()));
  found->second.session->receive(bytes, steadyMillis());
  serve(connection, *found->second.session);
}

void GameServer::connectionClosed(wirelace::Connection* connection, const wirelace::InternalException* cause) {
  ConnectionEventHandler::connectionClosed(connection, cause);
  auto found = sessions_.find(connection);
  if (found == sessions_.end()) return;
  found->second.session->clientDisconnected(steadyMillis());
  // No closing here, as the connection is already reporting its own end. In once mode this still
  // sets the exit code.
  finish(connection, false);
}

void GameServer::connectionEstablished(wirelace::Connection* connection) {
  ConnectionEventHandler::connectionEstablished(connection);
}

void GameServer::connectionFailed(wirelace::Connection* connection, const wirelace::InternalException* cause) {
  ConnectionEventHandler::connectionFailed(connection, cause);
  auto found = sessions_.find(connection);
  if (found == sessions_.end()) return;
  found->second.session->clientDisconnected(steadyMillis());
  finish(connection, false);
}

void GameServer::connectionDiscarded(wirelace::Connection* connection, const wirelace::InternalException*) {
  // A connection that goes away without a close event: its session ends as if the client left.
  auto found = sessions_.find(connection);
  if (found == sessions_.end()) return;
  found->second.session->clientDisconnected(steadyMillis());
  finish(connection, false);
}

void GameServer::pump(std::int64_t) {
  if (exitCode_ >= 0) {
    // Asks for the exit once; later pumps return without repeating it.
    if (!shuttingDown_) {
      shuttingDown_ = true;
      wirelace::ApplicationStation::instance()->exit(exitCode_);
    }
    return;
  }
  const std::int64_t now = steadyMillis();
  // A copy of the keys, because finish erases from sessions_ and would invalidate an iterator over
  // it. Each key is looked up again, since serving one connection may have ended another's
  // session.
  std::vector<wirelace::Connection*> connections;
  for (const auto& entry : sessions_) connections.push_back(entry.first);
  for (wirelace::Connection* connection : connections) {
    auto found = sessions_.find(connection);
    if (found == sessions_.end()) continue;
    Session& session = *found->second.session;
    session.advance(now);
    serve(connection, session);
    if (session.isOver()) finish(connection, true);
  }
}

void GameServer::shutdown() { shuttingDown_ = true; }

void GameServer::serve(wirelace::Connection* connection, Session& session) {
  for (const std::string& bytes : session.takeWrites()) {
    if (bytes.empty()) continue;
    connection->write(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
  }
}

void GameServer::finish(wirelace::Connection* connection, bool mayClose) {
  auto found = sessions_.find(connection);
  if (found == sessions_.end()) return;
  // Out of the table first: closing the connection below calls back into it.
  const std::unique_ptr<Session> session = std::move(found->second.session);
  const int number = found->second.number;
  sessions_.erase(found);
  const std::string& failure = session->failure();
  if (!failure.empty()) std::cerr << "game-server: " << failure << std::endl;
  // In once mode a session without a failure gives 0 and one with a failure gives 1. The exit
  // itself waits for the next pump, after the flush below.
  if (once_)
    exitCode_ = failure.empty() ? 0 : 1;
  else
    std::cout << "client " << number << " left" << std::endl;
  // A session that is over but does not ask for a close leaves its connection open; data that
  // still arrives there finds no session and is ignored.
  if (mayClose && session->wantsClose()) {
    connection->flushWithTimeLimit(kFlushMillis);
    connection->destroy();
  }
}

}  // namespace gameserver
