#pragma once
// One paragraph of a text window as the window stores it: its text, what layout needs to know
// about it, and, only when it is more than text, its markup. A stored line of plain text costs
// its characters (in the window's TextStore) and a few words; trees of nodes are made again only
// when something asks for them (the open line taken back for extension, a component's content
// replaced, a paint that needs the colours and links).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/link/text/TextStore.h"

namespace kestrane {

class LinkData;
class TeskDomNode;

// A run of the paragraph's text in the colours or the link of an inline element.
struct TextSpan {
  enum class Kind : std::uint8_t { Link, Color, BkColor, Preset };
  Kind kind = Kind::Color;
  int start = 0;  // in the paragraph's text
  int end = 0;
  ColorRef color = kNoColor;  // Color, BkColor
  int index = 0;              // Link: into the links; Preset: the interned preset name
};

class Paragraph {
 public:
  enum class Kind : std::uint8_t { Plain, Output, Prompt, Other };

  // Each paragraph keeps its text, markup and start tag in one record of the window's store.
  // From a paragraph element and its content as markup (escaped; BEL characters already gone).
  Paragraph(TextStore& store, const TeskDomNode& element, std::string_view markup);
  // The same, with the content's text already at hand (the markup without its tags, unescaped),
  // its time (epoch seconds) and a style given to it (none when empty).
  Paragraph(TextStore& store, const TeskDomNode& element, std::string_view markup, std::string_view text,
            std::int64_t time, std::string_view style);
  // A plain "<p>" element of that content: markup and text as above, no element needed.
  Paragraph(TextStore& store, std::string_view markup, std::string_view text, std::int64_t time,
            std::string_view style);
  // An empty "output" element.
  explicit Paragraph(TextStore& store);
  ~Paragraph();
  Paragraph(const Paragraph&) = delete;
  Paragraph& operator=(const Paragraph&) = delete;

  // The element again, with its attributes (the style included) and content.
  std::unique_ptr<TeskDomNode> toElement() const;
  // The content as markup.
  std::string markup() const;
  // The element's name.
  std::string name() const;
  // Puts new content in place (a component replaced); the spans are found again when needed.
  void setMarkup(std::string_view markup);

  std::string_view text() const { return {record_ + sizeof(std::uint32_t), textSize()}; }
  Kind kind() const { return static_cast<Kind>(kind_); }
  bool isOutput() const { return kind() == Kind::Output; }
  // An "output" element of class "mono": column mode from here on.
  bool mono() const { return mono_; }
  void setMono(bool mono) { mono_ = mono; }
  // A paragraph of nothing but component definitions takes no line while it is empty.
  bool onlyComponents() const { return onlyComponents_; }
  bool hasElements() const { return hasMarkup_; }
  // A plain "<p>" of text alone: no attributes, no markup, no spans.
  bool isBareText() const { return kind() == Kind::Plain && !hasMarkup_ && !hasStartTag_; }
  // Text added to a bare paragraph, with the time and style of the line it now is.
  void extendBareText(std::string_view more, std::int64_t time, std::string_view style);

  // Epoch seconds, kept in 32 bits (up to 2106; earlier than 1970 is 1970).
  std::int64_t time() const { return time_; }
  void setTime(std::int64_t epochSeconds) { time_ = timeBits(epochSeconds); }
  // The paragraph's "style" preset, or empty.
  const std::string& style() const;
  void setStyle(std::string_view style);
  ColorRef background() const;

  // Its place in the window: the serial orders paragraphs; its lines are the window's from the
  // sequence number whose low 32 bits are firstLineBits (TextView::firstLineOf gives the whole),
  // lineCount of them (below). The record is 32 bytes, as the scroll-back holds a hundred thousand.
  std::uint64_t serial = 0;

