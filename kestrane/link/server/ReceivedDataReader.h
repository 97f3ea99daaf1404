#pragma once
// Turns the bytes the game server sends, cut wherever the network cut them, into the client's
// input: in-band escapes (cut out of the text), the plain-text phase (lines for the main window)
// and the markup phase (one event per complete line). No I/O and no windows: bytes in, events out.
//
// The text of a line before an escape stays and joins what follows the escape's line end (or,
// when that line has not ended yet, what arrives next). A tail that may still become the mode
// text or an escape marker is kept back until the bytes after it arrive, so the switch and the
// escapes never depend on where a read ended. Scanning is linear in the bytes received: each
// byte is looked at a bounded number of times however the stream is cut.
#include <cstddef>
#include <string>
#include <string_view>

#include "kestrane/link/server/LineBytes.h"

namespace kestrane {

class ReceivedDataEvents {
 public:
  virtual ~ReceivedDataEvents() = default;
  // Plain-text phase: text for the main window; complete ends its line there.
  virtual void plainText(std::string_view text, bool complete) = 0;
  // Markup phase: one complete line without its line end (and without a CR right before it).
  virtual void markupLine(std::string_view line) = 0;
  // An escape marker and its command letter, already cut out.
  virtual void escape(char letter) = 0;
  // A line passed the limit without ending; it is dropped up to its line end.
  virtual void lineTooLong(std::size_t bytes) = 0;
};

class ReceivedDataReader {
 public:
  // Switches the plain-text phase to markup, matched byte for byte.
  static constexpr std::string_view kModeText = "<mode id=\"GAME\"/>";
  // 0x1C 'B' 'V', followed by one command letter.
  static constexpr std::string_view kEscapeMarker =
      "\x1C"
      "BV";
  // Longest line the reader holds while waiting for its end.
  static constexpr std::size_t kMaxLineBytes = std::size_t{4} << 20;

  // Scans the bytes and reports what they hold, in order. An event may change the phase
  // (setMarkupMode); the rest is read in the new phase. Bytes fed from inside an event are
  // read after the current ones. An exception from an event leaves everything before it
  // consumed and passes on.
  void feed(std::string_view bytes, ReceivedDataEvents& events);

  // The bytes of the line markupLine reports (found with its end, in the same pass), while it runs.
  const LineBytes& lineBytes() const { return lineBytes_; }

  bool markupMode() const { return markup_; }
  void setMarkupMode(bool on) { markup_ = on; }
  // Bytes held while waiting for the rest of a line or of a marker.
  std::size_t heldBytes() const { return buffer_.size() - pos_ + carry_.size() + deferred_.size(); }
  // Back to the start: plain-text phase, nothing held. Not from inside an event.
  void reset();

 private:
  void scan(ReceivedDataEvents& events);
  void compact();
  // Drops the line that grew too long; false when its end has not arrived yet.
  bool skipOverlongLine();
  void startLine();

  std::string buffer_;      // bytes received and not yet consumed, from pos_
  std::size_t pos_ = 0;     // start of the current line's bytes in buffer_
  std::size_t lfFrom_ = 0;  // buffer_ holds no line feed in [pos_, lfFrom_)
  // The current line's text kept before an escape that was cut out; the line goes on with the
  // bytes at pos_. Empty while the line lies whole in buffer_.
  std::string carry_;
  // Offset in the current line before which no marker can start.
  std::size_t markerFrom_ = 0;
  // The bytes of the current line scanned so far (of text cut out with an escape, too).
  LineBytes seen_;
  LineBytes lineBytes_;
  bool markup_ = false;
  bool skipping_ = false;  // dropping an overlong line up to its line end
  bool feeding_ = false;
  std::string deferred_;  // bytes fed from inside an event
};

}  // namespace kestrane
