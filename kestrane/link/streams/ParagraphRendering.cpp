#include "kestrane/link/streams/ParagraphRendering.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/LineBytes.h"
#include "kestrane/link/server/PromptState.h"
#include "kestrane/link/server/QuickRoadSwitch.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/Component.h"
#include "kestrane/link/streams/MarkupTags.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/platform/HeldSeconds.h"

namespace kestrane {
namespace {

// The rendering flag for the extent of a layout (text it causes waits in the deferred queue).
class RenderingScope {
 public:
  RenderingScope() : saved_(StreamRegistry::instance().rendering) { StreamRegistry::instance().rendering = true; }
  ~RenderingScope() { StreamRegistry::instance().rendering = saved_; }
  RenderingScope(const RenderingScope&) = delete;
  RenderingScope& operator=(const RenderingScope&) = delete;

 private:
  bool saved_;
};

bool isElementNamed(const TeskDomNode& node, std::string_view name) {
  if (!node.isElement()) return false;
  const std::string& tag = node.startTag();
  // "<" + name, then the end of the name.
  if (tag.size() < name.size() + 2 || tag.compare(1, name.size(), name) != 0) return false;
  const char after = tag[name.size() + 1];
  return after == ' ' || after == '/' || after == '>';
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool startsNoCase(std::string_view text, std::size_t at, std::string_view upperPrefix) {
  if (text.size() - at < upperPrefix.size()) return false;
  for (std::size_t j = 0; j < upperPrefix.size(); ++j) {
    if (upper(text[at + j]) != upperPrefix[j]) return false;
  }
  return true;
}

// Where the first address starts: the first "HTTP://", else the first "HTTPS://", else the first
// "WWW." (any case), in one pass over the text.
std::size_t addressStart(std::string_view text) {
  std::size_t https = std::string_view::npos;
  std::size_t www = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(text[i] | 0x20);
    if (c == 'h') {
      if (startsNoCase(text, i, "HTTP://")) return i;
      if (https == std::string_view::npos && startsNoCase(text, i, "HTTPS://")) https = i;
    } else if (c == 'w' && www == std::string_view::npos && startsNoCase(text, i, "WWW.")) {
      www = i;
    }
  }
  return https != std::string_view::npos ? https : www;
}

bool mayHoldAddressMark(const LineBytes& bytes) {
  return bytes.mayHold(LineBytes::kColon) || bytes.mayHold(LineBytes::kDot);
}

// Bytes that may hold either mark of an address.
LineBytes addressMarks() {
  LineBytes marks;
  marks.add(LineBytes::kColon);
  marks.add(LineBytes::kDot);
  return marks;
}

// Whether text may hold a web address: a "://" or a "www." somewhere. bytes: what text holds.
bool mayHoldAddress(std::string_view text, const LineBytes& bytes) {
  if (!mayHoldAddressMark(bytes)) return false;
  const char* data = text.data();
  const std::size_t n = text.size();
  if (n == 0) return false;  // an empty view may have no data for memchr
  for (const char* p = static_cast<const char*>(std::memchr(data, ':', n)); p != nullptr;
       p = static_cast<const char*>(std::memchr(p + 1, ':', n - static_cast<std::size_t>(p + 1 - data)))) {
    if (static_cast<std::size_t>(p - data) + 3 <= n && p[1] == '/' && p[2] == '/') return true;
  }
  for (const char* p = static_cast<const char*>(std::memchr(data, '.', n)); p != nullptr;
       p = static_cast<const char*>(std::memchr(p + 1, '.', n - static_cast<std::size_t>(p + 1 - data)))) {
    if (p - data >= 3 && (p[-1] | 0x20) == 'w' && (p[-2] | 0x20) == 'w' && (p[-3] | 0x20) == 'w') return true;
  }
  return false;
}

void scanTextNode(TeskDomNode& node) {
  // Most text holds no address: the stored text is searched before anything is made.
  const std::string_view raw = node.rawText();
  if (!mayHoldAddress(raw, LineBytes::of(raw)) || addressStart(raw) == std::string_view::npos) return;
  const std::string text = node.getUnescapedText();
  const std::size_t start = addressStart(text);
  if (start == std::string::npos) return;
  std::size_t end = text.find(' ', start);
  if (end == std::string::npos) {
    end = text.size();
    if (text.back() == '"') --end;
  }
  if (end > start && std::string_view(".?!").find(text[end - 1]) != std::string_view::npos) --end;
  const std::string address = text.substr(start, end - start);
  std::string upperAddress = address;
  for (char& c : upperAddress) c = upper(c);
  if (upperAddress == "WWW") return;

  TeskDomNode* parent = node.parent();
  if (parent == nullptr) return;
  if (start > 0) {
    TeskDomNode* before = parent->insertBefore(TeskDomNode::createText(text.substr(0, start)), &node);
    scanTextNode(*before);
  }
  auto link = TeskDomNode::createElement("a");
  link->setAttribute("href", address);
  TeskDomNode* a = parent->insertBefore(std::move(link), &node);
  if (end < text.size()) {
    TeskDomNode* after = parent->insertBefore(TeskDomNode::createText(text.substr(end)), &node);
    scanTextNode(*after);
  }
  node.setText(address);
  a->appendChild(&node);
}

// The drop decision of a line: the names filter first, then the ignores.
// Apart, as few lines get this far, so that the check below is small enough to go inline.
[[gnu::noinline]] bool ignoresEnabled() {
  const TeskDomNode* ignores = Settings::exists() ? Settings::instance()->findSection("ignores") : nullptr;
  return ignores == nullptr || ignores->getAttribute("disable") != "y";
}

bool filteredOut(unsigned flags, bool namesFilter, bool processIgnores) {
  if (!(flags & 8) && namesFilter) return true;
  return processIgnores && (flags & 16) && ignoresEnabled();
}

// The definitions of components found at any depth of the content, in document order.
struct ComponentDefinition {
  std::string id;
  bool hasId;
  std::string markup;
};

void collectComponents(const TeskDomNode& node, std::vector<ComponentDefinition>& out) {
  for (const TeskDomNode* c = node.firstChild(); c != nullptr; c = c->nextSibling()) {
    if (!c->isElement()) continue;
    if (markupTagOf(*c) == MarkupTag::ComponentDefinition) {
      auto id = c->queryAttribute("id");
      out.push_back({id.value_or(""), id.has_value(), c->getMarkup()});
    }
    collectComponents(*c, out);
  }
}

// A cache of BufferScope's: only the buffers' capacity is kept; every scope clears its buffer
// first. Each buffer stays where it is as more are added. Set before any code runs, so that a
// scope finds it without a first-use guard.
struct BufferPool {
  std::size_t depth = 0;
  std::vector<std::unique_ptr<std::string>> buffers;
};
constinit BufferPool bufferPool;

// The markup of the paragraph being rendered; one buffer for each level of nesting (the output
// format rendered ahead of a paragraph is one), kept between paragraphs.
class BufferScope {
 public:
  BufferScope() : level_(bufferPool.depth++) {
    std::vector<std::unique_ptr<std::string>>& buffers = bufferPool.buffers;
    if (level_ == buffers.size()) addBuffer();
    text_ = buffers[level_].get();
    text_->clear();
  }
  ~BufferScope() { --bufferPool.depth; }
  BufferScope(const BufferScope&) = delete;
  BufferScope& operator=(const BufferScope&) = delete;
  std::string& text() { return *text_; }

