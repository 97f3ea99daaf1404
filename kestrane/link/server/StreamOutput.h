#pragma once
// Where the game link delivers what it received: the stream windows in the program, a recording
// fake in the link's tests. Windows are named by their key ("smain", "sdebug", "s" + a stream id...).
#include <memory>
#include <string>
#include <string_view>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class TeskDomNode;

class StreamOutput {
 public:
  virtual ~StreamOutput() = default;

  // Whether a window of that key exists.
  virtual bool hasWindow(std::string_view /*windowKey*/) const { return false; }
  // Key of the window that receives the pending paragraph of a server line ("smain" unless a
  // stream tag moved it).
  virtual std::string currentWindowKey() const = 0;
  // Hands a paragraph element "p" (text runs and inline tags) to the current output window, which
  // takes it; complete is false while the server line is still open.
  virtual void appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool complete) = 0;
  // The same for a paragraph as markup (entities as the server wrote them): what a line taken
  // without its tree gathered, which the window renders from the markup where it can. By default
  // a "p" element of it goes to appendParagraph.
  virtual void appendTextParagraph(std::string_view markup, bool complete);
  // A line or a piece of a line for a named window (notices, echoes, plain text before the markup
  // mode); with newline false the next text for that window continues the same line.
  virtual void appendTextToWindow(std::string_view text, std::string_view windowKey, bool newline) = 0;
  // Shows the text that arrived while a window was busy rendering or painting; called after every
  // pump tick.
  virtual void flushDeferredText() = 0;

  // Hands a finished node (a paragraph element) to the window of that key, which takes it;
  // without such a window the node is dropped (with a debug line unless quiet). The prompt and
  // the local echo of commands go this way.
  virtual void appendNodeToWindow(std::unique_ptr<TeskDomNode> node, bool complete, std::string_view windowKey,
                                  bool quiet);
  // The same for a paragraph of markup (a "p" element of it): the window renders it from the
  // markup where it can. By default the element goes to appendNodeToWindow.
  virtual void appendMarkupToWindow(std::string_view markup, bool complete, std::string_view windowKey, bool quiet);
  // Takes the window's open paragraph (the last one whose line has not ended, usually the
  // prompt) back out of it, to be extended and handed in again; null when there is none.
  virtual std::unique_ptr<TeskDomNode> takeOpenParagraph(std::string_view windowKey);
  // At a prompt: warns (debug lines) when bold or a pushed stream is still in effect.
  virtual void checkPromptState() {}
  // Shows a command a clicked link sent in the main window with the preset "command".
  virtual void renderCommandEcho(const TeskDomNode& /*element*/) {}
};

// The paragraph element "p" of that markup, as the walk of a line gathers it: an element with
// content ("<p>" ... "</p>"), so that a window stores it as a plain paragraph.
std::unique_ptr<TeskDomNode> paragraphOfMarkup(std::string_view markup);

// Before the windows exist (and in tests that install none) what arrives has nowhere to go.
std::shared_ptr<StreamOutput> makeDroppedOutput();

inline const Seam<StreamOutput>::Name kStreamOutputSeam{"StreamOutput", "kestrane/link/streams/StreamWindows.cpp",
                                                        &makeDroppedOutput};

// The output installed now; a built-in one that drops everything while none is.
inline StreamOutput& streamOutput() { return Seam<StreamOutput>::get(); }

// Installs an output for its lifetime; the one it replaced is back when it ends.
using StreamOutputInstallation = Seam<StreamOutput>::Installation;

}  // namespace kestrane
