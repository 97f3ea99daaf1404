#pragma once
// The text of one text window as a tall document of pixels: its paragraphs laid out into lines
// for the window's width, the view onto them, the scroll-back that keeps the document bounded,
// pictures placed between the lines, painting the lines in view and finding the text under the
// mouse. Plain C++: the window side measures through FontMetrics, draws through TextCanvas and
// hears what changed through TextViewHost.
//
// Geometry: every line has a top y and a height; the offset is the top of the first stored line
// (it grows as old lines are trimmed), the bottom lies below the last line; the document height
// is bottom minus offset (at least 1); the view position is the distance of the view's top from
// the offset. Lines are found without walking the scroll-back (a proportional guess and a short
// walk), and trimming costs the same for each paragraph however long the scroll-back is.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/text/Paragraph.h"
#include "kestrane/link/text/TextMarkers.h"
#include "kestrane/link/text/TextMeasurer.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class TextCanvas;

// One laid-out line: a part of its paragraph's text (the time stamp included). A full scroll-back
// holds a hundred thousand of them, so the fields are as narrow as what they hold allows.
struct LayoutLine {
  Paragraph* paragraph = nullptr;
  std::uint32_t offset = 0;  // of the first character in the paragraph's layout text
  std::uint32_t length = 0;
  // The low 32 bits of its top: a stored line lies less than 2^32 pixels below the document's
  // offset, which gives the rest (TextView::topOf, TextView::yOf).
  std::uint32_t topBits = 0;
  std::int16_t left = 0;
  std::uint16_t height : 15 = 0;
  std::uint16_t columnFont : 1 = 0;
};

// A window placed between the lines (a picture), from the top of the paragraph that owns it (a
// paragraph's several ones one below the other). The view only places it: the window stays its
// maker's, which destroys it when it hears that the paragraph went.
struct EmbeddedWindow {
  skin::WindowId window = 0;
  const Paragraph* paragraph = nullptr;
  std::int64_t top = 0;
  int width = 0;
  int height = 0;
};

// A place in the text: a line (by its sequence number) and a character of it.
struct TextPosition {
  std::uint64_t line = 0;
  int index = 0;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

class TextView;

// What the view tells the window that shows it.
class TextViewHost {
 public:
  virtual ~TextViewHost() = default;
  // A part of the text area (text area coordinates) must be painted again.
  virtual void invalidate(const EdgeRect& /*area*/) {}
  // The text area's content moved up by pixels: the window moves what it shows with it and paints
  // the strip that comes in at the bottom; false where it cannot.
  virtual bool moveUp(int /*pixels*/) { return false; }
  // The document height or the view position changed: the scroll bar follows.
  virtual void scrollStateChanged() {}
  // An embedded window moves to (x, y) in the text area.
  virtual void moveEmbedded(skin::WindowId /*window*/, int /*x*/, int /*y*/) {}
  // The paragraph leaves the window (trimmed, taken back, cleared): whatever points into it must
  // let go now; the paragraph itself is deleted afterwards.
  virtual void paragraphGoing(Paragraph& /*paragraph*/) {}
  // Measuring failed: the text engine is broken.
  virtual void measuringFailed() {}
  // The window that links are shown in (for their annotation).
  virtual skin::WindowId linkWindow() const { return 0; }
};

class TextView {
 public:
  explicit TextView(TextViewHost& host);
  ~TextView();
  TextView(const TextView&) = delete;
  TextView& operator=(const TextView&) = delete;

  // --- look and size
  void setFonts(const platform::LogicalFont& regular, const platform::LogicalFont& column);
  FontMetrics& regularFont() { return regular_; }
  FontMetrics& columnFont() { return column_; }
  int layoutWidth() const { return layoutWidth_; }
  void setLayoutWidth(int width) { layoutWidth_ = width; }
  // Pixels at the left of every line that hold no text (a frame's sizing border reaching over the
  // view); lines are laid out in what the margin leaves.
  int leftMargin() const { return leftMargin_; }
  void setLeftMargin(int pixels) { leftMargin_ = pixels; }
  int viewHeight() const { return viewHeight_; }
  void setViewHeight(int height) { viewHeight_ = height; }
  bool showTimeStamps() const { return showTimeStamps_; }
  void setShowTimeStamps(bool on) { showTimeStamps_ = on; }

