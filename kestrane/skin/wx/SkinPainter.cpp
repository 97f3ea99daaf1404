/*
 * Painting runs down the object tree: paintTree picks what meets the area, paintObject tells
 * scroll bars from other objects, and paintBox lays fill, border, picture and text over one
 * another. Fonts, text extents, pictures and scaled pieces are made on first use and kept in maps
 * of the painter. A text is first bounded to its box, then split into lines, shortened and placed,
 * and its font must be set on the context before anything is measured. lastTextCut_ carries the
 * outcome from drawText back to paintObject, which passes it on to the object.
 */
#include "kestrane/skin/wx/SkinPainter.h"

#include "kestrane/skin/Instance.h"
#include "kestrane/skin/TextBound.h"
#include "kestrane/skin/TextFit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include <wx/brush.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/pen.h>

namespace kestrane::skin {

namespace {

wxColour toWx(Color c) { return wxColour(c.r, c.g, c.b, c.a); }

// The comparisons are strict, so rectangles that merely touch do not meet: one whose right() is 10
// and one whose x is 10 share no pixel.
bool intersects(const Rect& a, const Rect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Splits at line breaks and, when wrapping, at the last space that keeps a line within `width`
// (a word longer than the width stands on a line of its own).
std::vector<wxString> layoutLines(const std::function<double(const wxString&)>& widthOf, const wxString& text,
                                  double width, bool wrap) {
  std::vector<wxString> lines;
  wxString paragraph;
  auto flush = [&](const wxString& p) {
    if (!wrap) {
      lines.push_back(p);
      return;
    }
    wxString line;
    size_t start = 0;
    // The bound includes the length itself, so an empty paragraph still runs once and gives one
    // blank line.
    while (start <= p.length()) {
      size_t space = p.find(' ', start);
      wxString word = p.Mid(start, space == wxString::npos ? wxString::npos : space - start);
      wxString candidate = line.empty() ? word : line + " " + word;
      // With letters 10 wide and a width of 70, "one two three" keeps "one two" (exactly 70), then
      // breaks before "three" because 130 is too much. The space at the break is dropped. The
      // check for an empty line keeps a too-long first word from pushing a blank line ahead of it.
      if (widthOf(candidate) > width && !line.empty()) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      if (space == wxString::npos) break;
      start = space + 1;
    }
    lines.push_back(line);
  };
  for (wxUniChar ch : text) {
    // Dropped so that "\r\n" counts as one break.
    if (ch == '\r') continue;
    if (ch == '\n') {
      flush(paragraph);
      paragraph.clear();
    } else {
      paragraph += ch;
    }
  }
  // The last paragraph has no break after it. A text ending in "\n" therefore ends with a blank
  // line, and the result is never empty.
  flush(paragraph);
  return lines;
}

}  // namespace

// Holds every field that fontOf reads. A field fontOf comes to use must be added here too, or two
// different fonts would share one cache entry.
SkinPainter::FontKey SkinPainter::keyOf(const Font& font) {
  return {font.face, font.size, font.weight, font.italic, font.underline, font.strikeout};
}

// The reference returned points into graphicsFonts_ and lasts only until a later call clears the
// map, so use it at once.
const wxGraphicsFont& SkinPainter::graphicsFontOf(wxGraphicsContext& gc, const Font& font, Color color) {
  ColoredFontKey key{keyOf(font), color.r, color.g, color.b, color.a};
  auto it = graphicsFonts_.find(key);
  if (it != graphicsFonts_.end()) return it->second;
  // Colours come and go with the skin's states; a bound keeps a long run's cache small.
  if (graphicsFonts_.size() >= 256) graphicsFonts_.clear();
  ++graphicsFontsMade_;
  return graphicsFonts_.emplace(key, gc.CreateFont(fontOf(font), toWx(color))).first->second;
}

const wxFont& SkinPainter::fontOf(const Font& font) {
  const FontKey key = keyOf(font);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // The size is a height in pixels, with the width left to the toolkit. A size of 0 or less
  // becomes 1.
  wxFontInfo info(wxSize(0, std::max(1, font.size)));
  info.FaceName(wxString::FromUTF8(font.face))
      .Italic(font.italic)
      .Underlined(font.underline)
      .Strikethrough(font.strikeout);
  wxFont made(info);
  made.SetNumericWeight(std::clamp(font.weight, 1, 1000));
  return fonts_.emplace(key, made).first->second;
}

// Measures with the font already set on gc; `font` only goes into the key. A caller that has not
// set that same font would store a wrong extent under it. The reference returned is good until a
// later call clears the map.
const SkinPainter::TextExtent& SkinPainter::measure(wxGraphicsContext& gc, const Font& font, const wxString& text) {
  MeasureKey key{keyOf(font), gc.GetContentScaleFactor(), text};
  auto it = measures_.find(key);
  if (it != measures_.end()) return it->second;
  // Texts set by the server come and go; a bound keeps a long run's cache small.
  if (measures_.size() >= 4096) measures_.clear();
  ++textsMeasured_;
  TextExtent extent;
  gc.GetTextExtent(text, &extent.width, &extent.height, &extent.descent, &extent.leading);
  return measures_.emplace(std::move(key), extent).first->second;
}

// A picture that fails to load is stored as an invalid bitmap, so it is not tried again on later
// repaints. Nothing is erased from images_, so the references returned stay valid as long as the
// painter does.
const wxBitmap& SkinPainter::imageAt(const std::string& path) {
  auto it = images_.find(path);
  if (it != images_.end()) return it->second;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage image;
  wxBitmap bitmap;
  {
    // A damaged picture draws nothing; the skin loader already checked that it exists.
    wxLogNull quiet;
    if (image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) bitmap = wxBitmap(image);
  }
  return images_.emplace(path, bitmap).first->second;
}

void SkinPainter::paint(wxGraphicsContext& gc, const Object& root, const Rect& area) {
  gc.SetAntialiasMode(wxANTIALIAS_DEFAULT);
  gc.SetInterpolationQuality(wxINTERPOLATION_GOOD);
  paintTree(gc, root, area);
}

// A hidden object hides its whole subtree. One that merely lies outside the area does not: its
// children are still tested, each by its own rectangle. Parents are drawn before their children,
// and earlier children before later ones, so the later lie on top.
void SkinPainter::paintTree(wxGraphicsContext& gc, const Object& object, const Rect& area) {
  if (!object.visible()) return;
  if (intersects(object.windowRect(), area)) paintObject(gc, object);
  for (const auto& child : object.children()) paintTree(gc, *child, area);
}

void SkinPainter::paintObject(wxGraphicsContext& gc, const Object& object) {
  const Rect at = object.windowRect();
  if (at.empty()) return;
  if (object.kind() == ObjectKind::ScrollBar) {
    paintScrollBar(gc, object, at);
    return;
  }
  // Reset here because paintBox skips drawText for an empty text, and the result of the object
  // painted before would then be noted for this one.
  lastTextCut_ = false;
  paintBox(gc, at, object.appearance(), object.text(), object.instance().skin());
  object.noteTextCut(lastTextCut_);
}

void SkinPainter::paintScrollBar(wxGraphicsContext& gc, const Object& bar, const Rect& at) {
  const SkinFile& skin = bar.instance().skin();
  paintBox(gc, at, bar.appearance(), std::string(), skin);
  const ScrollBarLayout layout = bar.scrollBarLayout();
  // The layout is relative to the bar, so each part is moved by the bar's position. The track goes
  // first, or it would cover the thumb.
  auto part = [&](const Rect& r, ScrollPart which) {
    if (!r.empty()) paintBox(gc, r.translated(at.x, at.y), bar.partAppearance(which), std::string(), skin);
  };
  part(layout.track, ScrollPart::Track);
  part(layout.thumb, ScrollPart::Thumb);
  part(layout.up, ScrollPart::Up);
  part(layout.down, ScrollPart::Down);
}

// The order is the stacking: the picture covers fill and border, and the text lies over all of
// them.
void SkinPainter::paintBox(wxGraphicsContext& gc, const Rect& rect, const Appearance& look, const std::string& text,
                           const SkinFile& skin) {
  if (rect.empty()) return;
  fillAndBorder(gc, rect, look);
  if (!look.image.empty()) drawImage(gc, rect, look, skin);
  if (!text.empty()) drawText(gc, rect, look, text);
}

void SkinPainter::fillAndBorder(wxGraphicsContext& gc, const Rect& rect, const Appearance& look) {
  const double x = rect.x, y = rect.y, w = rect.width, h = rect.height;
  // At most half the shorter side: a 40 by 20 box with a radius of 15 gets 10.
  const double radius = std::clamp(static_cast<double>(look.radius), 0.0, std::min(w, h) / 2);
  auto shape = [&](double inset, double r) {
    wxGraphicsPath path = gc.CreatePath();
    if (r > 0)
      path.AddRoundedRectangle(x + inset, y + inset, w - 2 * inset, h - 2 * inset, r);
    else
      path.AddRectangle(x + inset, y + inset, w - 2 * inset, h - 2 * inset);
    return path;
  };

  const Fill& fill = look.fill;
  // A solid fill counts only `from`; a gradient is drawn as long as either of its ends is not
  // fully transparent.
  if (fill.type != Fill::Type::None && (fill.from.a != 0 || (fill.type != Fill::Type::Solid && fill.to.a != 0))) {
    wxGraphicsBrush brush;
    if (fill.type == Fill::Type::Vertical)
      brush = gc.CreateLinearGradientBrush(x, y, x, y + h, toWx(fill.from), toWx(fill.to));
    else if (fill.type == Fill::Type::Horizontal)
      brush = gc.CreateLinearGradientBrush(x, y, x + w, y, toWx(fill.from), toWx(fill.to));
    else
      brush = gc.CreateBrush(wxBrush(toWx(fill.from)));
    gc.SetBrush(brush);
    gc.SetPen(wxNullGraphicsPen);
    gc.FillPath(shape(0, radius));
  }

  // The line is laid inside the rectangle, centred on half-pixel positions so a one-pixel
  // border covers whole pixels.
  const int width = std::min(look.borderWidth, static_cast<int>(std::min(w, h) / 2));
  if (look.border.a != 0 && width > 0) {
    const double inset = width / 2.0;
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(toWx(look.border)).Width(width)));
    gc.SetBrush(wxNullGraphicsBrush);
    // The radius shrinks by the inset so that the line's outer edge follows the corner of the
    // fill: with a radius of 8 and a width of 2, the path has a radius of 7 and its outer edge 8.
    gc.StrokePath(shape(inset, std::max(0.0, radius - inset)));
  }
}

