// Tag dispatch: a markup line parsed, its tags handed to their handlers, its text gathered into
// a paragraph for the current output window; faults reported to the server.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "kestrane/core/linkseam/ServerLineFormat.h"
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/servertags/ElementMarkup.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/QuickRoadSwitch.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"
#include "kestrane/link/server/TagLineSplit.h"

namespace kestrane {
namespace {

constexpr int kErrorReportLimit = 3;
// A line this long is not sent back inside its own parse error report.
constexpr std::size_t kReportedLineLimit = 500;
constexpr std::string_view kMainWindow = "smain";

// An element named "stream" hands its children over instead of itself.
bool isStreamElement(const TeskDomNode& node) {
  const std::string& tag = node.startTag();
  constexpr std::string_view kName = "<stream";
  if (tag.compare(0, kName.size(), kName) != 0 || tag.size() == kName.size()) return false;
  const char next = tag[kName.size()];
  return next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n';
}

}  // namespace

void ServerInterface::processLine(const std::string& line, bool lineComplete) { processMarkup(line, lineComplete); }

void ServerInterface::processMarkup(std::string_view line, bool lineComplete) {
  // A line is made a tree only where its handlers need one: a line of text, or of tags whose
  // handlers hand them on unchanged, is one run of markup for the current window, which takes it
  // as it is; prompts and stream switches among them are taken piece by piece, those elements
  // alone made.
  if (!line.empty() && quickRoadOpen()) {
    // Without a tag the line is that one run, with no cut to make. (Where the bytes only may hold
    // one, the cut finds none and makes the same run.)
    if (!bytesOf(line).mayHold(LineBytes::kTag)) {
      streamOutput().appendTextParagraph(line, lineComplete);
      return;
    }
    TagLinePieces pieces;
    if (splitTagLine(line, pieces)) {
      if (pieces.markupOnly())
        streamOutput().appendTextParagraph(line, lineComplete);
      else
        processPieces(pieces, lineComplete);
      return;
    }
  }
  auto root = TeskDomNode::createElement("input");
  const std::string error = root->parse(line);
  if (!error.empty()) {
    if (line.size() < kReportedLineLimit)
      reportError(error + " in [" + std::string(line) + "]");
    else
      reportError(error + " in too much data to send");
    return;
  }
  processNode(root.get(), lineComplete);
}

namespace {

// Points the slot at another value for as long as it lives (the line being walked).
template <typename T>
class PointerScope {
 public:
  PointerScope(T*& slot, T* value) : slot_(slot), previous_(slot) { slot_ = value; }
  ~PointerScope() { slot_ = previous_; }
  PointerScope(const PointerScope&) = delete;
  PointerScope& operator=(const PointerScope&) = delete;