 private:
  // Apart, as it is rare, so that a scope sets up no frame for it.
  [[gnu::noinline]] static void addBuffer() {
    bufferPool.buffers.push_back(std::make_unique<std::string>());
    bufferPool.buffers.back()->reserve(8000);
  }

  std::size_t level_;
  std::string* text_;
};

// The bold walk of paragraphs and component definitions alike: among node's children from first
// on, pushBold and popBold go, and what lies between them moves into a "b" element (bold: the one
// open already, if any). depth counts the pushes not yet popped; a pop with none open is reported
// through mismatched and leaves it at 0. Every other child is offered to other first, which
// deletes what it takes and says so.
template <typename Other, typename Mismatched>
void walkBold(TeskDomNode& node, TeskDomNode* first, TeskDomNode* bold, int& depth, Other other,
              Mismatched mismatched) {
  for (TeskDomNode* c = first; c != nullptr;) {
    TeskDomNode* next = c->nextSibling();
    const MarkupTag tag = markupTagOf(*c);
    if (tag == MarkupTag::PopBold) {
      --depth;
      delete c;
      if (depth < 0) {
        mismatched();
        depth = 0;
      }
    } else if (tag == MarkupTag::PushBold) {
      if (depth == 0) bold = node.insertBefore(TeskDomNode::createElement("b"), c);
      ++depth;
      delete c;
    } else if (!other(*c) && depth > 0 && bold != nullptr) {
      bold->appendChild(c);
    }
    c = next;
  }
}

// Web addresses made links, and the inline tags resolved: bold carried across paragraphs, style
// tags taken, component definitions balanced. Answers the paragraph's style: none when it has a
// style of its own, else the forwarded one or the last style tag's.
std::optional<std::string> resolveInlineTags(TeskDomNode& paragraph) {
  std::optional<std::string> style;
  if (paragraph.firstChild() == nullptr) return style;
  RenderState& rs = renderState();
  const std::string& forwardStyle = StreamRegistry::instance().forwardStyle;
  if (rs.scanForUrls) scanForUrls(paragraph);
  const bool ownStyle =
      paragraph.startTag().find(' ') != std::string::npos && paragraph.queryAttribute("style").has_value();
  if (!ownStyle) {
    if (!forwardStyle.empty())
      style = forwardStyle;
    else if (!rs.currentStyle.empty())
      style = rs.currentStyle;
  }
  TeskDomNode* bold =
      rs.boldDepth > 0 ? paragraph.insertBefore(TeskDomNode::createElement("b"), paragraph.firstChild()) : nullptr;
  const auto takeTag = [&](TeskDomNode& c) {
    const MarkupTag tag = markupTagOf(c);
    if (tag == MarkupTag::Style) {
      rs.currentStyle = c.getAttribute("id");
      if (!ownStyle && forwardStyle.empty()) style = rs.currentStyle;
      delete &c;
      return true;
    }
    if (tag == MarkupTag::ComponentDefinition) {
      if (rs.scanForUrls) scanForUrls(c);
      checkBoldBalance(c);
    }
    return false;
  };
  walkBold(paragraph, bold != nullptr ? bold->nextSibling() : paragraph.firstChild(), bold, rs.boldDepth, takeTag,
           [] { ServerInterface::instance().reportError("mismatched popBold"); });
  return style;
}

// Each BEL rings once and is not shown.
void ringBells(std::string& markup) {
  if (std::memchr(markup.data(), '\a', markup.size()) == nullptr) return;
  for (std::size_t bell = markup.find('\a'); bell != std::string::npos; bell = markup.find('\a', bell)) {
    markup.erase(bell, 1);
    streamMedia().playSystemExclamation();
  }
}

// Whether the view is the text itself (a view the highlights left as it was), else whether it
// reads the same.
bool readsAs(std::string_view view, std::string_view text) {
  return (view.data() == text.data() && view.size() == text.size()) || view == text;
}

// The line with its highlights applied: as it shows, as the log and the scripts read it, and the
// flags and the sound of what it matched. Views into the markup where nothing had to be made anew.
class HighlightedLine {
 public:
  // bytes: what the markup holds (of tags and entities); text: the markup's text where the caller
  // found it already.
  HighlightedLine(std::string_view markup, const LineBytes& bytes, bool showHighlights,
                  const std::string* text = nullptr)
      : markedUp(markup), plain(markup) {
    AutomationHooks& hooks = automationHooks();
    if (hooks.highlighting() && highlight(hooks, markup, showHighlights)) return;
    if (text != nullptr) {
      plain = *text;
    } else if (bytes.holdsMarkup(markup)) {
      // Most lines with markup have no highlights: their text goes into a buffer kept for it.
      std::string& made = plainBuffer_.emplace().text();
      appendTextOfMarkup(markup, made);
      plain = made;
    }
  }
  HighlightedLine(const HighlightedLine&) = delete;
  HighlightedLine& operator=(const HighlightedLine&) = delete;

