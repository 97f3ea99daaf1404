#pragma once
// Fetches an application's configuration text from the configuration directory: one
// "packet" connection, one request at a time, each waiting for its reply while the client
// pumps the connection itself.
#include <cstdint>
#include <memory>
#include <string>

#include "wirelace/core/ConnectionEventHandler.h"

namespace wirelace {

class ByteArray;

class ConfigurationDirectoryClient : public ConnectionEventHandler {
public:
    // An empty address means the default directory address. Waits until the connection is
    // open; throws FSConnectionFailedException when it fails or does not open in time.
    explicit ConfigurationDirectoryClient(const std::u16string& directoryAddress);
    ~ConfigurationDirectoryClient() override;

    // The configuration text for the id ("ID NOT FOUND" for an unknown one). Throws
    // FSConfigurationDirectoryResponseTimeout when no reply comes in time.
    std::u16string getConfiguration(const std::u16string& id);
    // Sends "GET", a tab and the id, as UTF-16LE, in one packet.
    void sendRequest(const std::u16string& id);
    std::u16string waitForResponse();

    void dataReceived(Connection* con, const ByteArray& message) override;
    void connectionClosed(Connection* con, const InternalException* cause) override;
    void connectionEstablished(Connection* con) override;
    void connectionFailed(Connection* con, const InternalException* cause) override;
    void connectionDeleted(Connection* con) override;

    const std::u16string& getDirectoryAddress() const { return mDirectoryAddress; }

    // How long opening and each reply may take: 15000 ms. Tests shorten it; returns the
    // previous value.
    static int64_t setWaitLimitMillis(int64_t millis);

private:
    void open();

    bool mOpenFailed = false;
    bool mEstablished = false;
    bool mReplyReceived = false;
    std::unique_ptr<ByteArray> mReply;
    std::u16string mProtocolName = u"packet";
    std::u16string mDirectoryAddress;
    // Null once the connection has been deleted.
    Connection* mServerConnection = nullptr;
};

} // namespace wirelace