void SkinPainter::drawImage(wxGraphicsContext& gc, const Rect& rect, const Appearance& look, const SkinFile& skin) {
  const wxBitmap& bitmap = imageAt(skin.imagePath(look.image));
  if (!bitmap.IsOk()) return;
  const int iw = bitmap.GetWidth(), ih = bitmap.GetHeight();
  if (iw <= 0 || ih <= 0) return;

  const std::string path = skin.imagePath(look.image);
  const wxRect whole(0, 0, iw, ih);
  gc.PushState();
  // The clip crops a centred picture larger than the box and the tiles that overhang its right and
  // bottom edges. The returns above come before PushState, so the state stays balanced.
  gc.Clip(rect.x, rect.y, rect.width, rect.height);
  switch (look.imageMode) {
    case ImageMode::Stretch:
      drawPiece(gc, path, whole, rect.x, rect.y, rect.width, rect.height);
      break;
    case ImageMode::Center:
      // Whole pixels, so the picture is not smeared over two.
      gc.DrawBitmap(bitmap, rect.x + (rect.width - iw) / 2, rect.y + (rect.height - ih) / 2, iw, ih);
      break;
    case ImageMode::Tile:
      for (int ty = rect.y; ty < rect.bottom(); ty += ih)
        for (int tx = rect.x; tx < rect.right(); tx += iw) gc.DrawBitmap(bitmap, tx, ty, iw, ih);
      break;
    case ImageMode::Nine: {
      const Insets& s = look.imageSlice;
      // The second slice gets only what the first leaves, so the two never overlap: in a picture
      // 30 wide, slices of 20 and 20 become 20 and 10.
      const int sl = std::clamp(s.left, 0, iw), sr = std::clamp(s.right, 0, iw - sl);
      const int st = std::clamp(s.top, 0, ih), sb = std::clamp(s.bottom, 0, ih - st);
      const int srcX[4] = {0, sl, iw - sr, iw};
      const int srcY[4] = {0, st, ih - sb, ih};
      // Corners keep their size while the box has room. With slices of 10 in a picture 30 wide, a
      // box 100 wide stretches the middle from 10 to 80. A box 15 wide gives the left 10, the
      // right 5 and the middle 0, which drawPiece skips.
      const int dl = std::min(sl, rect.width), dr = std::min(sr, rect.width - dl);
      const int dt = std::min(st, rect.height), db = std::min(sb, rect.height - dt);
      const int dstX[4] = {rect.x, rect.x + dl, rect.right() - dr, rect.right()};
      const int dstY[4] = {rect.y, rect.y + dt, rect.bottom() - db, rect.bottom()};
      for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
          const wxRect from(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
          drawPiece(gc, path, from, dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
        }
      }
      break;
    }
  }
  gc.PopState();
}

