#include "kestrane/link/text/Paragraph.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/text/PackedMarkup.h"

namespace kestrane {
namespace {

struct Interned {
  std::vector<std::string> names{""};
  std::unordered_map<std::string, std::uint16_t> index{{"", 0}};
};

// The last name asked for, apart from the table: plain bytes set before any code runs, read
// without the guard of the table's first use. A longer name is not kept here.
struct LastInterned {
  static constexpr std::size_t kMost = 32;
  // Whether text is the name kept, compared a word at a time here rather than through a call: it
  // is asked for nearly every line.
  bool is(std::string_view text) const {
    const std::size_t n = text.size();
    if (n != size) return false;
    const char* t = text.data();
    if (n < sizeof(std::uint64_t)) {
      for (std::size_t i = 0; i < n; ++i) {
        if (t[i] != bytes[i]) return false;
      }
      return true;
    }
    // Words from the start, and the last word (which may overlap the one before it).
    for (std::size_t i = 0; i + sizeof(std::uint64_t) <= n; i += sizeof(std::uint64_t)) {
      if (word(t + i) != word(bytes + i)) return false;
    }
    return word(t + n - sizeof(std::uint64_t)) == word(bytes + n - sizeof(std::uint64_t));
  }
  static std::uint64_t word(const char* at) {
    std::uint64_t w = 0;
    std::memcpy(&w, at, sizeof w);
    return w;
  }
  void set(std::string_view text, std::uint16_t at) {
    if (text.size() > kMost) {
      size = 0;
      index = 0;
      return;
    }
    // An empty view may have no data at all, which memcpy must not be given.
    if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
    size = text.size();
    index = at;
  }
  char bytes[kMost] = {};
  std::size_t size = 0;
  std::uint16_t index = 0;
};
constinit LastInterned lastInterned;

// A cache of the run, never reset: paragraphs anywhere hold its indices, and a name's index
// changes nothing of how it is shown.
Interned& interned() {
  static Interned table;
  return table;
}

const std::vector<TextSpan>& noSpans() {
  static const std::vector<TextSpan> none;
  return none;
}

const std::vector<std::shared_ptr<LinkData>>& noLinks() {
  static const std::vector<std::shared_ptr<LinkData>> none;
  return none;
}

}  // namespace

bool holdsMarkup(std::string_view markup) {
  // An empty view may have no data at all, which memchr must not be given.
  if (markup.empty()) return false;
  return std::memchr(markup.data(), '<', markup.size()) != nullptr ||
         std::memchr(markup.data(), '&', markup.size()) != nullptr;
}

std::string textOfMarkup(std::string_view markup) {
  std::string out;
  appendTextOfMarkup(markup, out);
  return out;
}

void appendTextOfMarkup(std::string_view markup, std::string& out) {
  out.reserve(out.size() + markup.size());
  std::size_t i = 0;
  while (i < markup.size()) {
    const std::size_t lt = markup.find('<', i);
    const std::size_t stop = lt == std::string_view::npos ? markup.size() : lt;
    if (stop > i) {
      const std::string_view part = markup.substr(i, stop - i);
      if (part.find('&') == std::string_view::npos)
        out.append(part);
      else
        TeskDomNode::appendUnescaped(part, out);
    }
    if (lt == std::string_view::npos) break;
    const std::size_t gt = markup.find('>', lt);
    if (gt == std::string_view::npos) break;
    i = gt + 1;
  }
}

namespace {

// Walks an element's content, adding a span for each inline element that colours or links text.
class SpanFinder {
 public:
  SpanFinder(std::vector<TextSpan>& spans, std::vector<std::shared_ptr<LinkData>>& links)
      : spans_(spans), links_(links) {}

  void walk(const TeskDomNode& element) {
    for (const TeskDomNode* child = element.firstChild(); child != nullptr; child = child->nextSibling()) {
      if (!child->isElement()) {
        position_ += static_cast<int>(child->getUnescapedText().size());
        continue;
      }
      const int start = position_;
      const std::size_t at = spans_.size();
      walk(*child);
      add(*child, start, position_, at);
    }
  }

