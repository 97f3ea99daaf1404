/*
 * Supplies the definition of the destructor declared by the exception macro.
 */
#include "wirelace/messaging/FSSerializationException.h"

namespace wirelace {

FSSerializationException::~FSSerializationException() = default;

} // namespace wirelace
