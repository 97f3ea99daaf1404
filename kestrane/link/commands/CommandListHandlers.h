#pragma once
// The server tags that keep the command database in step: "updateverbs" starts the exchange (the
// client answers with the time stamp it holds), "cmdlist" brings changed entries,
// "cmdtimestamp" the new time stamp (and the cache is written), "noverbupdates" says nothing
// changed.
#include "kestrane/core/servertags/ServerCommandHandler.h"

namespace kestrane {

class CmdListHandler : public ServerCommandHandler {
 public:
  CmdListHandler() : ServerCommandHandler("cmdlist") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
};

class CmdTimestampHandler : public ServerCommandHandler {
 public:
  CmdTimestampHandler() : ServerCommandHandler("cmdtimestamp") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
};

class NoVerbUpdatesHandler : public ServerCommandHandler {
 public:
  NoVerbUpdatesHandler() : ServerCommandHandler("noverbupdates") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
};

class UpdateVerbsHandler : public ServerCommandHandler {
 public:
  UpdateVerbsHandler() : ServerCommandHandler("updateverbs") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
  // Clears the database when asked ("clear"), puts a default cache in place for an empty one
  // ("default") and sends "_menu update " + the time stamp held.
  static void updateVerbs(const TeskDomNode& element);
};

}  // namespace kestrane
