#pragma once
// The markers of one laid-out line: switches of the text colour, the background colour and link
// runs at character positions, applied in order while the line is painted. Markers at one
// position apply in the order they were added. Colours nest on two stacks, so that a run inside
// a coloured run gets its own colour and the outer one comes back at its end; a link takes the
// preset "link" colours unless an explicit colour is in force, and the selected link takes the
// preset "selectedLink" colours over everything until its end.
#include <cstdint>
#include <string_view>
#include <vector>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/ui/PresetStyle.h"
#include "kestrane/platform/FontService.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class FontMetrics;
class LinkData;
class TextCanvas;

struct TextChange {
  enum class Kind : std::uint8_t { ColorOn, ColorOff, BkColorOn, BkColorOff, LinkOn, LinkOff };
  Kind kind = Kind::ColorOn;
  int position = 0;
  ColorRef color = kNoColor;  // ColorOn, BkColorOn
  int on = -1;                // ColorOff, BkColorOff: the index of the marker it closes
  LinkData* link = nullptr;   // LinkOn, LinkOff
};

class LineMarkers {
 public:
  // Adds the change at its position, after the changes already there; returns its index.
  int addChangeAt(int position, TextChange change);
  void addColor(ColorRef color, int from, int to);
  void addBkColor(ColorRef color, int from, int to);
  void addLink(LinkData* link, int from, int to);
  void clear() { changes_.clear(); }
  bool empty() const { return changes_.empty(); }
  // In position order, insertion order within a position.
  const std::vector<TextChange>& changes() const { return changes_; }

 private:
  std::vector<TextChange> changes_;
};

// What one paint shares among its lines.
struct LinePaintStyle {
  ColorRef text = 0;        // the window's foreground
  ColorRef background = 0;  // the window's background
  ColorRef selectionText = rgb(255, 255, 255);
  ColorRef selectionBackground = rgb(51, 102, 170);
  ColorRef underline = kNoColor;  // the pen of link underlines
  PresetStyle link;               // colours of links
  PresetStyle selectedLink;       // colours of the selected link
  const LinkData* hovered = nullptr;
  skin::WindowId window = 0;  // where links are shown (for their annotation)
  int clientWidth = 0;        // how far a whole-line background reaches
};

// One line to paint.
struct LinePaint {
  std::string_view text;
  int left = 0;
  int top = 0;  // in the text area
  int height = 0;
  FontMetrics* font = nullptr;
  const LineMarkers* markers = nullptr;
  PresetStyle paragraphStyle;      // the paragraph's "style" preset (colours none when it has none)
  ColorRef background = kNoColor;  // whole-line background
  // The selection in this line: from selectionStart (or -1: not from this line), up to
  // selectionEnd (or -1: on past the line's end).
  int selectionStart = -1;
  int selectionEnd = -1;
};

// Paints the line; its state lives for this call only. Returns false (and draws nothing) when a
// paint is already under way, which would be a re-entry from the drawing engine.
bool paintLine(TextCanvas& canvas, const LinePaint& line, const LinePaintStyle& style);

// The index of the character under x (window coordinates) in a line laid out from left: the first
// whose middle reaches x; past the end, the text's length.
int hitTestRun(std::string_view text, int left, FontMetrics& font, int x);

}  // namespace kestrane
