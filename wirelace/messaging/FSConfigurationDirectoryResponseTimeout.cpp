/*
 * Gives the destructor declared through the exception macro its definition.
 */
#include "wirelace/messaging/FSConfigurationDirectoryResponseTimeout.h"

namespace wirelace {

FSConfigurationDirectoryResponseTimeout::~FSConfigurationDirectoryResponseTimeout() = default;

} // namespace wirelace
