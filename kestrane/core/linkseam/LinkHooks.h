#pragma once
// What the client core needs of the game link (the server connection object and the stream
// windows) before that exists: the link installs its implementation at start-up; until then,
// and in tests that install none, these do nothing (no stream windows, nothing to pump).
#include <memory>
#include <string_view>

namespace kestrane {

class LinkHooks {
 public:
  virtual ~LinkHooks() = default;
  // Pauses (false) or resumes (true) pumping the server connection.
  virtual void setPumpEnabled(bool /*enabled*/) {}
  // Sends "quit" once, while connected.
  virtual void quit(bool /*echo*/) {}
  virtual bool hasStreamWindow(std::string_view /*key*/) { return false; }
  virtual void appendTextToWindow(std::string_view /*text*/, std::string_view /*key*/, bool /*lineEnd*/) {}
};

LinkHooks& linkHooks();
// Returns the hooks replaced (null for the built-in ones).
std::shared_ptr<LinkHooks> installLinkHooks(std::shared_ptr<LinkHooks> hooks);

}  // namespace kestrane
