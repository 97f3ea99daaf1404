#pragma once
// The server tags that drive the exchange of the settings copy with the server. One global object
// of each registers itself when the program starts.
#include "kestrane/core/servertags/ServerCommandHandler.h"

namespace kestrane {

// "settingsInfo": names the settings instance, then compares the local copy with the server's.
class SettingsInfoHandler : public ServerCommandHandler {
 public:
  SettingsInfoHandler() : ServerCommandHandler("settingsInfo") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
};

// "sentSettings": the server has sent all it has; without a server copy ours becomes it.
class SentSettingsHandler : public ServerCommandHandler {
 public:
  SentSettingsHandler() : ServerCommandHandler("sentSettings") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
};

// "playerID": the character's id, which names the settings file.
class PlayerIdHandler : public ServerCommandHandler {
 public:
  PlayerIdHandler() : ServerCommandHandler("playerID") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
};

// "forcesave": uploads the whole tree now.
class ForceSaveHandler : public ServerCommandHandler {
 public:
  ForceSaveHandler() : ServerCommandHandler("forcesave") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
};

}  // namespace kestrane
