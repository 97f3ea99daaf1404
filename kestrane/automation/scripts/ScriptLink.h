#pragma once
// How scripts reach the game server: announcements and the lines of "Put" and "Move". The
// built-in link sends through the server connection; tests install a recording one.
#include <memory>
#include <string>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class ScriptLink {
 public:
  virtual ~ScriptLink() = default;
  // An ordinary command.
  virtual void sendCommand(const std::string& text, bool echo, bool activity);
  // A line as if the user had typed it: recorded while recording, a named script started when
  // scriptPrefix is set and the line begins with the script prefix, a line whose first non-blank
  // is "_" sent as "_cheater " + line, any other line sent as a command.
  virtual void sendUserCommand(const std::string& text, bool echo, bool scriptPrefix);
  // Whether the server's prompt is the last thing shown in the main window (a message then
  // starts on a line of its own).
  virtual bool promptShown() const;
};

// Built in: the defaults are the program's own; tests install stand-ins.
inline const Seam<ScriptLink>::Name kScriptLinkSeam{"ScriptLink", Seam<ScriptLink>::kBuiltIn};

// The link installed now (the built-in one while none is).
inline ScriptLink& scriptLink() { return Seam<ScriptLink>::get(); }

// Installs a link for its lifetime; the one it replaced is back when it ends.
using ScriptLinkInstallation = Seam<ScriptLink>::Installation;

// The script prefix of the command line (the "prefix" of the settings' "scripts" section);
// empty when there is none, and then no line starts a script.
std::string scriptPrefix();

}  // namespace kestrane
