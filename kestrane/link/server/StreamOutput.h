#pragma once
// Where the game link delivers what it received: the stream windows in the program, a recording
// fake in the link's tests. Windows are named by their key ("smain", "sdebug", "s" + a stream id...).
#include <memory>
#include <string>
#include <string_view>

namespace kestrane {

class TeskDomNode;

class StreamOutput {
 public:
  virtual ~StreamOutput() = default;

  // Key of the window that receives the pending paragraph of a server line ("smain" unless a
  // stream tag moved it).
  virtual std::string currentWindowKey() const = 0;
  // Hands a paragraph element "p" (text runs and inline tags) to the current output window, which
  // takes it; complete is false while the server line is still open.
  virtual void appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool complete) = 0;
  // A line or a piece of a line for a named window (notices, echoes, plain text before the markup
  // mode); with newline false the next text for that window continues the same line.
  virtual void appendTextToWindow(std::string_view text, std::string_view windowKey, bool newline) = 0;
  // Shows the text that arrived while a window was busy rendering or painting; called after every
  // pump tick.
  virtual void flushDeferredText() = 0;
};

// The output installed now; a built-in one that drops everything while none is.
StreamOutput& streamOutput();

// Installs an output for its lifetime; the one it replaced is back when it ends.
class StreamOutputInstallation {
 public:
  explicit StreamOutputInstallation(std::shared_ptr<StreamOutput> output);
  ~StreamOutputInstallation();
  StreamOutputInstallation(const StreamOutputInstallation&) = delete;
  StreamOutputInstallation& operator=(const StreamOutputInstallation&) = delete;

 private:
  std::shared_ptr<StreamOutput> replaced_;
};

}  // namespace kestrane