  unsigned flags() const { return flags_; }
  // The sound of what it matched; empty when nothing did.
  bool hasSound() const { return result_ && !result_->sound.empty(); }
  const std::string& sound() const {
    static const std::string none;
    return result_ ? result_->sound : none;
  }

  std::string_view markedUp;
  std::string_view plain;

 private:
  // Apart, so that the lines with no highlights to apply set up no frame for them.
  [[gnu::noinline]] bool highlight(AutomationHooks& hooks, std::string_view markup, bool showHighlights) {
    if (!hooks.applyHighlights(markup, result_.emplace())) return false;
    flags_ = result_->flags;
    plainMade_ = TeskDomNode::unescape(result_->plainText);
    plain = plainMade_;
    if (showHighlights) markedUp = result_->markedUp;
    return true;
  }

  // Made only where the highlights were asked.
  std::optional<HighlightResult> result_;
  unsigned flags_ = 0;
  std::string plainMade_;
  std::optional<BufferScope> plainBuffer_;
};

// The scripts read the line as it was stored, with the line end the log wrote where it was logged.
void feedLineToScripts(std::string_view plain, bool logged) {
  AutomationHooks& hooks = automationHooks();
  if (!hooks.readsIncomingText()) return;
  // A script may take its time: the next line reads the clock again.
  platform::letGoOfWallSeconds();
  if (!logged) {
    hooks.onIncomingText(plain);
    return;
  }
  hooks.onIncomingText(std::string(plain) + "\r\n");
}

// A line that defines components is parsed again from what it shows; its definitions, in order.
std::vector<ComponentDefinition> componentsOf(TeskDomNode& paragraph, std::string_view markedUp) {
  std::vector<ComponentDefinition> components;
  if (!holdsMarkupTag(markedUp, MarkupTag::ComponentDefinition)) return components;
  paragraph.deleteChildren();
  paragraph.parse(markedUp);
  collectComponents(paragraph, components);
  return components;
}

// The pictures the server put into the paragraph ("resource" elements, at any depth), taken out:
// they show as windows below its lines, not as text.
std::vector<std::string> takePictures(TeskDomNode& node) {
  std::vector<std::string> names;
  for (TeskDomNode* c = node.firstChild(); c != nullptr;) {
    TeskDomNode* next = c->nextSibling();
    if (c->isElement()) {
      if (markupTagOf(*c) == MarkupTag::Picture) {
        names.push_back(c->getAttribute("picture"));
        TeskDomNode::detach(c).reset();
      } else {
        std::vector<std::string> inner = takePictures(*c);
        names.insert(names.end(), inner.begin(), inner.end());
      }
    }
    c = next;
  }
  return names;
}

void defineComponents(const std::vector<ComponentDefinition>& components, Paragraph& added, ScrollTextWindow& window) {
  for (std::size_t i = 0; i < components.size(); ++i) {
    const ComponentDefinition& c = components[i];
    if (!c.hasId) ServerInterface::instance().reportError("missing id in " + c.markup);
    Component::define(c.id, static_cast<int>(i), c.markup, added, window);
  }
}

// A new output format goes ahead of the window's next paragraph.
void renderNewOutputFormat(ScrollTextWindow& window) {
  RenderState& rs = renderState();
  if (window.outputStamp() == rs.outputGeneration) return;
  window.setOutputStamp(rs.outputGeneration);
  if (rs.outputFormat) window.renderInline(rs.outputFormat->clone(true), true);
}

// Where the view stood before a paragraph came.
struct ViewBefore {
  std::size_t limit;  // the scroll-back
  bool sticks;        // the window follows its output and the view is at its end
  bool atEnd;         // the view is at its end
  int position;
  std::int64_t offset;
  std::int64_t top;  // the new paragraph's top in the document
};

ViewBefore viewBefore(const ScrollTextWindow& window) {
  const TextView& view = window.view();
  const std::size_t limit = window.effectiveScrollBack();
  const bool atEnd = view.viewAtEnd();
  const bool sticks = window.followsOutput() && (atEnd || view.lineCount() > 2 * limit);
  return {limit, sticks, atEnd, view.viewPosition(), view.offset(), view.bottom()};
}

// After a paragraph came: a view at the end stays there, with the scroll-back trimmed (a window
// that does not follow its output is trimmed and stays put); what changed in sight is repainted.
void keepView(ScrollTextWindow& window, const ViewBefore& before) {
  TextView& view = window.view();
  int position = before.position;
  if (!window.followsOutput() || before.sticks) {
    view.trimScrollBack(before.limit);
    view.setScrolledBack(false);
    position = before.sticks ? view.endPosition() : view.viewPosition();
    position = std::max(position, 0);
  }
  const int accepted = std::clamp(position, 0, std::max(view.endPosition(), 0));
  const std::int64_t topInView = before.top - view.offset() - view.viewPosition();
  if (accepted != view.viewPosition() || accepted != position) {
    view.setViewPosition(accepted);
    // A view that showed the end and shows it again moves its text up, under the same old lines.
    const std::int64_t moved = view.offset() + accepted - (before.offset + before.position);
    if (before.atEnd && before.sticks && moved > 0 && moved < view.viewHeight())
      view.followDown(static_cast<int>(moved), before.top - view.offset());
    else
      view.invalidateAll();
    if (!view.embeddedWindows().empty()) view.placeEmbeddedWindows();
  } else if (topInView < view.viewHeight()) {
    window.invalidate(
        {0, static_cast<int>(std::max<std::int64_t>(topInView, 0)), view.layoutWidth(), view.viewHeight()});
  }
}

// A line on its way into the window, whichever road it came: what the log and the scripts get,
// and what it brings besides its text.
struct LineToAdd {
  std::string_view plain;               // the text the log gets
  bool logs = true;                     // an output format is never logged
  std::optional<std::string_view> fed;  // the text the scripts get; none when they get nothing
  const std::vector<ComponentDefinition>* components = nullptr;
  const std::vector<std::string>* pictures = nullptr;
};

// What every line rendered into the window ends with: the prompt no longer shown, a new output
// format ahead of it, the line logged, added to the view (add gives the paragraph, from the time
// it is given), left open while its server line is, its components defined and its pictures
// shown, the view kept where the reader has it, and the line fed to the scripts.
template <typename Add>
void finishLine(ScrollTextWindow& window, const LineToAdd& line, bool complete, Add add) {
  if (promptShown() && window.isStory()) setPromptShown(false);
  renderNewOutputFormat(window);

  RenderingScope rendering;
  const bool logged = window.isLogging() && complete && line.logs;
  if (logged) windowLogHooks().writeLog(std::string(line.plain) + "\r\n");
  const ViewBefore before = viewBefore(window);
  Paragraph& added = add(platform::wallSeconds());
  window.view().setOpenParagraph(complete ? nullptr : &added);
  if (line.components != nullptr) defineComponents(*line.components, added, window);
  if (line.pictures != nullptr) {
    for (const std::string& picture : *line.pictures) streamMedia().showPicture(window, added, picture);
  }
  keepView(window, before);
  window.updateScrollBar();
  if (line.fed) feedLineToScripts(*line.fed, logged);
}

// The scripts read a line that the names filter or the ignores keep off the screen as it came.
void feedDropped(bool feed, std::string_view plain) {
  if (!feed) return;
  platform::letGoOfWallSeconds();
  automationHooks().onIncomingText(plain);
}

}  // namespace

RenderState& renderState() { return StreamRegistry::instance().render; }

void setOutputFormat(std::unique_ptr<TeskDomNode> element) {
  RenderState& rs = renderState();
  rs.outputFormat = std::move(element);
  ++rs.outputGeneration;
}

void scanForUrls(TeskDomNode& node) {
  if (node.isText()) {
    scanTextNode(node);
    return;
  }
  // The scan of a text node may add siblings: the next one is taken before.
  for (TeskDomNode* c = node.firstChild(); c != nullptr;) {
    TeskDomNode* next = c->nextSibling();
    scanForUrls(*c);
    c = next;
  }
}

void checkBoldBalance(TeskDomNode& node) {
  int depth = 0;
  walkBold(
      node, node.firstChild(), nullptr, depth, [](TeskDomNode&) { return false; },
      [&node] { ServerInterface::instance().reportError("mismatched popBold in " + node.getMarkup()); });
  if (depth > 0) ServerInterface::instance().reportError("missing popBold in " + node.getMarkup());
}

void checkPromptState() {
  RenderState& rs = renderState();
  ServerInterface& server = ServerInterface::instance();
  if (rs.boldDepth > 0) server.reportError("bold in affect at prompt");
  rs.boldDepth = 0;
  StreamRegistry& registry = StreamRegistry::instance();
  auto& stack = registry.outputStack();
  while (!stack.empty()) {
    ScrollTextWindow* top = stack.back();
    server.reportError("pushStream to " + top->key().substr(1) + " in affect at prompt");
    registry.setCurrentOutput(top);
    stack.pop_back();
  }
  // Mostly no component changed since the last prompt.
  if (rs.touched.empty()) return;
  const std::set<ScrollTextWindow*> touched = std::move(rs.touched);
  rs.touched.clear();
  for (ScrollTextWindow* window : touched) {
    TextView& view = window->view();
    if (window->isLogging() && view.paragraphCount() + 1 < 10) {
      for (std::size_t i = 0; i < view.paragraphCount(); ++i) {
        const Paragraph* p = view.paragraphAt(i);
        if (p->isOutput() || (p->text().empty() && p->onlyComponents())) continue;
        windowLogHooks().writeLog(std::string(p->text()) + "\r\n");
      }
    }
    window->relayoutKeepingView();
  }
}

// --- the window's side

void ScrollTextWindow::renderInline(std::unique_ptr<TeskDomNode> paragraph, bool complete, bool continuesOpen,
                                    bool forwarded) {
  if (!paragraph) return;
  const bool isOutput = isElementNamed(*paragraph, "output");
  const std::optional<std::string> style = resolveInlineTags(*paragraph);
  const std::vector<std::string> pictures = takePictures(*paragraph);

  BufferScope buffer;
  std::string& markup = buffer.text();
  paragraph->serializeContent(markup);
  ringBells(markup);

  const bool feed = !forwarded && !isOutput && feedsScripts();
  HighlightedLine line(markup, LineBytes::of(markup), showHighlights_);
  // The scripts read the line whole, also where it is shown in part.
  const std::string_view fed = line.plain;
  if (filteredOut(line.flags(), namesFilter_ || StreamRegistry::instance().forwardNamesFilter, processIgnores_)) {
    if (!continuesOpen) {
      feedDropped(feed, line.plain);
      return;
    }
    // The partly shown line becomes an empty open line that later text continues (the scripts
    // still read it whole).
    line.markedUp = {};
    line.plain = {};
    paragraph->deleteChildren();
    complete = false;
  }
  if (line.hasSound() && playSounds_) streamMedia().playWaveFile(line.sound());
  const std::vector<ComponentDefinition> components = componentsOf(*paragraph, line.markedUp);

  const std::string_view styleName = style ? std::string_view(*style) : std::string_view();
  finishLine(*this, {line.plain, !isOutput, feed ? std::optional(fed) : std::nullopt, &components, &pictures}, complete,
             [&](std::int64_t now) -> Paragraph& {
               Paragraph& added = view_.append(*paragraph, line.markedUp, line.plain, now, styleName);
               paragraph.reset();
               return added;
             });
}

bool ScrollTextWindow::takeQuickRoad(const TeskDomNode& paragraph, bool complete, bool forwarded) {
  // Only a plain "p" of text alone, whose markup is its text's.
  if (paragraph.startTag() != "<p>") return false;
  std::string markup;
  for (const TeskDomNode* c = paragraph.firstChild(); c != nullptr; c = c->nextSibling()) {
    if (!c->isText()) return false;
    markup += c->rawText();
  }
  return takeQuickRoad(markup, complete, true, forwarded);
}

bool ScrollTextWindow::takeQuickRoad(std::string_view markup, bool complete, bool handedAsElement, bool forwarded) {
  if (!quickRoadOpen()) return false;
  const StreamRegistry& streams = StreamRegistry::instance();
  // Handed as markup, a paragraph that a hidden window forwards, that a script's capture takes or
  // that nests deeper than a delivery may goes by its element; handed as one, that has been seen to.
  if (!handedAsElement && ((!shown_ && !ifClosed_.empty()) || streams.forwardDepth > kDeliveryDepthLimit ||
                           (isStory() && streams.capturing())))
    return false;
  RenderState& rs = renderState();
  const bool namesFilter = namesFilter_ || streams.forwardNamesFilter;
  // One pass over the markup answers what is asked of it below (none for a line as it came).
  const LineBytes bytes = ServerInterface::instance().bytesOf(markup);
  const bool hasBell = bytes.holds(markup, LineBytes::kBell, '\a');

  if (const Paragraph* open = view_.openParagraph(); open != nullptr && !closed_ && !(promptShown() && isStory())) {
    // More of the open line, where nothing but its text changes: text alone added to a line of
    // text alone, no bold, output format, address, highlight or filter involved.
    if (!open->isBareText() || open->text().size() >= kOpenLineLimit) return false;
    if (rs.boldDepth > 0 || outputStamp() != rs.outputGeneration) return false;
    if (bytes.holdsMarkup(markup) || hasBell) return false;
    const std::string_view old = open->text();
    if (old.empty() && markup.empty()) return false;
    // An address would lie in the open line, in what is added or across the two.
    if (rs.scanForUrls) {
      const bool oldFree =
          addressFree_.serial == open->serial && addressFree_.text == old.data() && addressFree_.size == old.size();
      if (!oldFree && mayHoldAddress(old, LineBytes::of(old))) return false;
      // The marks of an address span four bytes at most: what the markup holds, and the open
      // line's last bytes (where a mark counts, so near their edge), say whether the text across
      // the two needs a look.
      const std::string_view tail = old.substr(old.size() - std::min<std::size_t>(old.size(), 3));
      if (mayHoldAddressMark(bytes) || mayHoldAddressMark(LineBytes::of(tail))) {
        std::string across(tail);
        across += markup;
        if (mayHoldAddress(across, addressMarks())) return false;
      }
    }
    // The whole line is made only for those who read it: the highlights, the log, the scripts.
    const bool highlighting = automationHooks().highlighting();
    const bool feed = !forwarded && feedsScripts();
    const bool logs = isLogging() && complete;
    std::optional<BufferScope> buffer;
    std::string_view text;
    if (highlighting || feed || logs) {
      std::string& whole = buffer.emplace().text();
      whole.assign(old);
      whole += markup;
      text = whole;
    }
    // The open line is bare text: neither a tag nor an entity is in it, and the markup has none.
    if (highlighting) {
      HighlightedLine line(text, LineBytes(), showHighlights_);
      if (line.flags() != 0 || line.hasSound() || !readsAs(line.markedUp, text) || !readsAs(line.plain, text))
        return false;
    }
    if (namesFilter) return false;
    // A line that has a style keeps it; else it takes the forwarded one or the last style tag's.
    const std::string& forwardStyle = streams.forwardStyle;
    const std::string style = !open->style().empty()  ? open->style()
                              : !forwardStyle.empty() ? forwardStyle
                                                      : rs.currentStyle;
    if (!view_.detachOpenLines()) return false;
    finishLine(*this, {text, true, feed ? std::optional<std::string_view>(text) : std::nullopt}, complete,
               [&](std::int64_t now) -> Paragraph& {
                 Paragraph& extended = view_.extendOpenParagraph(markup, now, style);
                 if (rs.scanForUrls) addressFree_ = {extended.serial, extended.text().data(), extended.text().size()};
                 return extended;
               });
    return true;
  }
  if (handedAsElement) return false;

  // A new line: its top-level bold and style tags resolved in the markup, no bell, address,
  // component or picture involved.
  if (hasBell || (rs.scanForUrls && mayHoldAddress(markup, bytes))) return false;
  ResolvedMarkupTags tags;
  // The resolved markup opens the bold carried over from the lines before.
  LineBytes resolvedBytes = bytes;
  if (rs.boldDepth > 0) resolvedBytes.add(LineBytes::kTag);
  // With no tag in the line and no bold carried in, there is nothing to resolve: the markup is
  // its own. Else the text between the tags is gathered on the same pass, where no entity needs
  // reading.
  std::optional<BufferScope> resolvedBuffer;
  std::optional<BufferScope> textBuffer;
  std::string_view resolved = markup;
  std::string* text = nullptr;
  if (rs.boldDepth > 0 || bytes.mayHold(LineBytes::kTag)) {
    std::string& out = resolvedBuffer.emplace().text();
    if (!bytes.mayHold(LineBytes::kEntity)) text = &textBuffer.emplace().text();
    if (!resolveMarkupTags(markup, rs.boldDepth, out, tags, text)) return false;
    resolved = out;
  }
  HighlightedLine line(resolved, resolvedBytes, showHighlights_, text);
  // The element's road reads components from the markup as the highlights left it.
  if (!readsAs(line.markedUp, resolved) && holdsMarkupTag(line.markedUp, MarkupTag::ComponentDefinition)) return false;

  // Bold and style change only once the line is sure to be rendered here.
  rs.boldDepth = tags.boldDepth;
  if (tags.styled) rs.currentStyle = std::move(tags.style);
  for (int i = 0; i < tags.mismatchedPops; ++i) ServerInterface::instance().reportError("mismatched popBold");
  const bool feed = !forwarded && feedsScripts();
  if (filteredOut(line.flags(), namesFilter, processIgnores_)) {
    feedDropped(feed, line.plain);
    return true;
  }
  if (line.hasSound() && playSounds_) streamMedia().playWaveFile(line.sound());
  // A line of text has no style of its own: the forwarded one or the last style tag's.
  const std::string& style = !streams.forwardStyle.empty() ? streams.forwardStyle : rs.currentStyle;
  finishLine(*this, {line.plain, true, feed ? std::optional(line.plain) : std::nullopt}, complete,
             [&](std::int64_t now) -> Paragraph& {
               return view_.append(line.markedUp, line.plain, now, std::string_view(style));
             });
  return true;
}

bool ScrollTextWindow::feedsScriptsWhenClosed() const {
  const ScrollTextWindow* w = this;
  for (int step = 0; step < 9; ++step) {
    if (w->ifClosed_.empty()) return false;
    w = findStreamWindow(w->ifClosed_);
    if (w == nullptr) return false;
    if (w->isStory()) return true;
  }
  return false;
}

std::string ScrollTextWindow::highlightText(const TeskDomNode& node) {
  std::string markup;
  node.serializeContent(markup);
  HighlightResult highlighted;
  std::string text = markup;
  unsigned flags = 0;
  if (automationHooks().applyHighlights(markup, highlighted)) {
    flags = highlighted.flags;
    if (showHighlights_) text = std::move(highlighted.markedUp);
  }
  if (filteredOut(flags, namesFilter_, processIgnores_)) text.clear();
  if (!highlighted.sound.empty() && playSounds_) streamMedia().playWaveFile(highlighted.sound);
  return text;
}

void ScrollTextWindow::highlight(const std::string& text, const std::string& group) {
  std::string entry = text;
  const std::size_t first = entry.find_first_not_of("\r\n ");
  entry.erase(0, first == std::string::npos ? entry.size() : first);
  if (const std::size_t lineEnd = entry.find("\r\n"); lineEnd != std::string::npos) entry.erase(lineEnd);
  if (entry.find_first_not_of(' ') == std::string::npos) {
    showMessage("Error", "Cannot highlight an empty string");
    return;
  }
  entry.erase(entry.find_last_not_of(' ') + 1);
  auto element = TeskDomNode::createElement("h");
  element->setAttribute("text", entry);
  if (group == "ignores") element->setAttribute("color", "@0");
  Settings* settings = Settings::instance();
  settings->addToSection(group, std::move(element));
  settings->apply(kSettingsPalette);
}

}  // namespace kestrane
