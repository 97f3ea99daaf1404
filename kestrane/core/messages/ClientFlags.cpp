/*
 * Hands out the shared client flags and sets local echo in them.
 */
#include "kestrane/core/messages/ClientFlags.h"

namespace kestrane {

ClientFlags& clientFlags() { return ClientFlags::instance(); }

void setGlobalOptionFlag(bool localEcho) { clientFlags().localEcho = localEcho; }

}  // namespace kestrane
