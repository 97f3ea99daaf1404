// Laying paragraphs out into lines: word wrap at the layout width, pictures beside the lines,
// and laying the document out again when what the layout depends on changed.
#include <algorithm>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/link/text/TextView.h"

namespace kestrane {

void TextView::appendLine(Paragraph& paragraph, std::size_t from, std::size_t length, int left, int height) {
  // The paragraph's first line is where layoutLines found the end of the lines when it began.
  lines_.push_back({&paragraph, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(length),
                    static_cast<std::uint32_t>(bottom_), static_cast<std::int16_t>(std::clamp(left, -0x8000, 0x7FFF)),
                    static_cast<std::uint16_t>(std::clamp(height, 1, 0x7FFF)), columnMode_});
  bottom_ += height;
  ++paragraph.lineCount;
}

void TextView::forgetSqueezed(Paragraph& paragraph) {
  if (!paragraph.squeezed()) return;
  paragraph.setSqueezed(false);
  --squeezed_;
}

void TextView::layoutParagraph(Paragraph& paragraph, const EmbeddedWindow* obstacle) {
  forgetSqueezed(paragraph);
  layoutLines(paragraph, obstacle);
  if (paragraph.lineCount != 0 || paragraph.isOutput()) return;
  // What takes no line in any width (a paragraph of empty components) is not squeezed.
  if (paragraph.onlyComponents()) {
    std::string scratch;
    if (layoutText(paragraph, scratch).empty()) return;
  }
  paragraph.setSqueezed(true);
  ++squeezed_;
}

void TextView::layoutLines(Paragraph& paragraph, const EmbeddedWindow* obstacle, std::size_t from) {
  if (from == 0) {
    paragraph.lineCount = 0;
    paragraph.firstLineBits = static_cast<std::uint32_t>(firstLineSeq_ + lines_.size());
  }
  if (paragraph.isOutput()) {
    columnMode_ = paragraph.mono();
    return;
  }
  if (layoutWidth_ < 1) return;
  FontMetrics& font = columnMode_ ? column_ : regular_;
  const int height = font.textHeight() + 1;
  std::string scratch;
  const std::string_view text = layoutText(paragraph, scratch);
  if (text.empty()) {
    if (!paragraph.onlyComponents()) appendLine(paragraph, 0, 0, 0, height);
    return;
  }
  const std::size_t n = text.size();
  std::size_t position = from;
  while (position < n) {
    int indent = 0;
    if (obstacle != nullptr && bottom_ >= obstacle->top && bottom_ < obstacle->top + obstacle->height) {
      indent = obstacle->width;
      // A picture wider than the text, and the prompt, put the line below it.
      if (indent > layoutWidth_ || paragraph.kind() == Paragraph::Kind::Prompt) {
        indent = 0;
        bottom_ = obstacle->top + obstacle->height;
      }
    }
    indent += leftMargin_;
    const int fit = font.fit(text.substr(position), layoutWidth_ - indent);
    if (fit < 0) {
      reportWindowsError("LayoutParagraph: GetTextExtentExPoint");
      debugMessage("GetTextExtentExPoint failed on [", false);
      debugMessage(text, false);
      debugMessage("] width=", false);
      logNumber(layoutWidth_, true);
      host_.measuringFailed();
      return;
    }
    // A line that cannot hold a single character ends the paragraph's layout.
    if (fit == 0) break;
    std::size_t end = position + static_cast<std::size_t>(fit);
    if (end < n) {
      // Back from the first character that does not fit to the line's second one, the line ends
      // before the first blank; a word longer than the line is cut where the line is full.
      for (std::size_t i = end; i > position; --i) {
        if (text[i] == ' ') {
          end = i;
          break;
        }
      }
    }
    appendLine(paragraph, position, end - position, indent, height);
    const std::size_t next = text.find_first_not_of(' ', end);
    if (next == std::string_view::npos) break;
    position = next;
  }
}

void TextView::layoutFrom(std::size_t firstParagraph) {
  // A paragraph's pictures stand one below the other from its top, its lines beside them; the
  // lines after it start below the lowest.
  std::size_t next = 0;
  if (firstParagraph < paragraphs_.size()) {
    const std::uint64_t serial = paragraphs_[firstParagraph].serial;
    while (next < embedded_.size() && embedded_[next].paragraph->serial < serial) ++next;
  }
  for (std::size_t i = firstParagraph; i < paragraphs_.size(); ++i) {
    Paragraph& p = paragraphs_[i];
    if (next == embedded_.size() || embedded_[next].paragraph != &p) {
      layoutParagraph(p, nullptr);
      continue;
    }
    EmbeddedWindow beside{0, &p, bottom_, 0, 0};
    for (; next < embedded_.size() && embedded_[next].paragraph == &p; ++next) {
      EmbeddedWindow& picture = embedded_[next];
      picture.top = beside.top + beside.height;
      beside.height += picture.height;
      beside.width = std::max(beside.width, picture.width);
    }
    layoutParagraph(p, &beside);
    bottom_ = std::max(bottom_, beside.top + beside.height);
  }
}

void TextView::relayoutAll(bool moveToEnd) {
  TextSelection::instance().forget(*this);
  firstLineSeq_ += lines_.size();
  lines_.clear();
  offset_ = bottom_ = 0;
  anchorLine_.reset();
  columnMode_ = false;
  layoutParagraph(*firstOutput_, nullptr);
  layoutFrom(0);
  if (moveToEnd) viewPosition_ = std::max(endPosition(), 0);
  viewPosition_ = std::clamp(viewPosition_, 0, std::max(endPosition(), 0));
  scrolledBack_ = viewPosition_ < endPosition();
  placeEmbeddedWindows();
  invalidateAll();
  host_.scrollStateChanged();
}

void TextView::relayoutKeepingView() {
  if (viewPosition_ - viewHeight_ <= 0 || lines_.empty()) {
    relayoutAll(viewAtEnd());
    return;
  }
  const bool atEnd = viewAtEnd();
  // What the user reads at the bottom of the view.
  const Paragraph* notedParagraph = nullptr;
  std::uint32_t notedOffset = 0;
  if (auto at = findLineAt(static_cast<std::int64_t>(viewPosition_) + viewHeight_ - 1)) {
    notedParagraph = lines_[*at].paragraph;
    notedOffset = lines_[*at].offset;
  }
  // The lines from one view height above the view on are laid out again.
  auto above = findLineAt(static_cast<std::int64_t>(viewPosition_) - viewHeight_);
  const Paragraph* from = above ? lines_[*above].paragraph : nullptr;
  const LayoutLine* first = from != nullptr ? lineBySequence(firstLineOf(*from)) : nullptr;
  if (first == nullptr || firstLineOf(*from) == firstLineSeq_) {
    relayoutAll(atEnd);
    return;
  }
  const std::size_t keep = static_cast<std::size_t>(firstLineOf(*from) - firstLineSeq_);
  const LayoutLine anchor = lines_[keep - 1];
  removeLinesAfter(keep);
  anchorLine_ = firstLineSeq_ + keep - 1;
  columnMode_ = anchor.columnFont != 0;
  std::size_t index = static_cast<std::size_t>(anchor.paragraph->serial - paragraphs_.front().serial) + 1;
  if (anchor.paragraph == firstOutput_.get()) index = 0;
  layoutFrom(index);

  const LayoutLine* target = nullptr;
  if (!atEnd && notedParagraph != nullptr) {
    for (std::uint32_t i = 0; i < notedParagraph->lineCount; ++i) {
      const LayoutLine* l = lineBySequence(firstLineOf(*notedParagraph) + i);
      if (l != nullptr && l->offset >= notedOffset) {
        target = l;
        break;
      }
    }
  }
  if (target != nullptr)
    viewPosition_ = static_cast<int>(yOf(*target) + target->height) - viewHeight_;
  else
    viewPosition_ = std::max(endPosition(), 0);
  viewPosition_ = std::clamp(viewPosition_, 0, std::max(endPosition(), 0));
  scrolledBack_ = viewPosition_ < endPosition();
  placeEmbeddedWindows();
  invalidateAll();
  host_.scrollStateChanged();
}

}  // namespace kestrane
