#pragma once
// The step between a finished paragraph of server markup and the lines of a text window: inline
// tags resolved (bold pushed and popped across paragraphs, styles), time stamp, web addresses made
// links, highlights, the names filter and ignores, sounds, the log, layout, the view kept at the
// end, the scroll-back trimmed, and the line fed to the running scripts
// (ScrollTextWindow::renderInline). The state it keeps between paragraphs is the stream registry's.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace kestrane {

class ScrollTextWindow;
class TeskDomNode;

struct RenderState {
  // pushBold tags not yet closed by popBold; carried across paragraphs until the prompt.
  int boldDepth = 0;
  // The id of the last "style" tag.
  std::string currentStyle;
  // The element of the last "output" tag, and how many came.
  std::unique_ptr<TeskDomNode> outputFormat;
  std::uint64_t outputGeneration = 0;
  // Windows whose component text changed since the last prompt.
  std::set<ScrollTextWindow*> touched;
  // The option "scanForUrls".
  bool scanForUrls = true;
};

// The stream registry's.
RenderState& renderState();

// Keeps the element of an "output" tag as the output format; every window takes a copy of it
// before its next paragraph.
void setOutputFormat(std::unique_ptr<TeskDomNode> element);

// Turns web addresses ("http://", "https://", "www.") in the text of the node into "a" elements.
void scanForUrls(TeskDomNode& node);
// Turns pushBold/popBold pairs among the node's children into "b" elements; unbalanced ones are
// reported to the server with the node's markup.
void checkBoldBalance(TeskDomNode& node);
// At the server's prompt: bold and pushed streams still open are reported and closed; windows
// whose components changed are laid out again.
void checkPromptState();

}  // namespace kestrane