void SkinPainter::drawPiece(wxGraphicsContext& gc, const std::string& path, const wxRect& from, int x, int y, int w,
                            int h) {
  if (from.width <= 0 || from.height <= 0 || w <= 0 || h <= 0) return;
  const wxBitmap& bitmap = imageAt(path);
  // The whole picture at its own size needs no scaling and takes no place in the cache.
  if (from == wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()) && w == from.width && h == from.height) {
    gc.DrawBitmap(bitmap, x, y, w, h);
    return;
  }
  // The position is left out of the key, so equal pieces drawn at different places share one
  // scaled bitmap.
  PieceKey key{path, from.x, from.y, from.width, from.height, w, h};
  auto it = pieces_.find(key);
  if (it == pieces_.end()) {
    // Sizes change with every window resize; start afresh rather than grow without end.
    if (pieces_.size() >= 256) pieces_.clear();
    wxImage piece = bitmap.ConvertToImage().GetSubImage(from).Scale(w, h, wxIMAGE_QUALITY_BILINEAR);
    it = pieces_.emplace(key, wxBitmap(piece)).first;
  }
  gc.DrawBitmap(it->second, x, y, w, h);
}

void SkinPainter::drawArrows(wxGraphicsContext& gc, const Rect& inner, const Appearance& look, const wxString& text) {
  // One glyph cell per character, as wide as the font is high.
  const double cell = std::max(4, look.font.size);
  const double width = cell * static_cast<double>(text.length());
  double x = inner.x, y = inner.y;
  switch (look.justification & justify::kHorizontalMask) {
    case justify::kCenter:
      x = inner.x + std::floor((inner.width - width) / 2);
      break;
    case justify::kRight:
      x = inner.right() - width;
      break;
    default:
      break;
  }
  switch (look.justification & justify::kVerticalMask) {
    case justify::kMiddle:
      y = inner.y + std::floor((inner.height - cell) / 2);
      break;
    case justify::kBottom:
      y = inner.bottom() - cell;
      break;
    default:
      break;
  }
  gc.SetPen(wxNullGraphicsPen);
  gc.SetBrush(gc.CreateBrush(wxBrush(toWx(look.textColor))));
  // The corners as fractions of the cell. For a cell of 10, '5' has its base at height 7 from 2 to
  // 8 and its tip at (5, 3), so it points up.
  const double a = cell * 0.2, b = cell * 0.8, m = cell / 2, near = cell * 0.3, far = cell * 0.7;
  for (wxUniChar ch : text) {
    wxGraphicsPath path = gc.CreatePath();
    switch (static_cast<char>(ch.GetValue())) {
      case '5':
        path.MoveToPoint(x + a, y + far);
        path.AddLineToPoint(x + b, y + far);
        path.AddLineToPoint(x + m, y + near);
        break;
      case '6':
        path.MoveToPoint(x + a, y + near);
        path.AddLineToPoint(x + b, y + near);
        path.AddLineToPoint(x + m, y + far);
        break;
      case '3':
        path.MoveToPoint(x + far, y + a);
        path.AddLineToPoint(x + far, y + b);
        path.AddLineToPoint(x + near, y + m);
        break;
      case '4':
        path.MoveToPoint(x + near, y + a);
        path.AddLineToPoint(x + near, y + b);
        path.AddLineToPoint(x + far, y + m);
        break;
      // The path stays empty, yet x still moves on: such a character leaves a blank cell.
      default:
        break;
    }
    path.CloseSubpath();
    gc.FillPath(path);
    x += cell;
  }
}

