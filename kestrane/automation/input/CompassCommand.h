#pragma once
// The compass beside the command line: the server's "compass" tag lists the room's exits; the
// skin objects "Exit" + direction below the command line's parent ("ExitN" ... "ExitOut") show
// those and hide the others, and a click on one sends its direction as a command.
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"

namespace kestrane {

class CompassCommand : public ServerCommandHandler, public SkinEventHandler {
 public:
  static constexpr const char* kDirections[] = {"N", "S", "E", "W", "NE", "NW", "SE", "SW", "Up", "Down", "Out"};

  CompassCommand();
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
  int onClick(SkinElement* element) override;

  // A direction as the server writes it, as the skin names it: "ne" gives "NE", "UP" gives "Up",
  // "out" gives "Out".
  static std::string normalizeDirection(std::string direction);
};

}  // namespace kestrane
