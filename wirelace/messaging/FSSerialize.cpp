/*
 * Defines the virtual destructor, which lets objects be deleted through FSSerialize pointers.
 */
#include "wirelace/messaging/FSSerialize.h"

namespace wirelace {

FSSerialize::~FSSerialize() = default;

} // namespace wirelace