  // Colours and links of the content: findSpans makes them once (the links are kept with the
  // paragraph), until new content comes.
  bool spansReady() const { return !hasMarkup_ || spansReady_; }
  void findSpans();
  const std::vector<TextSpan>& spans() const;
  const std::vector<std::shared_ptr<LinkData>>& links() const;
  // The links repaint their owner when their look changes; null forgets it.
  void setLinkOwner(void* owner, void (*repaint)(void*)) {
    if (const Found* found = this->found()) setOwnerOfLinks(*found, owner, repaint);
  }

  // Its text took no line: the window is too narrow for any.
  bool squeezed() const { return squeezed_; }
  void setSqueezed(bool squeezed) { squeezed_ = squeezed; }

  // Asks the processor to bring the paragraph's record in: trimming an old paragraph frees
  // memory long out of the cache.
  void prefetch() const { __builtin_prefetch(record_); }

 private:
  // Made when the spans are first found (a paint): a stored line that is never shown again does
  // not carry them.
  struct Found {
    std::vector<TextSpan> spans;
    std::vector<std::shared_ptr<LinkData>> links;
  };
  static std::uint32_t timeBits(std::int64_t epochSeconds) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(epochSeconds, 0, 0xFFFFFFFF));
  }
  // The start tag's background colour, where it has one.
  ColorRef readElement(const TeskDomNode& element);
  void readText(TextStore& store, std::string_view markup, std::string_view startTag, ColorRef background);
  // The record: the text behind its length; then, where the content is more than its text, room
  // for what findSpans found; where the element has one, its background colour; then (each where
  // its flag is set) the markup (packed against the text, where its text is the text; none where
  // it is the text) and the start tag, each behind its length. A plain "p" whose only attribute is
  // its style keeps that style and no start tag (isStyleTag): a line taken back as its element and
  // stored again is the paragraph it was, as one extended in place is.
  void keep(TextStore& store, std::string_view text, std::string_view markup, std::string_view startTag,
            ColorRef background);
  bool isStyleTag(std::string_view startTag) const;
  std::uint32_t textSize() const {
    std::uint32_t n = 0;
    std::memcpy(&n, record_, sizeof n);
    return n;
  }
  // Where the parts after the text start.
  const char* afterText() const { return record_ + sizeof(std::uint32_t) + textSize(); }
  Found* found() const {
    // Only findSpans makes one, and new content takes it away.
    if (!hasMarkup_ || !spansReady_) return nullptr;
    Found* found = nullptr;
    std::memcpy(&found, afterText(), sizeof found);
    return found;
  }
  static void setOwnerOfLinks(const Found& found, void* owner, void (*repaint)(void*));
  void dropFound() {
    if (found() != nullptr) setFound(nullptr);
  }
  void setFound(std::unique_ptr<Found> found);
  // The content as markup, added to out.
  void appendMarkup(std::string& out) const;
  std::string_view storedStartTag() const;

  char* record_ = nullptr;
  std::uint32_t time_ = 0;

 public:
  std::uint32_t firstLineBits = 0;
  std::uint32_t lineCount = 0;

 private:
  std::uint16_t style_ = 0;
  std::uint8_t kind_ : 2 = static_cast<std::uint8_t>(Kind::Plain);
  bool mono_ : 1 = false;
  bool onlyComponents_ : 1 = false;
  bool squeezed_ : 1 = false;
  bool hasMarkup_ : 1 = false;    // the content is more than its text
  bool hasStartTag_ : 1 = false;  // the element is not a plain "<p>"
  bool spansReady_ : 1 = false;
  bool hasBackground_ : 1 = false;
  bool packedMarkup_ : 1 = false;  // the markup is kept packed against the text
};

// The text of markup: the tags left out, the entities read.
std::string textOfMarkup(std::string_view markup);
// The same, added to out.
void appendTextOfMarkup(std::string_view markup, std::string& out);
// Whether markup holds a tag or an entity (else it is its own text).
bool holdsMarkup(std::string_view markup);

// Interned names of styles and presets: small numbers stand for them in stored paragraphs.
std::uint16_t internName(std::string_view name);
const std::string& internedName(std::uint16_t index);

}  // namespace kestrane
