// Painting the lines in view, and finding the text and the link under the mouse.
#include <algorithm>

#include "kestrane/core/ui/PresetStyle.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/text/TextCanvas.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/link/text/TextView.h"

namespace kestrane {

// Gathers the links and colours of the paragraph's spans that reach into the line, as positions
// counted from the line's start. Spans carry paragraph offsets: a line at offset 40 with length 30
// covers 40 to 70, so a span from 35 to 50 is clipped to 40 to 50 and becomes 0 to 10.
LineMarkers TextView::markersFor(const LayoutLine& line) {
  LineMarkers markers;
  Paragraph& p = *line.paragraph;
  if (!p.hasElements()) return markers;
  // Spans are found late, the first time a line of the paragraph is painted or asked for a link;
  // linkAt takes the same two steps.
  if (!p.spansReady()) {
    p.findSpans();
    adopt(p);
  }
  const int from = static_cast<int>(line.offset);
  const int to = from + static_cast<int>(line.length);
  for (const TextSpan& span : p.spans()) {
    // The part of the element inside this line; an element that leaves nothing here adds nothing.
    const int start = std::max(span.start, from);
    const int end = std::min(span.end, to);
    if (start >= end) continue;
    const int a = start - from;
    const int b = end - from;
    switch (span.kind) {
      case TextSpan::Kind::Link:
        markers.addLink(p.links()[static_cast<std::size_t>(span.index)].get(), a, b);
        break;
      case TextSpan::Kind::Color:
        markers.addColor(span.color, a, b);
        break;
      case TextSpan::Kind::BkColor:
        markers.addBkColor(span.color, a, b);
        break;
      case TextSpan::Kind::Preset: {
        const PresetStyle preset = getPresetStyle(internedName(static_cast<std::uint16_t>(span.index)));
        if (preset.color != kNoColor) markers.addColor(preset.color, a, b);
        // A background of the whole line is the line's, drawn by the line painter.
        if (preset.bgColor != kNoColor && !preset.line) markers.addBkColor(preset.bgColor, a, b);
        break;
      }
    }
  }
  return markers;
}

// Works from top to bottom in view coordinates, with y holding how far down the area has been
// painted. Adding viewPosition_ turns a view row into a document position.
void TextView::paint(TextCanvas& canvas, EdgeRect area, LinePaintStyle style) {
  area.right = std::min(area.right, layoutWidth_);
  if (area.right <= area.left || area.bottom <= area.top) return;
  style.window = host_.linkWindow();
  style.clientWidth = layoutWidth_;
  // Held for the whole paint, because style carries just the raw pointer.
  const std::shared_ptr<LinkData> hovered = hoverLink();
  style.hovered = hovered.get();

  const TextSelection& selection = TextSelection::instance();
  const bool selected = selection.active() && selection.view() == this;
  // Showing the newest line, the view shows whole lines: what the top edge cuts stays blank.
  if (const int whole = wholeLinesFrom(); whole > area.top) {
    canvas.fillRect({area.left, area.top, area.right, std::min(whole, area.bottom)}, style.background);
    area.top = whole;
    if (area.top >= area.bottom) return;
  }
  int y = area.top;
  if (auto first = findLineAt(static_cast<std::int64_t>(viewPosition_) + area.top)) {
    std::string scratch;
    for (std::size_t i = *first; i < lines_.size(); ++i) {
      const LayoutLine& line = lines_[i];
      const int top = static_cast<int>(yOf(line) - viewPosition_);
      if (top >= area.bottom) break;
      const int bottom = top + line.height;
      if (bottom <= area.top) continue;
      // Rows without a line (beside a picture taller than its paragraph's lines) show the
      // background too, from the last line painted on.
      canvas.fillRect({area.left, std::min(y, std::max(top, area.top)), area.right, std::min(bottom, area.bottom)},
                      style.background);
      // With y at 40 and this line from 60 to 75, the fill above starts at 40, so the gap is
      // cleared along with the line.
      y = bottom;

      LinePaint paint;
      paint.text = lineText(line, scratch);
      paint.left = line.left;
      paint.top = top;
      paint.height = line.height;
      paint.font = line.columnFont ? &column_ : &regular_;
      const LineMarkers markers = markersFor(line);
      paint.markers = &markers;
      const Paragraph& p = *line.paragraph;
      if (!p.style().empty()) paint.paragraphStyle = getPresetStyle(p.style());
      paint.background = p.background();
      // A preset whose background fills the line gives the line its colour.
      if (p.hasElements()) {
        // The spans are ready here, since markersFor has just run for this line. When several such
        // presets touch the line, the last one in span order sets the colour.
        for (const TextSpan& span : p.spans()) {
          if (span.kind != TextSpan::Kind::Preset) continue;
          if (span.end <= static_cast<int>(line.offset) || span.start >= static_cast<int>(line.offset + line.length))
            continue;
          const PresetStyle preset = getPresetStyle(internedName(static_cast<std::uint16_t>(span.index)));
          if (preset.line && preset.bgColor != kNoColor) paint.background = preset.bgColor;
        }
      }
      if (selected) {
        const std::uint64_t sequence = firstLineSeq_ + i;
        const TextPosition& a = selection.earlier();
        const TextPosition& b = selection.later();
        if (a.line == sequence)
          paint.selectionStart = a.index;
        else if (a.line < sequence && b.line >= sequence)
          paint.selectionStart = 0;
        if (paint.selectionStart >= 0 && b.line == sequence) paint.selectionEnd = b.index;
      }
      paintLine(canvas, paint, style);
    }
  }
  if (y < area.bottom) canvas.fillRect({area.left, std::max(y, area.top), area.right, area.bottom}, style.background);
}

// Gives the view row just below a line cut by the top edge, or 0 when nothing is cut or the view
// is not at the end. With viewPosition_ 105 and a line at 100 of height 15, top is -5 and the
// result is 10.
int TextView::wholeLinesFrom() const {
  if (!viewAtEnd() || viewPosition_ <= 0) return 0;
  const auto first = findLineAt(static_cast<std::int64_t>(viewPosition_));
  if (!first) return 0;
  const LayoutLine& line = lines_[*first];
  const int top = static_cast<int>(yOf(line) - viewPosition_);
  return top < 0 ? top + line.height : 0;
}

// Takes y as a document position, not a view row, and settles on a line instead of failing: above
// the first line gives its start, below the last gives its end. The result is empty only when
// there are no lines.
std::optional<TextPosition> TextView::hitTest(int x, std::int64_t y) {
  if (lines_.empty()) return std::nullopt;
  std::size_t index;
  if (y < yOf(lines_.front())) {
    index = 0;
  } else if (y >= yOf(lines_.back())) {
    index = lines_.size() - 1;
  } else {
    index = *findLineAt(y);
  }
  const LayoutLine& line = lines_[index];
  TextPosition position{firstLineSeq_ + index, 0};
  std::string scratch;
  const std::string_view text = lineText(line, scratch);
  if (y < yOf(line)) {
    position.index = 0;
  } else if (y >= yOf(line) + line.height) {
    position.index = static_cast<int>(text.size());
  } else {
    position.index = hitTestRun(text, line.left, line.columnFont ? column_ : regular_, x);
  }
  return position;
}

// A line that is no longer found gives 0, the same as the paragraph's start.
int TextView::paragraphOffset(const TextPosition& position) const {
  const LayoutLine* line = lineBySequence(position.line);
  return line != nullptr ? static_cast<int>(line->offset) + position.index : 0;
}

// Takes view coordinates and, unlike hitTest, gives null when the point misses the line's text
// instead of moving to the nearest character.
std::shared_ptr<LinkData> TextView::linkAt(int x, int y) {
  if (!showLinksFlag()) return nullptr;
  const std::int64_t docY = static_cast<std::int64_t>(viewPosition_) + y;
  auto at = findLineAt(docY);
  if (!at) return nullptr;
  const LayoutLine& line = lines_[*at];
  if (docY < yOf(line) || docY >= yOf(line) + line.height) return nullptr;
  Paragraph& p = *line.paragraph;
  if (!p.hasElements()) return nullptr;
  if (!p.spansReady()) {
    p.findSpans();
    adopt(p);
  }
  std::string scratch;
  const std::string_view text = lineText(line, scratch);
  FontMetrics& font = line.columnFont ? column_ : regular_;
  if (x < line.left || x >= line.left + font.width(text)) return nullptr;
  // The character under x, by its whole width.
  int start = line.left;
  int index = 0;
  for (; index < static_cast<int>(text.size()); ++index) {
    // Widths below zero count as zero, so start cannot move left. With left 10 and advances of 8,
    // x 27 passes 18 and 26 and stops at index 2.
    const int w = std::max(font.advance(static_cast<unsigned char>(text[static_cast<std::size_t>(index)])), 0);
    if (x < start + w) break;
    start += w;
  }
  const int character = static_cast<int>(line.offset) + index;
  std::shared_ptr<LinkData> found;
  for (const TextSpan& span : p.spans()) {
    // The innermost link wins.
    if (span.kind == TextSpan::Kind::Link && span.start <= character && character < span.end)
      found = p.links()[static_cast<std::size_t>(span.index)];
  }
  // A sample found last hides a link around it: the result is null, not the outer link.
  if (found && found->isSample()) return nullptr;
  return found;
}

}  // namespace kestrane
