#include "kestrane/link/text/TextView.h"

#include <algorithm>
#include <ctime>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/text/TextSelection.h"

namespace kestrane {
namespace {

// Embedded windows by their paragraphs' order.
struct SerialOrder {
  bool operator()(const EmbeddedWindow& e, std::uint64_t serial) const { return e.paragraph->serial < serial; }
  bool operator()(std::uint64_t serial, const EmbeddedWindow& e) const { return serial < e.paragraph->serial; }
};

}  // namespace

std::string timeStampText(std::int64_t epochSeconds) {
  // A cache: the text changes once a minute, so the last one made is kept.
  static std::int64_t cachedMinute = -1;
  static std::string cached;
  const std::int64_t minute = epochSeconds / 60;
  if (minute == cachedMinute) return cached;
  const std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[24];
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  std::snprintf(text, sizeof text, "%d:%02d %s", hour, local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
  cachedMinute = minute;
  cached = text;
  return cached;
}

TextView::TextView(TextViewHost& host) : host_(host), firstOutput_(std::make_unique<Paragraph>(store_)) {}

TextView::~TextView() {
  TextSelection::instance().forget(*this);
  for (Paragraph& p : paragraphs_) p.setLinkOwner(nullptr, nullptr);
}

void TextView::setFonts(const platform::LogicalFont& regular, const platform::LogicalFont& column) {
  regular_.setFont(regular);
  column_.setFont(column);
}

// --- content

void TextView::repaintLinks(void* view) { static_cast<TextView*>(view)->invalidateAll(); }

void TextView::adopt(Paragraph& paragraph) { paragraph.setLinkOwner(this, &TextView::repaintLinks); }

void TextView::appended(Paragraph& p) {
  p.serial = nextSerial_++;
  adopt(p);
  layoutParagraph(p, embedded_.empty() ? nullptr : &embedded_.back());
}

Paragraph* TextView::paragraphAt(std::size_t index) {
  return index < paragraphs_.size() ? &paragraphs_[index] : nullptr;
}

const Paragraph* TextView::paragraphAt(std::size_t index) const {
  return index < paragraphs_.size() ? &paragraphs_[index] : nullptr;
}

Paragraph* TextView::findParagraph(std::uint64_t serial) {
  return const_cast<Paragraph*>(static_cast<const TextView*>(this)->findParagraph(serial));
}

const Paragraph* TextView::findParagraph(std::uint64_t serial) const {
  if (paragraphs_.empty()) return nullptr;
  const std::uint64_t first = paragraphs_.front().serial;
  if (serial < first || serial - first >= paragraphs_.size()) return nullptr;
  return &paragraphs_[serial - first];
}

bool TextView::contains(const Paragraph* paragraph) const {
  if (paragraph == nullptr) return false;
  if (paragraph == firstOutput_.get()) return true;
  return findParagraph(paragraph->serial) == paragraph;
}

void TextView::paragraphGoing(Paragraph& paragraph) {
  // Its pictures leave their places; their makers end the windows as they hear of it.
  if (!embedded_.empty()) {
    const auto [first, last] = std::equal_range(embedded_.begin(), embedded_.end(), paragraph.serial, SerialOrder{});
    embedded_.erase(first, last);
  }
  host_.paragraphGoing(paragraph);
  if (const auto& links = paragraph.links(); !links.empty()) {
    if (auto hovered = hoverLink(); hovered && std::find(links.begin(), links.end(), hovered) != links.end())
      clearHoverLine();
    paragraph.setLinkOwner(nullptr, nullptr);
  }
  if (open_ == &paragraph) open_ = nullptr;
}

std::unique_ptr<TeskDomNode> TextView::takeOpenParagraph() {
  Paragraph* open = open_;
  if (open == nullptr || paragraphs_.empty() || &paragraphs_.back() != open) {
    open_ = nullptr;
    return nullptr;
  }
  paragraphGoing(*open);
  const bool atEnd = viewAtEnd();
  std::int64_t removed = 0;
  std::size_t keep = lines_.size();
  while (keep > 0 && lines_[keep - 1].paragraph == open) removed += lines_[--keep].height;
  const std::int64_t stripTop = bottom_ - removed - offset_ - viewPosition_;
  removeLinesAfter(keep);
  if (!atEnd && documentHeight() <= viewPosition_) scrollTo(documentHeight() - 1);
  std::unique_ptr<TeskDomNode> taken = open->toElement();
  forgetSqueezed(*open);
  paragraphs_.pop_back();
  --nextSerial_;
  host_.invalidate({0, static_cast<int>(std::max<std::int64_t>(stripTop, 0)), layoutWidth_,
                    static_cast<int>(std::clamp<std::int64_t>(stripTop + removed, 0, 1 << 30))});
  host_.scrollStateChanged();
  return taken;
}

bool TextView::detachOpenLines() {
  Paragraph* open = open_;
  if (open == nullptr || paragraphs_.empty() || &paragraphs_.back() != open || !open->isBareText() ||
      !embedded_.empty() || open->lineCount == 0 || open->squeezed())
    return false;
  // Its lines are the last ones of the document.
  const std::size_t count = lines_.size();
  const std::uint64_t first = firstLineOf(*open);
  if (first < firstLineSeq_ || first - firstLineSeq_ + open->lineCount != count) return false;
  // The lines before its last hold the same text once more is added: only the last is laid out
  // again, so that a line continued piece by piece costs each piece, not the line so far. A time
  // stamp at the end of the text changes with the time: then all of it is laid out again.
  const std::size_t keep = count - (showTimeStamps_ ? open->lineCount : 1);
  std::int64_t removed = 0;
  auto firstRemoved = lines_.end();
  for (std::size_t n = count - keep; n > 0; --n) removed += (--firstRemoved)->height;
  const bool atEnd = viewAtEnd();
  const std::int64_t heightAfter = std::clamp<std::int64_t>(bottom_ - removed - offset_, 1, 1 << 30);
  // Taking the lines out would scroll the view there: that is takeOpenParagraph's to do.
  if (!atEnd && heightAfter <= viewPosition_) return false;
  paragraphGoing(*open);
  const std::int64_t stripTop = bottom_ - removed - offset_ - viewPosition_;
  detachedFrom_ = keep == count - open->lineCount ? 0 : firstRemoved->offset;
  open->lineCount -= static_cast<std::uint32_t>(count - keep);
  removeLinesAfter(keep);
  host_.invalidate({0, static_cast<int>(std::max<std::int64_t>(stripTop, 0)), layoutWidth_,
                    static_cast<int>(std::clamp<std::int64_t>(stripTop + removed, 0, 1 << 30))});
  host_.scrollStateChanged();
  return true;
}

Paragraph& TextView::extendOpenParagraph(std::string_view more, std::int64_t time, std::string_view style) {
  Paragraph& p = paragraphs_.back();
  p.extendBareText(more, time, style);
  if (detachedFrom_ == 0)
    layoutParagraph(p, nullptr);
  else
    layoutLines(p, nullptr, detachedFrom_);
  detachedFrom_ = 0;
  return p;
}

void TextView::clear() {
  open_ = nullptr;
  scrolledBack_ = false;
  columnMode_ = false;
  embedded_.clear();
  for (Paragraph& p : paragraphs_) paragraphGoing(p);
  TextSelection::instance().forget(*this);
  firstLineSeq_ += lines_.size();
  lines_.clear();
  anchorLine_.reset();
  paragraphs_.clear();
  squeezed_ = 0;
  firstOutput_ = std::make_unique<Paragraph>(store_);
  offset_ = bottom_ = 0;
  viewPosition_ = 0;
}

// --- lines and geometry

const LayoutLine* TextView::lineBySequence(std::uint64_t sequence) const {
  if (sequence < firstLineSeq_ || sequence - firstLineSeq_ >= lines_.size()) return nullptr;
  return &lines_[sequence - firstLineSeq_];
}

std::optional<std::size_t> TextView::findLineAt(std::int64_t y) const {
  const std::size_t n = lines_.size();
  if (n == 0) return std::nullopt;
  const std::int64_t height = documentHeight();
  std::int64_t guess = static_cast<std::int64_t>(n) * std::max<std::int64_t>(y, 0) / height;
  std::size_t i = static_cast<std::size_t>(std::clamp<std::int64_t>(guess, 0, static_cast<std::int64_t>(n) - 1));
  while (i > 0 && yOf(lines_[i]) > y) --i;
  while (i + 1 < n && yOf(lines_[i]) + lines_[i].height <= y) ++i;
  return i;
}

std::string_view TextView::layoutText(const Paragraph& paragraph, std::string& scratch) const {
  if (!showTimeStamps_) return paragraph.text();
  scratch = paragraph.text();
  scratch += " [";
  scratch += timeStampText(paragraph.time());
  scratch += ']';
  return scratch;
}

std::string_view TextView::lineText(const LayoutLine& line, std::string& scratch) const {
  const std::string_view text = line.paragraph->text();
  if (line.offset + line.length <= text.size()) return std::string_view(text).substr(line.offset, line.length);
  const std::string_view whole = layoutText(*line.paragraph, scratch);
  if (line.offset >= whole.size()) return {};
  return whole.substr(line.offset, line.length);
}

std::string TextView::shownText() const {
  std::string shown;
  const auto first = findLineAt(viewPosition_);
  if (!first) return shown;
  std::string scratch;
  const std::int64_t end = static_cast<std::int64_t>(viewPosition_) + viewHeight_;
  for (std::size_t i = *first; i < lines_.size() && yOf(lines_[i]) < end; ++i) {
    if (i > *first) shown += '\n';
    shown += lineText(lines_[i], scratch);
  }
  return shown;
}

void TextView::removeLinesAfter(std::size_t keep) {
  const std::size_t count = lines_.size();
  if (keep >= count) return;
  const std::uint64_t first = firstLineSeq_ + keep;
  const std::uint64_t last = firstLineSeq_ + count - 1;
  dropReferencesTo(first, last);
  // Taken from the back one by one: mostly a line or two go, where a ranged erase of a deque
  // costs more than the lines.
  for (std::size_t n = count - keep; n > 1; --n) lines_.pop_back();
  bottom_ = topOf(lines_.back());
  lines_.pop_back();
}

void TextView::dropReferencesTo(std::uint64_t first, std::uint64_t last) {
  TextSelection::instance().linesGoing(*this, first, last);
  if (anchorLine_ && *anchorLine_ >= first && *anchorLine_ <= last) anchorLine_.reset();
}

int TextView::trimOldest(std::size_t limit, std::size_t lines, std::size_t paragraphs) {
  std::int64_t removed = 0;
  TextSelection& selection = TextSelection::instance();
  // Both counted as they go: a deque's size is worked out from its blocks each time it is asked.
  // Lines count, not paragraphs: a paragraph of empty components takes none and stays. Text too
  // wide for the window takes none either, yet is bounded as the line it would be.
  while (lines + squeezed_ > limit && paragraphs > 1) {
    // The paragraphs that go next, a few at each step, are brought into the cache ahead.
    if (paragraphs > 8) {
      __builtin_prefetch(&paragraphs_[8]);
      paragraphs_[4].prefetch();
    }
    Paragraph& oldest = paragraphs_.front();
    // A trimmed format switch still holds for what follows it.
    if (oldest.isOutput()) firstOutput_->setMono(oldest.mono());
    // Pictures, components and links let go first; the lines go next, the paragraph last.
    paragraphGoing(oldest);
    while (lines > 0 && lines_.front().paragraph == &oldest) {
      const std::uint64_t sequence = firstLineSeq_;
      if (selection.active() && selection.view() == this && selection.earlier().line == sequence) {
        debugMessage("selection scrolled off", true);
        selection.drop();
        invalidateAll();
      }
      if (anchorLine_ && *anchorLine_ == sequence) anchorLine_.reset();
      removed += lines_.front().height;
      lines_.pop_front();
      --lines;
      ++firstLineSeq_;
    }
    forgetSqueezed(oldest);
    paragraphs_.pop_front();
    --paragraphs;
  }
  if (removed == 0) return 0;
  // The remaining text stays where it was on the screen.
  offset_ += removed;
  viewPosition_ -= static_cast<int>(removed);
  return static_cast<int>(removed);
}

void TextView::scrollTo(int position) {
  if (anchorLine_) {
    const LayoutLine* anchor = lineBySequence(*anchorLine_);
    if (anchor != nullptr && position < yOf(*anchor)) {
      // The older lines still carry their former layout: all of it is laid out again, and the
      // view comes back to the paragraph it was asked to show; asked for the end (as the snap
      // below takes it), it shows the end of the text laid out anew.
      const bool toEnd = position >= endPosition() - 5;
      std::uint64_t noted = 0;
      if (auto at = findLineAt(static_cast<std::int64_t>(position) + viewHeight_ - 1)) {
        const Paragraph* p = lines_[*at].paragraph;
        noted = p->serial + (p == &paragraphs_.back() ? 0 : 1);
      }
      relayoutAll(false);
      if (toEnd) {
        position = endPosition();
      } else if (position != 0) {
        if (Paragraph* p = findParagraph(noted); p != nullptr && lineBySequence(firstLineOf(*p)) != nullptr)
          position = static_cast<int>(yOf(*lineBySequence(firstLineOf(*p)))) - viewHeight_;
      }
    }
  }
  const int largest = endPosition();
  if (position >= largest - 5) position = largest;
  scrolledBack_ = position < largest;
  position = std::clamp(position, 0, std::max(largest, 0));
  if (position != viewPosition_) {
    viewPosition_ = position;
    invalidateAll();
    placeEmbeddedWindows();
  }
  host_.scrollStateChanged();
}

// --- pictures

const EmbeddedWindow* TextView::embeddedOf(const Paragraph* paragraph) const {
  for (const EmbeddedWindow& e : embedded_) {
    if (e.paragraph == paragraph) return &e;
  }
  return nullptr;
}

void TextView::addEmbeddedWindow(const Paragraph& paragraph, skin::WindowId window, int width, int height) {
  // A picture may come after pictures of later paragraphs: its place is its paragraph's, and the
  // layout gives it its top, moving what follows below it.
  const auto at = std::upper_bound(embedded_.begin(), embedded_.end(), paragraph.serial, SerialOrder{});
  embedded_.insert(at, EmbeddedWindow{window, &paragraph, 0, width, height});
  relayoutAll(viewAtEnd());
}

void TextView::removeEmbeddedWindow(skin::WindowId window) {
  const auto it = std::find_if(embedded_.begin(), embedded_.end(),
                               [window](const EmbeddedWindow& e) { return e.window == window; });
  if (it == embedded_.end()) return;
  embedded_.erase(it);
  relayoutAll(viewAtEnd());
}

void TextView::placeEmbeddedWindows() {
  for (const EmbeddedWindow& e : embedded_)
    host_.moveEmbedded(e.window, 0, static_cast<int>(e.top - offset_ - viewPosition_));
}

void TextView::invalidateAll() { host_.invalidate({0, 0, std::max(layoutWidth_, 0), std::max(viewHeight_, 0)}); }

void TextView::followDown(int pixels, std::int64_t changedFrom) {
  // Pictures are windows of their own, moved by placeEmbeddedWindows: those paint all of it.
  if (pixels <= 0 || pixels >= viewHeight_ || !embedded_.empty() || !host_.moveUp(pixels)) {
    invalidateAll();
    return;
  }
  const std::int64_t newInView = std::clamp<std::int64_t>(changedFrom - viewPosition_, 0, viewHeight_);
  host_.invalidate({0, static_cast<int>(newInView), layoutWidth_, viewHeight_});
  if (const int whole = wholeLinesFrom(); whole > 0) host_.invalidate({0, 0, layoutWidth_, whole});
}

void TextView::invalidateLines(std::uint64_t first, std::uint64_t last) {
  const LayoutLine* a = lineBySequence(first);
  const LayoutLine* b = lineBySequence(last);
  if (a == nullptr || b == nullptr) {
    invalidateAll();
    return;
  }
  const std::int64_t top = yOf(*a) - viewPosition_;
  const std::int64_t bottom = yOf(*b) + b->height - viewPosition_;
  if (bottom <= 0 || top >= viewHeight_) return;
  host_.invalidate({0, static_cast<int>(std::max<std::int64_t>(top, 0)), layoutWidth_,
                    static_cast<int>(std::min<std::int64_t>(bottom, viewHeight_))});
}

}  // namespace kestrane