 private:
  // The element's spans go before those of its content, as they were opened first.
  void add(const TeskDomNode& element, int start, int end, std::size_t at) {
    const std::string name = element.getName();
    auto put = [&](TextSpan span) {
      span.start = start;
      span.end = end;
      spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(at++), span);
    };
    if (name == "a" || name == "d") {
      links_.push_back(LinkData::create(element));
      put({TextSpan::Kind::Link, 0, 0, kNoColor, static_cast<int>(links_.size() - 1)});
    } else if (name == "span") {
      if (auto color = element.queryAttribute("color")) {
        const ColorRef c = parseColor(*color, "", true);
        if (c != kNoColor) put({TextSpan::Kind::Color, 0, 0, c, 0});
      }
      if (auto color = element.queryAttribute("bgcolor")) {
        const ColorRef c = parseColor(*color, "", false);
        if (c != kNoColor) put({TextSpan::Kind::BkColor, 0, 0, c, 0});
      }
    } else if (name == "preset") {
      put({TextSpan::Kind::Preset, 0, 0, kNoColor, internName(element.getAttribute("id"))});
    } else if (name == "b") {
      put({TextSpan::Kind::Preset, 0, 0, kNoColor, internName("bold")});
    }
  }

  std::vector<TextSpan>& spans_;
  std::vector<std::shared_ptr<LinkData>>& links_;
  int position_ = 0;
};

// The table's look-up, apart so that the common case (internName) sets up no frame for its strings.
[[gnu::noinline]] std::uint16_t internNameInTable(std::string_view name) {
  Interned& t = interned();
  auto it = t.index.find(std::string(name));
  if (it == t.index.end()) {
    // A hostile server could invent names without end: past the table's size they share one.
    if (t.names.size() >= 0xFFFF) return 0;
    const auto index = static_cast<std::uint16_t>(t.names.size());
    t.names.emplace_back(name);
    it = t.index.emplace(std::string(name), index).first;
  }
  lastInterned.set(name, it->second);
  return it->second;
}

}  // namespace

std::uint16_t internName(std::string_view name) {
  // Lines in a row mostly share their style: the last name asked for is compared first.
  if (lastInterned.is(name)) return lastInterned.index;
  return internNameInTable(name);
}

const std::string& internedName(std::uint16_t index) {
  const Interned& t = interned();
  return index < t.names.size() ? t.names[index] : t.names[0];
}

namespace {

// Where a paragraph's markup is packed before it is placed in its record, kept between lines.
struct PackScratch {
  char* room(std::size_t size) {
    if (size > capacity) {
      capacity = std::max(size, 2 * capacity);
      bytes = std::make_unique_for_overwrite<char[]>(capacity);
    }
    return bytes.get();
  }
  std::unique_ptr<char[]> bytes;
  std::size_t capacity = 0;
};
constinit PackScratch packScratch;

std::uint8_t kindBits(Paragraph::Kind kind) { return static_cast<std::uint8_t>(kind); }

// A length before a part of a paragraph's record (unaligned: the record is packed).
void putRecordLength(char*& at, std::size_t length) {
  const auto n = static_cast<std::uint32_t>(length);
  std::memcpy(at, &n, sizeof n);
  at += sizeof n;
}

std::string_view recordPart(const char*& at) {
  std::uint32_t n = 0;
  std::memcpy(&n, at, sizeof n);
  const std::string_view part(at + sizeof n, n);
  at += sizeof n + n;
  return part;
}

}  // namespace

Paragraph::Paragraph(TextStore& store) : kind_(kindBits(Kind::Output)) { keep(store, {}, {}, {}, kNoColor); }

Paragraph::Paragraph(TextStore& store, const TeskDomNode& element, std::string_view markup) {
  const ColorRef background = readElement(element);
  readText(store, markup, element.startTag(), background);
}

Paragraph::Paragraph(TextStore& store, const TeskDomNode& element, std::string_view markup, std::string_view text,
                     std::int64_t time, std::string_view style)
    : time_(timeBits(time)) {
  const ColorRef background = readElement(element);
  if (!style.empty()) style_ = internName(style);
  keep(store, text, markup, element.startTag(), background);
}

Paragraph::Paragraph(TextStore& store, std::string_view markup, std::string_view text, std::int64_t time,
                     std::string_view style)
    : time_(timeBits(time)) {
  if (!style.empty()) style_ = internName(style);
  // Markup given as its own text (the same characters) holds no markup.
  const bool isItsText = markup.data() == text.data() && markup.size() == text.size();
  keep(store, text, isItsText ? std::string_view() : markup, {}, kNoColor);
}

