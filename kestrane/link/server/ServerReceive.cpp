// Received data: the raw copy, the escapes and the two phases of the received text.
#include <exception>
#include <string>
#include <utility>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/EntryPoint.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/CommandListHooks.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/platform/HeldSeconds.h"

namespace kestrane {

void ServerInterface::dataReceived(const char* bytes, std::size_t length) {
  if (length == 0) {
    debugMessage("empty data arrived", true);
    return;
  }
  receivedThisPump_ += length;
  // The lines of one read arrived together: they are stamped with one reading of the clock.
  const platform::WallSecondsHold oneMoment;
  const std::string_view data(bytes, length);
  if (!rawWindow_.empty()) splitRawCopy(data, *this);
  try {
    reader_.feed(data, *this);
  } catch (...) {
    // What came before the fault is consumed; the fault goes on to the library, which reports
    // a failed pump.
    debugMessage("exception in received data: " + std::string(data), true);
    throw;
  }
}

void ServerInterface::plainText(std::string_view text, bool complete) {
  streamOutput().appendTextToWindow(text, "smain", complete);
}

void ServerInterface::markupLine(std::string_view line) {
  // The questions asked of the line and its parts read the bytes the reader found in it.
  struct Walked {
    Walked(ServerInterface& s, std::string_view line)
        : server(s),
          line(std::exchange(s.walkedLine_, line)),
          bytes(std::exchange(s.walkedLineBytes_, s.reader_.lineBytes())) {}
    ~Walked() {
      server.walkedLine_ = line;
      server.walkedLineBytes_ = bytes;
    }
    Walked(const Walked&) = delete;
    Walked& operator=(const Walked&) = delete;
    ServerInterface& server;
    std::string_view line;
    LineBytes bytes;
  } walked(*this, line);
  // The box's text copies the line: it is made only when something escaped, not for every line.
  platform::atEntryPoint(
      "exception processing a line", [&] { processMarkup(line, true); },
      [line](const std::string& report) { reportWithBox(report, "Exception processing [" + std::string(line) + "]"); });
}

void ServerInterface::escape(char letter) {
  switch (letter) {
    case 'B':
      if (!reader_.markupMode()) {
        sendCommand("", false, true);
        reader_.setMarkupMode(true);
      }
      break;
    case 'w':
      sendOwedReply("", true);
      break;
    case 'q':
      if (!promptShown()) {
        streamOutput().appendTextToWindow(">", "smain", false);
        setPromptShown(true);
      }
      commandListHooks().showPendingMenu();
      break;
    default:
      break;
  }
}

void ServerInterface::lineTooLong(std::size_t bytes) {
  reportError("line of " + std::to_string(bytes) + " bytes without a line end dropped");
}

void ServerInterface::rawText(std::string_view text, bool complete) {
  streamOutput().appendTextToWindow(text, rawWindow_, complete);
}

void ServerInterface::consecutiveCarriageReturns(std::size_t position, std::size_t length) {
  showPopupMessage(
      "consecutive carriage returns in input stream at " + std::to_string(position) + "/" + std::to_string(length),
      "Error");
}

}  // namespace kestrane
