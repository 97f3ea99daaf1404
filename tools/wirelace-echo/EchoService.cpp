#include "EchoService.h"

#include <iostream>

#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Connection.h"

namespace wirelace {

ConnectionEventHandler* EchoService::connectionAccepted(Connection*, Listener*)
{
    return this;
}

void EchoService::acceptException(Listener*)
{
    // Without its listener the tool has nothing left to offer.
    std::cerr << "wirelace-echo: accepting connections failed" << std::endl;
    ApplicationStation::instance()->exit(1);
}

void EchoService::dataReceived(Connection* connection, const ByteArray& message)
{
    connection->write(message);
}

} // namespace wirelace
