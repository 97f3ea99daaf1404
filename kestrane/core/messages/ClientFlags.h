#pragma once
// The client's process-wide flags (one UI thread), made on first use.
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class ClientFlags : public Singleton<ClientFlags> {
 public:
  static ClientFlags& instance() { return obtain(); }

  // Cleared for the rest of the run when the user answers No to the pop-up question.
  bool popupsEnabled = true;
  // A pop-up box is on screen: no second one meanwhile.
  bool popupShowing = false;
  // Message boxes are held back (while a text window paints).
  bool quiet = false;
  // An information box was held back while quiet.
  bool messageHeldBack = false;
  // On while the server's debug stream window exists.
  bool debugOutput = false;
  // Set once shut-down has begun.
  bool shuttingDown = false;
  // Commands sent are echoed in the main window.
  bool localEcho = true;
  // Links in stream text are drawn and act as links (the option "showLinks", "{ToggleLinks}").
  bool showLinksFlag = true;

 private:
  friend class Singleton<ClientFlags>;
  ClientFlags() = default;
};

// The flags' instance.
ClientFlags& clientFlags();

// Local echo, as the option "localEcho" sets it.
void setGlobalOptionFlag(bool localEcho);

}  // namespace kestrane
