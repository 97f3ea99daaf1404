#pragma once
// The server's "resource" tag (background music and pictures in the text) and "FEVersion" (the
// title music). A picture's element goes into the paragraph being built, where the stream window
// that shows the paragraph puts a thumbnail of it (StreamMedia); the handler itself keeps the
// media switches in step with the options.
#include <cstdint>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/settings/SettingUser.h"

namespace kestrane {

class ResourceHandler : public ServerCommandHandler, public SettingUser {
 public:
  ResourceHandler() : ServerCommandHandler("resource"), SettingUser(0) {}
  // "music" sets the current music; a "picture" other than "0" stays in the text unless images
  // are off (or its name is not plain, with a debug line).
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
  void settingsChanged(std::uint32_t flags) override;
};

class VersionHandler : public ServerCommandHandler {
 public:
  VersionHandler() : ServerCommandHandler("FEVersion") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
};

}  // namespace kestrane
