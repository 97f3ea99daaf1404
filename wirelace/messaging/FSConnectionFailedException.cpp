/*
 * Defines the destructor that the exception macro in the header declares.
 */
#include "wirelace/messaging/FSConnectionFailedException.h"

namespace wirelace {

FSConnectionFailedException::~FSConnectionFailedException() = default;

} // namespace wirelace