void Paragraph::keep(TextStore& store, std::string_view text, std::string_view markup, std::string_view startTag,
                     ColorRef background) {
  if (!startTag.empty() && (startTag == "<p>" || isStyleTag(startTag))) startTag = {};
  dropFound();
  // Markup is kept packed against the text, unless its text is not this text. Markup that packs
  // into runs of the text alone, as many bytes as the text, is the text: none is kept. Only
  // markup that does not pack is looked at for tags and entities.
  bool isPacked = false;
  if (!markup.empty()) {
    char* room = packScratch.room(packedMarkupBound(markup.size()));
    if (const auto packed = packMarkup(markup, text, room)) {
      isPacked = markup.size() != text.size();
      markup = isPacked ? std::string_view(room, *packed) : std::string_view();
    } else if (!holdsMarkup(markup)) {
      markup = {};
    }
  }
  std::size_t size = sizeof(std::uint32_t) + text.size();
  if (!markup.empty()) size += sizeof(Found*) + sizeof(std::uint32_t) + markup.size();
  if (background != kNoColor) size += sizeof background;
  if (!startTag.empty()) size += sizeof(std::uint32_t) + startTag.size();
  // The parts may lie in the record they replace: it goes only once the new one is written.
  char* record = store.place(size);
  char* at = record;
  putRecordLength(at, text.size());
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  at += text.size();
  if (!markup.empty()) {
    constexpr Found* kNone = nullptr;
    std::memcpy(at, &kNone, sizeof kNone);
    at += sizeof kNone;
  }
  if (background != kNoColor) {
    std::memcpy(at, &background, sizeof background);
    at += sizeof background;
  }
  if (!markup.empty()) {
    putRecordLength(at, markup.size());
    std::memcpy(at, markup.data(), markup.size());
    at += markup.size();
  }
  if (!startTag.empty()) {
    putRecordLength(at, startTag.size());
    std::memcpy(at, startTag.data(), startTag.size());
  }
  if (record_ != nullptr) TextStore::release(record_);
  record_ = record;
  hasMarkup_ = !markup.empty();
  packedMarkup_ = isPacked;
  hasStartTag_ = !startTag.empty();
  hasBackground_ = background != kNoColor;
}

bool Paragraph::isStyleTag(std::string_view startTag) const {
  // What toElement writes for a plain paragraph with its style, and nothing else.
  constexpr std::string_view kStyled = "<p style=\"";
  if (style_ == 0 || !startTag.starts_with(kStyled)) return false;
  const std::string value = TeskDomNode::escape(style());
  return startTag.size() == kStyled.size() + value.size() + 2 &&
         startTag.substr(kStyled.size(), value.size()) == value && startTag.ends_with("\">");
}

void Paragraph::setFound(std::unique_ptr<Found> found) {
  if (!hasMarkup_) return;
  delete this->found();
  Found* kept = found.release();
  std::memcpy(record_ + sizeof(std::uint32_t) + textSize(), &kept, sizeof kept);
}

ColorRef Paragraph::background() const {
  if (!hasBackground_) return kNoColor;
  ColorRef color = kNoColor;
  std::memcpy(&color, afterText() + (hasMarkup_ ? sizeof(Found*) : 0), sizeof color);
  return color;
}

void Paragraph::appendMarkup(std::string& out) const {
  if (!hasMarkup_) {
    out += text();
    return;
  }
  const char* at = afterText() + sizeof(Found*) + (hasBackground_ ? sizeof(ColorRef) : 0);
  const std::string_view stored = recordPart(at);
  if (packedMarkup_)
    unpackMarkup(stored, text(), out);
  else
    out += stored;
}

std::string_view Paragraph::storedStartTag() const {
  if (!hasStartTag_) return {};
  const char* at = afterText() + (hasMarkup_ ? sizeof(Found*) : 0) + (hasBackground_ ? sizeof(ColorRef) : 0);
  if (hasMarkup_) recordPart(at);
  return recordPart(at);
}

void Paragraph::extendBareText(std::string_view more, std::int64_t time, std::string_view style) {
  TextStore& store = TextStore::of(record_);
  const std::uint32_t size = textSize();
  const std::size_t whole = sizeof size + size;
  if (!hasMarkup_ && !hasStartTag_ && !hasBackground_ && store.grow(record_, whole, whole + more.size())) {
    if (!more.empty()) std::memcpy(record_ + whole, more.data(), more.size());
    char* at = record_;
    putRecordLength(at, size + more.size());
  } else {
    std::string text(this->text());
    text += more;
    keep(store, text, {}, {}, background());
  }
  time_ = timeBits(time);
  style_ = style.empty() ? 0 : internName(style);
  onlyComponents_ = false;
}

