#pragma once
// The link to the local process-control daemon: one "packet" connection in its own
// connection domain, status lines to the daemon, and a shutdown flag that the application
// station reads after every pump pass. An application registers it with the station.
#include <memory>
#include <string>

#include "wirelace/core/ConnectionEventHandler.h"

namespace wirelace {

class ConnectionDomain;

class VantorClient : public ConnectionEventHandler {
public:
    VantorClient();
    // Leaves the station (if registered there) and deletes its domain with the connection.
    ~VantorClient() override;

    // Connects to the daemon under the name; once only.
    void connect(const std::u16string& name);
    // The daemon listens on this machine's well-known daemon port unless told otherwise
    // before connect.
    const std::u16string& getDaemonAddress() const { return mDaemonAddress; }
    void setDaemonAddress(const std::u16string& address) { mDaemonAddress = address; }
    // Status lines; they do nothing while there is no daemon connection.
    void sendAustat(const std::u16string& a, const std::u16string& b);
    void sendDelstat(const std::u16string& a);
    void requestShutdown();
    bool isShutdownRequested() const { return mShutdownRequested; }

    ConnectionDomain* getDomain() const { return mCD.get(); }
    bool isConnected() const { return mVantorConnection != nullptr; }

    void dataReceived(Connection* connection, const ByteArray& message) override;
    void connectionClosed(Connection* connection, const InternalException* cause) override;
    void connectionDiscarded(Connection* connection, const InternalException* cause) override;
    void connectionEstablished(Connection* connection) override;
    void connectionFailed(Connection* connection, const InternalException* cause) override;

private:
    void send(const std::u16string& text);
    void lose(Connection* connection);

    std::u16string mDaemonAddress;
    std::unique_ptr<ConnectionDomain> mCD;
    // Null before connect and once the connection is closed, failed or deleted.
    Connection* mVantorConnection = nullptr;
    bool mShutdownRequested = false;
};

} // namespace wirelace
