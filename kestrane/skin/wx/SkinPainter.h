#pragma once

#include "kestrane/skin/Appearance.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/Object.h"
#include "kestrane/skin/SkinFile.h"

#include <map>
#include <string>
#include <tuple>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/graphics.h>

namespace kestrane::skin {

// The font face that draws the digits "3", "4", "5", "6" as left, right, up and down triangles:
// the client writes the sort arrows of its list headers as those digits.
inline constexpr const char* kArrowFace = "arrows";

// Draws skin objects exactly as the engine resolves them: fills with alpha and gradients,
// rounded corners, borders, texts, PNG images and scroll-bar parts. Decides nothing itself (a line
// too long for its box is cut as skin/TextFit.h says, and the object told so); keeps the wx fonts
// and pictures it made so repaints stay cheap.
class SkinPainter {
 public:
  // Draws `root` and every shown descendant whose rectangle meets `area` (window coordinates).
  void paint(wxGraphicsContext& gc, const Object& root, const Rect& area);
  // Draws one object alone (no children) at its window rectangle.
  void paintObject(wxGraphicsContext& gc, const Object& object);
  // A box of `rect` with `look`; `text` is drawn when not empty; `skin` resolves image names.
  void paintBox(wxGraphicsContext& gc, const Rect& rect, const Appearance& look, const std::string& text,
                const SkinFile& skin);

  // The wx font of a skin font (cached).
  const wxFont& fontOf(const Font& font);
  // How many graphics fonts (a font in a colour) the painter has made: each asks the X server for
  // the window's resolution and waits for the answer, so texts drawn again make none.
  std::size_t graphicsFontsMade() const { return graphicsFontsMade_; }
  // The picture at `path` (cached); an invalid bitmap when it cannot be read.
  const wxBitmap& imageAt(const std::string& path);
  // How many texts the painter has measured: measuring asks the text engine to find and shape the
  // font, so a text painted again in a font seen before is measured once.
  std::size_t textsMeasured() const { return textsMeasured_; }
  // How many characters the last text drawn was laid out with (what measuring it cost).
  std::size_t lastTextLaidOut() const { return laidOut_; }
  // Whether the last text drawn had a line cut with "…" to fit its box.
  bool lastTextCut() const { return lastTextCut_; }

 private:
  void paintTree(wxGraphicsContext& gc, const Object& object, const Rect& area);
  void paintScrollBar(wxGraphicsContext& gc, const Object& bar, const Rect& at);
  void fillAndBorder(wxGraphicsContext& gc, const Rect& rect, const Appearance& look);
  void drawImage(wxGraphicsContext& gc, const Rect& rect, const Appearance& look, const SkinFile& skin);
  void drawText(wxGraphicsContext& gc, const Rect& rect, const Appearance& look, const std::string& text);
  void drawArrows(wxGraphicsContext& gc, const Rect& inner, const Appearance& look, const wxString& text);

  // Draws the part `from` of the picture at `path` into the given box, at whole pixels.
  void drawPiece(wxGraphicsContext& gc, const std::string& path, const wxRect& from, int x, int y, int w, int h);

  using FontKey = std::tuple<std::string, int, int, bool, bool, bool>;
  static FontKey keyOf(const Font& font);
  // The font of a text in its colour, made once for every context: contexts of one renderer share it.
  const wxGraphicsFont& graphicsFontOf(wxGraphicsContext& gc, const Font& font, Color color);

  struct TextExtent {
    double width = 0, height = 0, descent = 0, leading = 0;
  };
  // The extent of `text` in `font` on a context of this scale (cached).
  const TextExtent& measure(wxGraphicsContext& gc, const Font& font, const wxString& text);

  std::map<FontKey, wxFont> fonts_;
  using MeasureKey = std::tuple<FontKey, double, wxString>;
  std::map<MeasureKey, TextExtent> measures_;
  std::size_t textsMeasured_ = 0;
  using ColoredFontKey = std::tuple<FontKey, unsigned char, unsigned char, unsigned char, unsigned char>;
  std::map<ColoredFontKey, wxGraphicsFont> graphicsFonts_;
  std::size_t graphicsFontsMade_ = 0;
  std::map<std::string, wxBitmap> images_;
  // Pieces scaled to the size they are shown at; scaled ahead, so their edges stay sharp.
  using PieceKey = std::tuple<std::string, int, int, int, int, int, int>;
  std::map<PieceKey, wxBitmap> pieces_;
  std::size_t laidOut_ = 0;
  bool lastTextCut_ = false;
};

}  // namespace kestrane::skin