  // --- content
  // Makes a paragraph (Paragraph's constructor arguments after the store) at the bottom of the document and lays
  // it out there; returns it. Paragraphs keep their place in memory until they leave.
  template <typename... Args>
  Paragraph& append(Args&&... args) {
    Paragraph& p = paragraphs_.emplace_back(store_, std::forward<Args>(args)...);
    appended(p);
    return p;
  }
  // The output-format node at the head of the document.
  Paragraph& firstOutput() { return *firstOutput_; }
  std::size_t paragraphCount() const { return paragraphs_.size(); }
  Paragraph* paragraphAt(std::size_t index);
  const Paragraph* paragraphAt(std::size_t index) const;
  Paragraph* lastParagraph() { return paragraphs_.empty() ? nullptr : &paragraphs_.back(); }
  Paragraph* findParagraph(std::uint64_t serial);
  const Paragraph* findParagraph(std::uint64_t serial) const;
  bool contains(const Paragraph* paragraph) const;
  // The last paragraph while its line has not ended yet.
  Paragraph* openParagraph() const { return open_; }
  void setOpenParagraph(Paragraph* paragraph) { open_ = paragraph; }
  // Takes the open paragraph back out of the document, with its lines, as its element; null when
  // there is none.
  std::unique_ptr<TeskDomNode> takeOpenParagraph();
  // Continuing the open paragraph in place, where it is bare text and no picture lies beside the
  // lines: its last line leaves the document as with takeOpenParagraph (false, with nothing
  // changed, where that would also move the view), then extendOpenParagraph adds the text and lays
  // out again from there, as the lines before it hold the same text as before (with time stamps,
  // all its lines, as the stamp at the end changes).
  bool detachOpenLines();
  Paragraph& extendOpenParagraph(std::string_view more, std::int64_t time, std::string_view style);
  // Empties the document (an empty "output" node is left) and the lines.
  void clear();
  bool columnMode() const { return columnMode_; }

  // --- lines and geometry
  std::size_t lineCount() const { return lines_.size(); }
  const LayoutLine& line(std::size_t index) const { return lines_[index]; }
  std::uint64_t firstLineSequence() const { return firstLineSeq_; }
  // The sequence number of a paragraph's first line (where it would be, with none): the paragraph
  // keeps its low 32 bits, as its lines lie within 2^31 of the first stored line.
  std::uint64_t firstLineOf(const Paragraph& paragraph) const {
    const auto distance =
        static_cast<std::int32_t>(paragraph.firstLineBits - static_cast<std::uint32_t>(firstLineSeq_));
    return firstLineSeq_ + static_cast<std::uint64_t>(static_cast<std::int64_t>(distance));
  }
  const LayoutLine* lineBySequence(std::uint64_t sequence) const;
  std::int64_t offset() const { return offset_; }
  // A line's top in the document, and the same from the offset.
  std::int64_t topOf(const LayoutLine& line) const { return offset_ + yOf(line); }
  std::int64_t yOf(const LayoutLine& line) const {
    return static_cast<std::uint32_t>(line.topBits - static_cast<std::uint32_t>(offset_));
  }
  std::int64_t bottom() const { return bottom_; }
  int documentHeight() const { return static_cast<int>(std::clamp<std::int64_t>(bottom_ - offset_, 1, 1 << 30)); }
  int viewPosition() const { return viewPosition_; }
  void setViewPosition(int position) { viewPosition_ = position; }
  bool scrolledBack() const { return scrolledBack_; }
  void setScrolledBack(bool back) { scrolledBack_ = back; }
  // The largest view position: the last line at the bottom of the view.
  int endPosition() const { return documentHeight() - viewHeight_; }
  // The view shows the end of the document.
  bool viewAtEnd() const { return endPosition() <= viewPosition_; }
  // Where whole lines begin in the view (view coordinates): below the line the top edge cuts while
  // the view shows the end (that line is not painted), else 0.
  int wholeLinesFrom() const;
  // The line index that holds document y (relative to the offset); none without lines.
  std::optional<std::size_t> findLineAt(std::int64_t y) const;
  // The text of a line as laid out (with the time stamp where it reaches it).
  std::string_view lineText(const LayoutLine& line, std::string& scratch) const;
  // The paragraph's text as laid out.
  std::string_view layoutText(const Paragraph& paragraph, std::string& scratch) const;
  // The text of the lines in view, one a line, as laid out: what the window shows, for the
  // program's window report.
  std::string shownText() const;
  const std::optional<std::uint64_t>& anchorLine() const { return anchorLine_; }

  // --- layout
  // Lays the whole document out again; afterwards the view is at the end when moveToEnd.
  void relayoutAll(bool moveToEnd);
  // The same, keeping what the user looks at: only the paragraphs from one view height above
  // the view downwards are laid out again; older lines follow when the view reaches them.
  void relayoutKeepingView();
  // Trims the oldest paragraphs while more lines than limit are stored (never the output node nor
  // the last paragraph); the remaining text stays where it was on the screen. Text that took no
  // line because the window is too narrow for any counts as a line. Returns the height removed.
  // Asked after every line, it costs a comparison while nothing is over the limit.
  int trimScrollBack(std::size_t limit) {
    const std::size_t lines = lines_.size();
    if (lines + squeezed_ <= limit) return 0;
    const std::size_t paragraphs = paragraphs_.size();
    return paragraphs > 1 ? trimOldest(limit, lines, paragraphs) : 0;
  }
  // Moves the view (the scroll bar's range applies); within 5 pixels of the end it snaps there.
  void scrollTo(int position);