ColorRef Paragraph::readElement(const TeskDomNode& element) {
  ColorRef background = kNoColor;
  const std::string& tag = element.startTag();
  if (tag != "<p>") {
    const std::string name = element.getName();
    const Kind kind = name == "p"        ? Kind::Plain
                      : name == "output" ? Kind::Output
                      : name == "prompt" ? Kind::Prompt
                                         : Kind::Other;
    kind_ = kindBits(kind);
    // Attributes are read only where the start tag has any.
    if (tag.find(' ') != std::string::npos) {
      if (auto style = element.queryAttribute("style")) style_ = internName(*style);
      if (auto color = element.queryAttribute("bgcolor")) background = parseColor(*color, "", false);
      if (kind == Kind::Output) mono_ = element.getAttribute("class") == "mono";
    }
  }
  if (element.firstChild() != nullptr) {
    onlyComponents_ = true;
    for (const TeskDomNode* c = element.firstChild(); c != nullptr; c = c->nextSibling()) {
      if (!c->isElement() || c->getName() != "compDef") {
        onlyComponents_ = false;
        break;
      }
    }
  }
  return background;
}

Paragraph::~Paragraph() {
  setLinkOwner(nullptr, nullptr);
  dropFound();
  TextStore::release(record_);
}

void Paragraph::readText(TextStore& store, std::string_view markup, std::string_view startTag, ColorRef background) {
  dropFound();
  spansReady_ = false;
  if (!holdsMarkup(markup)) {
    keep(store, markup, {}, startTag, background);
    return;
  }
  keep(store, textOfMarkup(markup), markup, startTag, background);
}

void Paragraph::setMarkup(std::string_view markup) {
  setLinkOwner(nullptr, nullptr);
  readText(TextStore::of(record_), markup, storedStartTag(), background());
}

std::string Paragraph::markup() const {
  std::string out;
  appendMarkup(out);
  return out;
}

std::string Paragraph::name() const {
  switch (kind()) {
    case Kind::Plain:
      return "p";
    case Kind::Output:
      return "output";
    case Kind::Prompt:
      return "prompt";
    case Kind::Other:
      break;
  }
  auto element = toElement();
  return element ? element->getName() : "p";
}

std::unique_ptr<TeskDomNode> Paragraph::toElement() const {
  std::string tag = hasStartTag_ ? std::string(storedStartTag()) : kind() == Kind::Output ? "<output>" : "<p>";
  // A self-closed start tag is opened, so that the content has a place.
  if (tag.size() >= 2 && tag.compare(tag.size() - 2, 2, "/>") == 0) tag.replace(tag.size() - 2, 2, ">");
  // The name stands right behind "<", up to a blank, "/" or ">".
  const std::size_t nameEnd = std::min(tag.find_first_of(" />", 1), tag.size());
  const std::string name = TeskDomNode::unescape(std::string_view(tag).substr(1, nameEnd > 1 ? nameEnd - 1 : 0));
  auto root = TeskDomNode::createElement("root");
  std::string whole = tag;
  appendMarkup(whole);
  whole += "</";
  whole += name;
  whole += '>';
  std::unique_ptr<TeskDomNode> element;
  if (root->parse(whole).empty() && root->firstChild() != nullptr && root->firstChild()->isElement()) {
    element = TeskDomNode::detach(root->firstChild());
  } else {
    element = TeskDomNode::createElement(name.empty() ? "p" : name);
    if (textSize() != 0) element->appendChild(TeskDomNode::createText(std::string(text())));
  }
  if (style_ != 0 && !element->queryAttribute("style")) element->setAttribute("style", internedName(style_));
  return element;
}

const std::string& Paragraph::style() const { return internedName(style_); }

void Paragraph::setStyle(std::string_view style) { style_ = internName(style); }

void Paragraph::findSpans() {
  if (!hasMarkup_ || spansReady_) return;
  spansReady_ = true;
  dropFound();
  auto root = TeskDomNode::createElement("root");
  root->parse(markup());
  auto found = std::make_unique<Found>();
  SpanFinder(found->spans, found->links).walk(*root);
  if (!found->spans.empty() || !found->links.empty()) setFound(std::move(found));
}

const std::vector<TextSpan>& Paragraph::spans() const {
  const Found* found = this->found();
  return found != nullptr ? found->spans : noSpans();
}

const std::vector<std::shared_ptr<LinkData>>& Paragraph::links() const {
  const Found* found = this->found();
  return found != nullptr ? found->links : noLinks();
}

void Paragraph::setOwnerOfLinks(const Found& found, void* owner, void (*repaint)(void*)) {
  for (const auto& link : found.links) link->setOwner(owner, repaint);
}

}  // namespace kestrane
