/*
 * Keeps one packet connection to a daemon on the local machine and turns its loss, or a shutdown
 * packet, into a flag. connect creates the domain and the connection and pumps it; events then
 * arrive through the callbacks, and the established one introduces this client by name.
 * mVantorConnection is a borrowed pointer that the ending callbacks clear, so it is tested before
 * each later use. The code here only sets the shutdown flag and does not end the process.
 */
#include "wirelace/messaging/VantorClient.h"

#include <iostream>

#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/messaging/WellKnownNames.h"

namespace wirelace {

namespace {

void report(const std::u16string& line)
{
    std::cerr << wideToNarrow(line) << std::endl;
}

} // namespace

VantorClient::VantorClient()
    : mDaemonAddress(u"tcp:localhost:" + std::u16string(WellKnownNames::get(WellKnownNames::vantorDaemonPort)))
{
}

VantorClient::~VantorClient()
{
    // Asks for an existing station so that destruction does not create one, and unregisters only
    // if this client is the registered application.
    ApplicationStation* station = ApplicationStation::existingInstance();
    if (station != nullptr && station->getApplication() == this)
        station->unregisterApplication(this);
    // Its connection reports its end while the domain goes: by then nothing names either.
    std::unique_ptr<ConnectionDomain> domain = std::move(mCD);
    // With the pointer already null, a closing callback during the reset no longer matches in
    // lose, so destroying the client does not request a shutdown.
    mVantorConnection = nullptr;
    domain.reset();
}

void VantorClient::connect(const std::u16string& name)
{
    // mCD stays set after a failed or lost connection, so one client object connects only once.
    wirelaceAssert(mCD == nullptr, u"mCD == 0");
    WIRELACE_ASSERT(mVantorConnection == 0);
    mCD = std::make_unique<ConnectionDomain>(name, true);
    mVantorConnection = mCD->createConnection(mDaemonAddress, u"packet", this);
    // The deadline is an absolute time: at 1000000 it is 1009999. Callbacks may run inside pump
    // and clear mVantorConnection, hence the new test before the heartbeat is set.
    mVantorConnection->pump(currentTimeMillis() + 9999);
    if (mVantorConnection != nullptr)
        mVantorConnection->setHeartBeatMillis(20000);
}

// Without a connection the text is dropped silently, and callers get no sign of it.
void VantorClient::send(const std::u16string& text)
{
    if (mVantorConnection != nullptr)
        mVantorConnection->write(ByteArray(text));
}

// Fields are separated by tabs and not escaped, so a tab inside a value would read as an extra
// field.
void VantorClient::sendAustat(const std::u16string& a, const std::u16string& b)
{
    send(u"AUSTAT\t" + a + u"\t" + b);
}

void VantorClient::sendDelstat(const std::u16string& a)
{
    send(u"DELSTAT\t" + a);
}

void VantorClient::requestShutdown()
{
    report(u"Got Shutdown call from somewhere.");
    mShutdownRequested = true;
}

void VantorClient::dataReceived(Connection* connection, const ByteArray& message)
{
    const std::u16string text = message.toWString();
    report(u"Con: " + connection->getDescription() + u" Got data: " + text);
    // A packet shorter than a command code is an unknown command like any other.
    if (text.size() >= 2 && text.compare(0, 2, u"S\t") == 0) {
        report(u"Got Shutdown command.");
        mShutdownRequested = true;
    } else {
        report(u"ERROR: Unknown command.");
    }
}

// The end of a connection other than the current one changes nothing. Clearing the pointer makes
// later sends drop their text instead of using a dead connection.
void VantorClient::lose(Connection* connection)
{
    if (connection == mVantorConnection) {
        mVantorConnection = nullptr;
        mShutdownRequested = true;
    }
}

void VantorClient::connectionClosed(Connection* connection, const InternalException* cause)
{
    report(u"ERROR: Lost connection to Vantor Daemon. Shutting down...");
    ConnectionEventHandler::connectionClosed(connection, cause);
    lose(connection);
}

// Unlike lose, this forgets the connection without requesting a shutdown.
void VantorClient::connectionDiscarded(Connection* connection, const InternalException*)
{
    if (connection == mVantorConnection)
        mVantorConnection = nullptr;
}

void VantorClient::connectionEstablished(Connection* connection)
{
    // mCD is null once the destructor has moved the domain out, so a late event sends an empty
    // name instead of dereferencing null.
    std::u16string name = mCD != nullptr ? mCD->getName() : std::u16string();
    // Uses the parameter, not mVantorConnection, so it also works if the event comes before
    // createConnection has returned.
    connection->write(ByteArray(u"R\t" + name));
    ConnectionEventHandler::connectionEstablished(connection);
}

// A failed attempt is final: there is no retry, and connect still returns normally, leaving the
// shutdown flag to tell the program.
void VantorClient::connectionFailed(Connection* connection, const InternalException* cause)
{
    report(u"ERROR: Failed to connect to Vantor Daemon. Shutting down...");
    ConnectionEventHandler::connectionFailed(connection, cause);
    lose(connection);
}

} // namespace wirelace