  // --- pictures
  // Places a window below the lines before the paragraph, whenever it comes: the paragraphs from
  // there on are laid out again. Its record goes with the paragraph.
  void addEmbeddedWindow(const Paragraph& paragraph, skin::WindowId window, int width, int height);
  // Its maker ended the window before its paragraph went: the text closes up.
  void removeEmbeddedWindow(skin::WindowId window);
  const std::vector<EmbeddedWindow>& embeddedWindows() const { return embedded_; }
  void placeEmbeddedWindows();

  // --- painting and the mouse
  // Paints the part of the text area in area, with the window's colours.
  void paint(TextCanvas& canvas, EdgeRect area, LinePaintStyle style);
  // The text position at x and a document y (relative to the offset); none without lines.
  std::optional<TextPosition> hitTest(int x, std::int64_t y);
  // The paragraph character offset of a position.
  int paragraphOffset(const TextPosition& position) const;
  // The link under a point of the text area, or null.
  std::shared_ptr<LinkData> linkAt(int x, int y);
  // Repaints the lines of the range (by sequence, both included).
  void invalidateLines(std::uint64_t first, std::uint64_t last);
  void invalidateAll();
  // The view went down the document by pixels, and what lies from document y changedFrom (from
  // the offset) on is new: the window moves the text that stays up as it shows it, and paints
  // only what is new, and the line the top edge now cuts. Anything else paints all of it.
  void followDown(int pixels, std::int64_t changedFrom);

  // The rest of the window's lines (for tests and the selection).
  const std::deque<LayoutLine>& lines() const { return lines_; }

 private:
  friend class TextSelection;
  void appended(Paragraph& paragraph);
  // lines, paragraphs: how many are stored.
  int trimOldest(std::size_t limit, std::size_t lines, std::size_t paragraphs);
  void layoutParagraph(Paragraph& paragraph, const EmbeddedWindow* obstacle);
  // from: where in the paragraph's layout text a line starts that is laid out again with those
  // after it (the lines before it are in place); 0 lays the paragraph out whole.
  void layoutLines(Paragraph& paragraph, const EmbeddedWindow* obstacle, std::size_t from = 0);
  void forgetSqueezed(Paragraph& paragraph);
  void appendLine(Paragraph& paragraph, std::size_t from, std::size_t length, int left, int height);
  void layoutFrom(std::size_t firstParagraph);
  void removeLinesAfter(std::size_t keep);
  void dropReferencesTo(std::uint64_t firstLine, std::uint64_t lastLine);
  void paragraphGoing(Paragraph& paragraph);
  void adopt(Paragraph& paragraph);
  static void repaintLinks(void* view);
  LineMarkers markersFor(const LayoutLine& line);
  const EmbeddedWindow* embeddedOf(const Paragraph* paragraph) const;

  TextViewHost& host_;
  FontMetrics regular_;
  FontMetrics column_;
  int layoutWidth_ = 0;
  int leftMargin_ = 0;
  int viewHeight_ = 0;
  bool showTimeStamps_ = false;

  // The paragraphs' bytes: declared before the paragraphs, which release them as they go.
  TextStore store_;
  std::unique_ptr<Paragraph> firstOutput_;
  // Sequential in memory, so that trimming the oldest walks memory in order.
  std::deque<Paragraph> paragraphs_;
  std::uint64_t nextSerial_ = 1;
  Paragraph* open_ = nullptr;
  bool columnMode_ = false;

  std::deque<LayoutLine> lines_;
  // Paragraphs whose text took no line (the window is too narrow for any).
  std::size_t squeezed_ = 0;
  std::uint64_t firstLineSeq_ = 0;
  std::int64_t offset_ = 0;
  std::int64_t bottom_ = 0;
  int viewPosition_ = 0;
  bool scrolledBack_ = false;
  std::optional<std::uint64_t> anchorLine_;
  // In the order of their paragraphs (a paragraph's own in the order they came), which is their
  // order down the document.
  std::vector<EmbeddedWindow> embedded_;
  // Where the open paragraph's text is laid out again from, between detachOpenLines and
  // extendOpenParagraph (0: all of it).
  std::uint32_t detachedFrom_ = 0;
};

// The time of a paragraph as a time stamp shows it ("9:05 PM", local time).
std::string timeStampText(std::int64_t epochSeconds);

}  // namespace kestrane
