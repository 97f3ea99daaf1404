#include "kestrane/link/text/Paragraph.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/text/LinkData.h"

namespace kestrane {
namespace {

struct Interned {
  std::vector<std::string> names{""};
  std::unordered_map<std::string, std::uint16_t> index{{"", 0}};
};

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
  out.reserve(markup.size());
  std::size_t i = 0;
  while (i < markup.size()) {
    const std::size_t lt = markup.find('<', i);
    const std::size_t stop = lt == std::string_view::npos ? markup.size() : lt;
    if (stop > i) {
      const std::string_view part = markup.substr(i, stop - i);
      if (part.find('&') == std::string_view::npos)
        out.append(part);
      else
        out += TeskDomNode::unescape(part);
    }
    if (lt == std::string_view::npos) break;
    const std::size_t gt = markup.find('>', lt);
    if (gt == std::string_view::npos) break;
    i = gt + 1;
  }
  return out;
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

}  // namespace

std::uint16_t internName(std::string_view name) {
  Interned& t = interned();
  auto it = t.index.find(std::string(name));
  if (it != t.index.end()) return it->second;
  // A hostile server could invent names without end: past the table's size they share one.
  if (t.names.size() >= 0xFFFF) return 0;
  const auto index = static_cast<std::uint16_t>(t.names.size());
  t.names.emplace_back(name);
  t.index.emplace(std::string(name), index);
  return index;
}

const std::string& internedName(std::uint16_t index) {
  const Interned& t = interned();
  return index < t.names.size() ? t.names[index] : t.names[0];
}

Paragraph::Paragraph() : kind_(Kind::Output) {}

Paragraph::Paragraph(const TeskDomNode& element, std::string markup) {
  readElement(element);
  readText(std::move(markup));
}

Paragraph::Paragraph(const TeskDomNode& element, std::string_view markup, std::string text, std::int64_t time,
                     std::string_view style)
    : time_(time) {
  readElement(element);
  if (!style.empty()) style_ = internName(style);
  text_ = std::move(text);
  if (holdsMarkup(markup)) keepMarkup(std::string(markup));
}

Paragraph::Paragraph(std::string_view markup, std::string text, std::int64_t time, std::string_view style)
    : text_(std::move(text)), time_(time) {
  if (!style.empty()) style_ = internName(style);
  if (holdsMarkup(markup)) keepMarkup(std::string(markup));
}

void Paragraph::extendBareText(std::string_view more, std::int64_t time, std::string_view style) {
  text_ += more;
  time_ = time;
  style_ = style.empty() ? 0 : internName(style);
  onlyComponents_ = false;
}

void Paragraph::readElement(const TeskDomNode& element) {
  const std::string& tag = element.startTag();
  if (tag != "<p>") {
    const std::string name = element.getName();
    kind_ = name == "p" ? Kind::Plain : name == "output" ? Kind::Output : name == "prompt" ? Kind::Prompt : Kind::Other;
    // Attributes are read only where the start tag has any.
    if (tag.find(' ') != std::string::npos) {
      if (auto style = element.queryAttribute("style")) style_ = internName(*style);
      if (auto color = element.queryAttribute("bgcolor")) background_ = parseColor(*color, "", false);
      if (kind_ == Kind::Output) mono_ = element.getAttribute("class") == "mono";
    }
    extras().startTag = tag;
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
}

Paragraph::~Paragraph() { setLinkOwner(nullptr, nullptr); }

Paragraph::Extras& Paragraph::extras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

void Paragraph::readText(std::string markup) {
  if (!holdsMarkup(markup)) {
    text_ = std::move(markup);
    if (extras_) {
      extras_->markup.clear();
      extras_->found.reset();
      extras_->spansReady = true;
    }
    return;
  }
  text_ = textOfMarkup(markup);
  keepMarkup(std::move(markup));
}

void Paragraph::keepMarkup(std::string markup) {
  Extras& e = extras();
  e.markup = std::move(markup);
  e.found.reset();
  e.spansReady = false;
}

void Paragraph::setMarkup(std::string markup) {
  setLinkOwner(nullptr, nullptr);
  readText(std::move(markup));
}

std::string Paragraph::markup() const {
  if (extras_ != nullptr && !extras_->markup.empty()) return extras_->markup;
  return text_;
}

std::string Paragraph::name() const {
  switch (kind_) {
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
  std::string tag = extras_ != nullptr && !extras_->startTag.empty() ? extras_->startTag
                    : kind_ == Kind::Output                          ? "<output>"
                                                                     : "<p>";
  // A self-closed start tag is opened, so that the content has a place.
  if (tag.size() >= 2 && tag.compare(tag.size() - 2, 2, "/>") == 0) tag.replace(tag.size() - 2, 2, ">");
  // The name stands right behind "<", up to a blank, "/" or ">".
  const std::size_t nameEnd = std::min(tag.find_first_of(" />", 1), tag.size());
  const std::string name = TeskDomNode::unescape(std::string_view(tag).substr(1, nameEnd > 1 ? nameEnd - 1 : 0));
  auto root = TeskDomNode::createElement("root");
  std::string whole = tag;
  whole += markup();
  whole += "</";
  whole += name;
  whole += '>';
  std::unique_ptr<TeskDomNode> element;
  if (root->parse(whole).empty() && root->firstChild() != nullptr && root->firstChild()->isElement()) {
    element = TeskDomNode::detach(root->firstChild());
  } else {
    element = TeskDomNode::createElement(name.empty() ? "p" : name);
    if (!text_.empty()) element->appendChild(TeskDomNode::createText(text_));
  }
  if (style_ != 0 && !element->queryAttribute("style")) element->setAttribute("style", internedName(style_));
  return element;
}

const std::string& Paragraph::style() const { return internedName(style_); }

void Paragraph::setStyle(std::string_view style) { style_ = internName(style); }

void Paragraph::findSpans() {
  if (extras_ == nullptr || extras_->spansReady) return;
  Extras& e = *extras_;
  e.spansReady = true;
  e.found.reset();
  if (e.markup.empty()) return;
  auto root = TeskDomNode::createElement("root");
  root->parse(e.markup);
  auto found = std::make_unique<Extras::Found>();
  SpanFinder(found->spans, found->links).walk(*root);
  if (!found->spans.empty() || !found->links.empty()) e.found = std::move(found);
}

const std::vector<TextSpan>& Paragraph::spans() const {
  return extras_ != nullptr && extras_->found != nullptr ? extras_->found->spans : noSpans();
}

const std::vector<std::shared_ptr<LinkData>>& Paragraph::links() const {
  return extras_ != nullptr && extras_->found != nullptr ? extras_->found->links : noLinks();
}

void Paragraph::setLinkOwner(void* owner, void (*repaint)(void*)) {
  if (extras_ == nullptr) return;
  for (const auto& link : links()) link->setOwner(owner, repaint);
}

}  // namespace kestrane