// Bounds the text to the padded box, splits it into lines, shortens those that are too wide, then
// places the block vertically and each line horizontally. Both ways out after PushState must call
// PopState, or the clip would stay on for whatever is drawn next.
void SkinPainter::drawText(wxGraphicsContext& gc, const Rect& rect, const Appearance& look, const std::string& text) {
  const Insets& pad = look.padding;
  const Rect inner{rect.x + pad.left, rect.y + pad.top, rect.width - pad.left - pad.right,
                   rect.height - pad.top - pad.bottom};
  if (inner.width <= 0 || inner.height <= 0) return;

  gc.PushState();
  // Clipped to the whole box, not to `inner`: glyphs may reach into the padding but not beyond the
  // box.
  gc.Clip(rect.x, rect.y, rect.width, rect.height);
  lastTextCut_ = false;
  if (look.font.face == kArrowFace) {
    // Arrows stand in a single row and need no measured font, so height and line height are both
    // given as 1.
    const wxString shown = wxString::FromUTF8(visibleText(text, TextBox{static_cast<double>(inner.width), 1, 1}, 0));
    drawArrows(gc, inner, look, shown);
    gc.PopState();
    return;
  }
  // Must come before the first measure, which uses the font set on gc.
  gc.SetFont(graphicsFontOf(gc, look.font, look.textColor));
  const TextExtent& metrics = measure(gc, look.font, "Ag");
  // Both values are copied out at once, because the measuring below may clear the cache that
  // `metrics` points into. Rounding up keeps lines whole pixels apart: 15.2 becomes 16.
  const double lineHeight = std::ceil(metrics.height);
  const double descent = metrics.descent;
  const auto widthOf = [&](const wxString& text) { return measure(gc, look.font, text).width; };

  // Only what the box can show is laid out: a text of megabytes costs what its visible part does.
  // A line that cannot fit shows its start, cut with "…", however it is justified.
  const int justification = look.justification;
  const bool wrap = (justification & justify::kWrap) != 0;
  // The horizontal flags are masked out for unwrapped text so that visibleText returns the start
  // of a long line. With kRight left in, it would return the part that shows at the right, and "…"
  // would follow the wrong characters.
  const wxString shown = wxString::FromUTF8(
      visibleText(text, TextBox{static_cast<double>(inner.width), static_cast<double>(inner.height), lineHeight},
                  wrap ? justification : justification & ~justify::kHorizontalMask));
  laidOut_ = shown.length();
  std::vector<wxString> lines = layoutLines(widthOf, shown, inner.width, wrap);
  lastTextCut_ = false;
  for (wxString& line : lines) {
    // Wrapped lines are never shortened: a single word wider than the box is left to the clip.
    if (wrap || widthOf(line) <= inner.width) continue;
    // The UTF-8 buffer is a temporary that lives to the end of this statement, which is enough
    // because the result is a string of its own. The search halves its range at each step, so a
    // line of 100 characters takes about 7 trial widths, and each of them goes through the cache
    // of measure.
    line = wxString::FromUTF8(fitWithEllipsis(line.utf8_str().data(), inner.width, [&](std::string_view part) {
      return widthOf(wxString::FromUTF8(part.data(), part.size()));
    }));
    lastTextCut_ = true;
  }
  const double total = lineHeight * static_cast<double>(lines.size());

  double y = inner.y;
  switch (justification & justify::kVerticalMask) {
    case justify::kMiddle:
      // Negative when the block is taller than the box: two lines of 16 in a height of 20 start 6
      // above `inner`, so both ends overhang alike.
      y = inner.y + std::floor((inner.height - total) / 2);
      break;
    case justify::kBottom:
      y = inner.bottom() - total;
      break;
    default:
      break;
  }
  for (const wxString& line : lines) {
    const double w = widthOf(line);
    double x = inner.x;
    switch (justification & justify::kHorizontalMask) {
      case justify::kCenter:
        x = inner.x + std::floor((inner.width - w) / 2);
        break;
      case justify::kRight:
        // Rounded up so that the text never passes the right edge: a width of 30.4 against an edge
        // at 100 starts at 69 and ends at 99.4.
        x = inner.right() - std::ceil(w);
        break;
      default:
        break;
    }
    gc.DrawText(line, x, y);
    // A blank line has no width and gets no underline.
    if (look.underlineColor.a != 0 && w > 0) {
      // One pixel below the baseline, as wide as the line's text.
      const double under = std::floor(y + lineHeight - descent) + 0.5;
      gc.SetPen(wxPen(toWx(look.underlineColor), 1));
      gc.StrokeLine(x, under, x + std::ceil(w), under);
    }
    y += lineHeight;
  }
  gc.PopState();
}

}  // namespace kestrane::skin