 private:
  T*& slot_;
  T* previous_;
};

}  // namespace

void ServerInterface::processNode(TeskDomNode* root, bool lineComplete) {
  LineState state(fedWindows_);
  state.paragraph = TeskDomNode::createElement("p");
  const PointerScope<LineState> scope(line_, &state);

  const bool emptyLine = root->firstChild() == nullptr;
  TeskDomNode* next = nullptr;
  for (TeskDomNode* child = root->firstChild(); child != nullptr; child = next) {
    next = child->nextSibling();
    if (!child->isElement()) {
      state.paragraph->appendChild(child);
      continue;
    }
    const std::string name = child->getName();
    ServerCommandHandler* handler = ServerCommandRegistry::find(name);
    if (handler == nullptr) {
      debugMessage("ServerInterface: tag " + name + " not recognized.", true);
      continue;
    }
    TeskDomNode* result = handler->handle(child, root);
    if (result == nullptr) continue;
    if (result->firstChild() != nullptr && isStreamElement(*result)) {
      const std::unique_ptr<TeskDomNode> stream = TeskDomNode::detach(result);
      while (TeskDomNode* inner = stream->firstChild()) state.paragraph->appendChild(inner);
    } else {
      // A handler may also have flushed the paragraph meanwhile: the result goes into the new one.
      state.paragraph->appendChild(result);
    }
  }
  endLine(state, emptyLine, lineComplete);
}

void ServerInterface::processPieces(const TagLinePieces& pieces, bool lineComplete) {
  LineState state(fedWindows_);
  const PointerScope<LineState> scope(line_, &state);
  for (std::size_t i = 0; i < pieces.count; ++i) {
    const TagLinePiece& piece = pieces[i];
    if (piece.handler == nullptr) {
      state.gather(piece.markup);
      continue;
    }
    // The element read where it stands (well formed: the split checked it).
    piece.handler->handleAlone(ElementMarkup(piece.startTag, piece.content, piece.markup));
  }
  endLine(state, false, lineComplete);
}

void ServerInterface::endLine(LineState& state, bool emptyLine, bool lineComplete) {
  StreamOutput& output = streamOutput();
  const std::string window = output.currentWindowKey();
  // The prompt's line in the main window stays open for the echo of the next command.
  if (state.promptSeen && window == kMainWindow) lineComplete = false;
  std::unique_ptr<TeskDomNode> paragraph = std::move(state.paragraph);
  if (!state.markup.empty()) {
    output.appendTextParagraph(state.markup, lineComplete);
  } else if (paragraph != nullptr && paragraph->firstChild() != nullptr) {
    output.appendParagraph(std::move(paragraph), lineComplete);
  } else if (lineComplete && (emptyLine || state.fed(window))) {
    // Ends the line of a window that got text on this line, or shows an empty line.
    output.appendParagraph(paragraph != nullptr ? std::move(paragraph) : TeskDomNode::createElement("p"), true);
  }
  // Otherwise the line's output all went elsewhere: no blank line.
}

bool ServerInterface::LineState::fed(const std::string& window) const {
  const auto from = fedWindows.begin() + static_cast<std::ptrdiff_t>(fedFrom);
  return std::find(from, fedWindows.end(), window) != fedWindows.end();
}

void ServerInterface::LineState::gather(std::string_view piece) {
  if (markup.empty()) {
    markup = piece;
  } else if (!joined && markup.data() + markup.size() == piece.data()) {
    markup = std::string_view(markup.data(), markup.size() + piece.size());
  } else {
    // A handler left what came before it gathered: the two are joined.
    if (!joined) joinedMarkup.assign(markup);
    joined = true;
    joinedMarkup += piece;
    markup = joinedMarkup;
  }
}

std::string_view ServerInterface::LineState::takeMarkup() {
  joined = false;
  return std::exchange(markup, std::string_view());
}

void ServerInterface::flushParagraph() {
  // Nothing gathered (every push, pop and prompt flushes): the empty element stays for what
  // comes, in place of a new one made for it. Once the line's paragraph has been handed on at
  // its end there is none to flush.
  if (line_ == nullptr) return;
  StreamOutput& output = streamOutput();
  if (!line_->markup.empty()) {
    const std::string_view gathered = line_->takeMarkup();
    std::string window = output.currentWindowKey();
    output.appendTextParagraph(gathered, false);
    line_->fedWindows.push_back(std::move(window));
    return;
  }
  if (line_->paragraph == nullptr || line_->paragraph->firstChild() == nullptr) return;
  std::unique_ptr<TeskDomNode> gathered = std::exchange(line_->paragraph, TeskDomNode::createElement("p"));
  std::string window = output.currentWindowKey();
  output.appendParagraph(std::move(gathered), false);
  line_->fedWindows.push_back(std::move(window));
}

void ServerInterface::notePromptInLine() {
  if (line_ != nullptr) line_->promptSeen = true;
}

void ServerInterface::reportError(const std::string& message) {
  const int count = errorReportCount_;
  if (count <= kErrorReportLimit)
    sendCommand(errorReportCommand(message), false, true);
  else
    debugMessage("ERROR LIMIT - " + escapeErrorReport(message), true);
  errorReportCount_ = count + 1;
}

}  // namespace kestrane
