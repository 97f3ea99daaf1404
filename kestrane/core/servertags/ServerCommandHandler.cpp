#include "kestrane/link/ServerCommandHandler.h"

#include <utility>

#include "kestrane/link/ServerInterface.h"

namespace kestrane {

ServerCommandHandler::ServerCommandHandler(std::string tag) : tag_(std::move(tag)) {
  ServerInterface::instance().registerHandler(tag_, this);
}

ServerCommandHandler::~ServerCommandHandler() { ServerInterface::unregisterHandler(tag_, this); }

}  // namespace kestrane
