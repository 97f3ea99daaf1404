#include "kestrane/core/messages/ClientFlags.h"

namespace kestrane {

ClientFlags& clientFlags() {
  static ClientFlags flags;
  return flags;
}

void setGlobalOptionFlag(bool localEcho) { clientFlags().localEcho = localEcho; }

}  // namespace kestrane
