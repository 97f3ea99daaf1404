#pragma once
// The library's exports the server connection calls, as one set: the real ones of
// libwirelace.so unless a test puts failing stand-ins in their place (a write or a pump the
// library refuses).
#include "wirelace/wirelace.h"

namespace kestrane {

struct WirelaceApi {
  decltype(&::createConnection) createConnection = &::createConnection;
  decltype(&::pumpConnection) pumpConnection = &::pumpConnection;
  decltype(&::writeToConnection) writeToConnection = &::writeToConnection;
  decltype(&::setConnectionWriteTimeout) setConnectionWriteTimeout = &::setConnectionWriteTimeout;
  decltype(&::getLastError) getLastError = &::getLastError;
};

}  // namespace kestrane
