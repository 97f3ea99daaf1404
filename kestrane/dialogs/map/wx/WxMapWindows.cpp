/*
 * Shows maps in wxWidgets windows: each map is a panel that paints its picture, icon and debug
 * areas and passes mouse input to a MapWindowEvents. WxMapWindows finds the panel by window id and
 * forwards calls to it, ignoring ids it does not know. Pictures are decoded through a shared
 * budget and held as read-only images. A new picture empties the tiles; they are then filled band
 * by band, and painting switches from the scaled picture to the tiles once a view says they are
 * ready. Panels belong to their wx parents, so either side may go first, and a token tells a panel
 * whether its owner still exists.
 */
#include "kestrane/dialogs/map/wx/WxMapWindows.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "kestrane/core/ui/PaletteIndices.h"
#include "kestrane/core/ui/wx/WxCursors.h"
#include "kestrane/core/ui/wx/WxPictureDecoding.h"
#include "kestrane/platform/wx/SurfaceWindow.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane {
namespace {

// Larger pictures are refused: their pixels alone would take hundreds of megabytes.
constexpr int kMaxPictureSide = 16384;

PictureKind pictureKindOf(MapPictureFormat format) {
  switch (format) {
    case MapPictureFormat::Jpeg:
      return PictureKind::Jpeg;
    case MapPictureFormat::Gif:
      return PictureKind::Gif;
    case MapPictureFormat::Png:
      return PictureKind::Png;
    case MapPictureFormat::Bmp:
      return PictureKind::Bmp;
  }
  // Reached only by a value outside the enumerators.
  return PictureKind::Png;
}

// An icon's pixels of its palette's first entry are transparent, by their index (another entry of
// the same colour shows), and so is magenta, by its colour, unless the icon says which of its
// pixels show. The decoded picture has colours only: the indices come from its bytes.
void makeIconTransparent(wxImage& icon, std::string_view bytes) {
  // Transparency the icon already carries wins over both the palette and the magenta rule.
  if (icon.HasAlpha() || icon.HasMask()) return;
  const std::optional<PaletteIndices> palette =
      readPaletteIndices(bytes, std::int64_t{icon.GetWidth()} * icon.GetHeight());
  // Indices are paired with pixels by position, so the two sizes must agree; otherwise only
  // magenta becomes transparent.
  if (palette && palette->width == icon.GetWidth() && palette->height == icon.GetHeight()) {
    // One mask colour: the first entry's pixels take magenta.
    unsigned char* rgb = icon.GetData();
    for (const std::uint8_t index : palette->indices) {
      if (index == 0) {
        rgb[0] = 255;
        rgb[1] = 0;
        rgb[2] = 255;
      }
      rgb += 3;
    }
  }
  icon.SetMaskColour(255, 0, 255);
}

}  // namespace

// The window of one map. It fills its parent (the control's surface) and follows its size.
class WxMapPanel : public platform::SurfaceWindow {
 public:
  // The panel takes its owner's token as a weak pointer, and events must stay valid until forget()
  // is called.
  WxMapPanel(WxMapWindows& owner, wxWindow* parent, MapWindowEvents* events)
      : owner_(owner), alive_(owner.token_), events_(events) {
    Create(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE,
           "MapWindow");
    // wxWidgets then leaves the background alone, so onPaint has to fill it itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(parent->GetBackgroundColour());
    // Bound on the parent, not on this window, so the destructor has to unbind it or the parent
    // would call a destroyed panel.
    parent->Bind(wxEVT_SIZE, &WxMapPanel::onParentSize, this);
    Bind(wxEVT_PAINT, &WxMapPanel::onPaint, this);
    Bind(wxEVT_MOTION, &WxMapPanel::onMotion, this);
    Bind(wxEVT_LEFT_DOWN, &WxMapPanel::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
      if (events_ != nullptr) events_->onLeftUp();
    });
    Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent&) {
      if (events_ != nullptr) events_->onMiddleDown();
    });
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& event) {
      if (events_ != nullptr) events_->onRightUp(pointOf(ClientToScreen(event.GetPosition())));
    });
    Bind(wxEVT_MOUSEWHEEL, &WxMapPanel::onWheel, this);
    // Losing the mouse capture is reported as a left release, since the real release may go to
    // another window.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
      if (events_ != nullptr) events_->onLeftUp();
    });
    Show();
  }

  ~WxMapPanel() override {
    if (wxWindow* parent = GetParent()) parent->Unbind(wxEVT_SIZE, &WxMapPanel::onParentSize, this);
    // The owner may already be destroyed; its map of panels is touched only while the token lives.
    // Erasing the entry keeps panel() from returning a dangling pointer.
    if (!alive_.expired()) owner_.panels_.erase(idOf(this));
  }

  // Each mouse handler tests events_ first, so from here on the panel still paints but reports
  // nothing.
  void forget() { events_ = nullptr; }

  // Shared with every map showing the same picture: only read.
  bool setPicture(std::shared_ptr<const wxImage> picture) {
    // A null picture changes nothing: the old picture and its tiles stay.
    if (!picture) return false;
    picture_ = std::move(picture);
    clearTiles();
    Refresh(false);
    return true;
  }

  // What the window shows now as its picture or its icon.
  const std::shared_ptr<const wxImage>& shown(bool icon) const { return icon ? icon_ : picture_; }

  // Unlike setPicture, a null icon is stored too, which removes the one shown before. The scaled
  // bitmap is dropped in either case because it was made from the old icon.
  bool setIcon(std::shared_ptr<const wxImage> icon) {
    iconBitmap_ = wxBitmap();
    iconZoom_ = -1;
    icon_ = std::move(icon);
    Refresh(false);
    return icon_ != nullptr;
  }

  // The scaled copy goes as well: its cache is checked by paint box and window size, which would
  // not reveal a changed picture.
  void clearTiles() {
    for (auto& tile : tiles_) tile.clear();
    scaled_ = wxBitmap();
  }

  // Bands must arrive in order from 0. Band 0 restarts the tile, and a band that is not the next
  // one is ignored, so a band's place in the vector is its number, from which drawTiles works out
  // its height.
  void makeTileBand(int tile, const TilePlan& plan, int band) {
    if (!picture_ || tile < 0 || tile >= kMapTiles) return;
    std::vector<wxBitmap>& bands = tiles_[tile];
    if (band == 0) bands.clear();
    if (band != static_cast<int>(bands.size())) return;
    bands.emplace_back(WxMapWindows::resampleBand(*picture_, plan, band));
    // One size serves the whole grid, as planTile gives each tile of a picture, zoom and control
    // the same target.
    if (tile == 0) tileSize_ = wxSize(plan.target.width, plan.target.height);
    bandRows_ = plan.bandRows;
  }

  void setView(const MapView& view) {
    // The debug picture is loaded again when its path changes, or when having areas to mark
    // disagrees with having an image. A failed load is therefore tried again at the next view that
    // has areas.
    if (view.debugPicture != view_.debugPicture || !view.debugAreas.empty() != debug_.IsOk()) {
      debug_ = wxImage();
      if (!view.debugAreas.empty()) {
        // Keeps wxWidgets from showing its own error message when the file cannot be loaded.
        wxLogNull quiet;
        debug_.LoadFile(view.debugPicture, wxBITMAP_TYPE_JPEG);
      }
    }
    view_ = view;
    Refresh(false);
    // Paints at once instead of waiting for the event loop to reach the pending repaint.
    Update();
  }

 private:
  void onParentSize(wxSizeEvent& event) {
    // Lets the parent's other size handlers run too.
    event.Skip();
    SetSize(wxRect(wxPoint(0, 0), GetParent()->GetClientSize()));
  }

  void onPaint(wxPaintEvent&) {
    // Created before any return: a paint handler must make its wxPaintDC even when it has little
    // to draw.
    wxPaintDC dc(this);
    const wxRect box = GetUpdateRegion().GetBox();
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(box);
    if (!picture_) return;
    // The view may still say the tiles are ready after a new picture has emptied them; the check
    // of the first tile falls back to the scaled picture until then.
    if (view_.tilesReady && !tiles_[0].empty())
      drawTiles(dc, box);
    else
      drawScaled(dc, box);
    drawIcon(dc);
    drawDebug(dc);
  }

  // The picture scaled to the window, only the part the paint asks for.
  void drawScaled(wxDC& dc, const wxRect& box) {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0 || box.IsEmpty()) return;
    // The last scaled part is used again while the paint box and the window size stay the same, as
    // when only the icon moves within a full repaint.
    if (!scaled_.IsOk() || scaledBox_ != box || scaledSize_ != size) {
      const double sx = static_cast<double>(picture_->GetWidth()) / size.x;
      const double sy = static_cast<double>(picture_->GetHeight()) / size.y;
      // Rounded down to a whole picture pixel and held inside the picture. With a picture 100 wide
      // in a window of 600, a box starting at 100 gives 16.67, so pixel 16.
      const int x0 = std::clamp(static_cast<int>(std::floor(box.x * sx)), 0, picture_->GetWidth() - 1);
      const int y0 = std::clamp(static_cast<int>(std::floor(box.y * sy)), 0, picture_->GetHeight() - 1);
      const int x1 = std::clamp(static_cast<int>(std::ceil(box.GetRight() + 1) * sx), x0 + 1, picture_->GetWidth());
      const int y1 = std::clamp(static_cast<int>(std::ceil(box.GetBottom() + 1) * sy), y0 + 1, picture_->GetHeight());
      // The part is placed where its whole picture pixels fall, not at the box: pixel 16 of the
      // example above lands at 96, a little left of the box at 100.
      const int tx0 = static_cast<int>(std::lround(x0 / sx));
      const int ty0 = static_cast<int>(std::lround(y0 / sy));
      const int tw = std::max(1, static_cast<int>(std::lround(x1 / sx)) - tx0);
      const int th = std::max(1, static_cast<int>(std::lround(y1 / sy)) - ty0);
      // Bilinear scaling is kept until an axis shrinks to less than half: 300 picture pixels into
      // 200 use it, 300 into 100 use the plain quality.
      const bool shrinking = tw * 2 < x1 - x0 || th * 2 < y1 - y0;
      wxImage part = picture_->GetSubImage(wxRect(x0, y0, x1 - x0, y1 - y0));
      part.Rescale(tw, th, shrinking ? wxIMAGE_QUALITY_NORMAL : wxIMAGE_QUALITY_BILINEAR);
      scaled_ = wxBitmap(part);
      scaledAt_ = wxPoint(tx0, ty0);
      scaledBox_ = box;
      scaledSize_ = size;
    }
    dc.DrawBitmap(scaled_, scaledAt_);
  }

  // The done tiles that meet the part the paint asks for, band by band.
  void drawTiles(wxDC& dc, const wxRect& box) {
    for (int row = 0; row < kMapTileGrid; ++row) {
      for (int column = 0; column < kMapTileGrid; ++column) {
        // Tiles are stored by column, as TileSchedule numbers them: row 1, column 2 is tile 13.
        const std::vector<wxBitmap>& bands = tiles_[row + kMapTileGrid * column];
        const wxPoint origin(column * tileSize_.x, row * tileSize_.y);
        for (std::size_t b = 0; b < bands.size(); ++b) {
          const wxPoint at(origin.x, origin.y + static_cast<int>(b) * bandRows_);
          if (wxRect(at, bands[b].GetSize()).Intersects(box)) dc.DrawBitmap(bands[b], at);
        }
      }
    }
  }

  void drawIcon(wxDC& dc) {
    if (!icon_ || !view_.icon) return;
    const int zoom = view_.zoom;
    const int w = static_cast<int>(zoomed(icon_->GetWidth(), zoom));
    const int h = static_cast<int>(zoomed(icon_->GetHeight(), zoom));
    // A low zoom can truncate the icon to nothing (20 pixels at 4 percent give 0), and wxImage
    // cannot scale to an empty size.
    if (w <= 0 || h <= 0) return;
    // Scaled again only when the zoom changes or setIcon has dropped the bitmap.
    if (iconZoom_ != zoom || !iconBitmap_.IsOk()) {
      iconBitmap_ = wxBitmap(icon_->Scale(w, h, wxIMAGE_QUALITY_BILINEAR));
      iconZoom_ = zoom;
    }
    // The icon's corner is found in picture pixels and then zoomed: centre 100 and width 20 at 50
    // percent give 45, and the icon, now 10 wide, is centred on 50.
    const int x = static_cast<int>(zoomed(view_.icon->x - icon_->GetWidth() / 2, zoom));
    const int y = static_cast<int>(zoomed(view_.icon->y - icon_->GetHeight() / 2, zoom));
    dc.DrawBitmap(iconBitmap_, x, y, true);
  }

  void drawDebug(wxDC& dc) {
    if (!debug_.IsOk()) return;
    for (const EdgeRect& area : view_.debugAreas) {
      // Scaling to an empty or reversed rectangle is not possible, so such areas are passed over.
      if (area.width() <= 0 || area.height() <= 0) continue;
      dc.DrawBitmap(wxBitmap(debug_.Scale(area.width(), area.height())), area.left, area.top);
    }
  }

  void setCursorFor(WindowCursor cursor) { SetCursor(wxCursorOf(cursor)); }

  void onMotion(wxMouseEvent& event) {
    if (events_ == nullptr) return;
    const wxPoint at = event.GetPosition();
    // While the mouse is captured, only the drag is reported, and cursor and tooltip stay as they
    // are. Screen coordinates remain comparable even if this window moves during the drag.
    if (HasCapture()) {
      events_->onDragTo(pointOf(ClientToScreen(at)));
      return;
    }
    setCursorFor(events_->onPointer(pointOf(at), false));
    // One tooltip, whose text follows the hotspot under the pointer.
    const std::string tip = events_->tooltipAt(pointOf(at));
    // Set only when the text changes, so moving within one hotspot does not disturb a tooltip that
    // is already up.
    if (tip != tip_) {
      tip_ = tip;
      if (tip.empty())
        UnsetToolTip();
      else
        SetToolTip(platform::toWx(tip));
    }
  }

  void onLeftDown(wxMouseEvent& event) {
    if (events_ == nullptr) return;
    setCursorFor(events_->onPointer(pointOf(event.GetPosition()), true));
  }

  void onWheel(wxMouseEvent& event) {
    if (events_ == nullptr || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return;
    // Converts the device's units to 120 a notch: a rotation of 40 on a wheel with 40 a notch
    // reports 120. A device that gives no notch size is taken as 120, which also avoids dividing
    // by zero.
    const int perNotch = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    const int delta = event.GetWheelRotation() * 120 / perNotch;
    if (delta != 0) events_->onWheel(delta);
  }

  WxMapWindows& owner_;
  // Expires with the owner; owner_ may be used only while this has not.
  std::weak_ptr<int> alive_;
  // Not owned; null once the map is forgotten.
  MapWindowEvents* events_;
  std::shared_ptr<const wxImage> picture_;
  std::shared_ptr<const wxImage> icon_;
  wxBitmap iconBitmap_;
  // The zoom iconBitmap_ was scaled for, or -1 for none.
  int iconZoom_ = -1;
  wxImage debug_;
  std::array<std::vector<wxBitmap>, kMapTiles> tiles_;
  wxSize tileSize_;
  int bandRows_ = 1;
  MapView view_;
  wxBitmap scaled_;
  wxPoint scaledAt_;
  // Together with scaledSize_, the key under which scaled_ is still valid.
  wxRect scaledBox_;
  wxSize scaledSize_;
  std::string tip_;
};

WxMapWindows::WxMapWindows(std::shared_ptr<WxPictureBudget> budget) : budget_(std::move(budget)) {
  prepareWxPictureDecoding();
}

WxMapWindows::~WxMapWindows() {
  // The panels can outlive this object because their wx parents own them, so they are told to stop
  // reporting, not deleted.
  for (auto& [id, panel] : panels_) panel->forget();
}

WxMapPanel* WxMapWindows::panel(WindowId window) const {
  auto it = panels_.find(window);
  return it == panels_.end() ? nullptr : it->second;
}

WindowId WxMapWindows::createMap(WindowId parent, MapWindowEvents* events) {
  wxWindow* host = windowOf(parent);
  if (host == nullptr) return 0;
  // No delete matches this: wxWidgets destroys a child window with its parent, and the panel's
  // destructor then removes the entry made below.
  auto* panel = new WxMapPanel(*this, host, events);
  panels_[idOf(panel)] = panel;
  return idOf(panel);
}

std::optional<MapSize> WxMapWindows::setMapPicture(WindowId window, const std::string& bytes, MapPictureFormat format) {
  WxMapPanel* p = panel(window);
  if (p == nullptr) return std::nullopt;
  // The picture now shown is passed along as the one being replaced. If decoding fails, the panel
  // is left untouched and keeps it.
  std::shared_ptr<const wxImage> image = sharedPicture(bytes, format, false, p->shown(false));
  if (!image) return std::nullopt;
  const MapSize size{image->GetWidth(), image->GetHeight()};
  p->setPicture(std::move(image));
  return size;
}

bool WxMapWindows::setMapIcon(WindowId window, const std::string& bytes, MapPictureFormat format) {
  WxMapPanel* p = panel(window);
  if (p == nullptr) return false;
  // A failed decode reaches setIcon as null and so clears the old icon, whereas a failed map
  // picture leaves the old one in place.
  return p->setIcon(sharedPicture(bytes, format, true, p->shown(true)));
}

std::shared_ptr<const wxImage> WxMapWindows::sharedPicture(const std::string& bytes, MapPictureFormat format, bool icon,
                                                           const std::shared_ptr<const wxImage>& replaced) {
  PictureRequest request;
  request.role = icon ? "Map icon" : "Map picture";
  request.kind = pictureKindOf(format);
  // Limits both the side and the pixel count: 16384 squared is 268,435,456 pixels, about 805
  // million bytes at three bytes each.
  request.limits = PictureLimits{kMaxPictureSide, std::int64_t{kMaxPictureSide} * kMaxPictureSide};
  if (icon) {
    // Called while the picture decodes, within this call: the bytes are still there.
    request.prepare = [view = std::string_view(bytes)](wxImage& image) { makeIconTransparent(image, view); };
  } else {
    request.prepare = [](wxImage& image) {
      // InitAlpha turns the mask into an alpha channel; a picture that already has alpha keeps it.
      if (!image.HasAlpha() && image.HasMask()) image.InitAlpha();
    };
  }
  return budget_->picture(bytes, request, replaced);
}

void WxMapWindows::clearTiles(WindowId window) {
  if (WxMapPanel* p = panel(window)) p->clearTiles();
}

void WxMapWindows::makeTileBand(WindowId window, int tile, const TilePlan& plan, int band) {
  if (WxMapPanel* p = panel(window)) p->makeTileBand(tile, plan, band);
}

void WxMapWindows::setView(WindowId window, const MapView& view) {
  if (WxMapPanel* p = panel(window)) p->setView(view);
}

void WxMapWindows::forgetMap(WindowId window) {
  // The panel stays registered and keeps painting until wxWidgets destroys it.
  if (WxMapPanel* p = panel(window)) p->forget();
}

// Makes one horizontal strip of a tile by bilinear sampling. Rows are counted from the top of the
// whole tile, not of the strip, so neighbouring strips sample as one picture and join without a
// seam.
wxImage WxMapWindows::resampleBand(const wxImage& picture, const TilePlan& plan, int band) {
  const int tw = plan.target.width;
  const int y0 = band * plan.bandRows;
  // The last band may be shorter: a height of 100 with 30 rows a band ends with rows 90 to 99.
  const int y1 = std::min(plan.target.height, y0 + plan.bandRows);
  wxImage out(tw, std::max(1, y1 - y0), false);
  const int pw = picture.GetWidth();
  const int ph = picture.GetHeight();
  // The source as the crop leaves it: the part of the tile's rectangle inside the picture.
  const int left = std::clamp(plan.source.left, 0, pw - 1);
  const int top = std::clamp(plan.source.top, 0, ph - 1);
  // The clamps keep at least one pixel. For a picture 100 wide, tiles are 17 wide at zoom 100 and
  // the last asks for 85 to 102; it gets 85 to 100, and those 15 pixels are stretched over all 17
  // target columns.
  const int right = std::clamp(plan.source.right, left + 1, pw);
  const int bottom = std::clamp(plan.source.bottom, top + 1, ph);
  const double sx = static_cast<double>(right - left) / tw;
  const double sy = static_cast<double>(bottom - top) / plan.target.height;
  const unsigned char* in = picture.GetData();
  unsigned char* dst = out.GetData();
  // Where each target column samples, computed once per band.
  std::vector<int> xa(tw);
  std::vector<int> xb(tw);
  std::vector<int> xf(tw);
  for (int x = 0; x < tw; ++x) {
    // Samples at pixel centres. Doubling the width (sx 0.5), column 3 gives 1.25: pixel 1 with its
    // right neighbour weighted 64 of 256. Column 0 gives -0.25 and is held at 0.
    const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, static_cast<double>(right - left - 1));
    const int ix = static_cast<int>(fx);
    xa[x] = left + ix;
    // The last column has no right neighbour within the crop, so it blends with itself.
    xb[x] = std::min(left + ix + 1, right - 1);
    xf[x] = static_cast<int>((fx - ix) * 256);
  }
  for (int y = y0; y < y1; ++y) {
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, static_cast<double>(bottom - top - 1));
    const int iy = static_cast<int>(fy);
    const int wy = static_cast<int>((fy - iy) * 256);
    // wxImage stores rows as packed RGB with no padding, so a row starts at its number times the
    // width times 3.
    const unsigned char* rowA = in + static_cast<std::size_t>(top + iy) * pw * 3;
    const unsigned char* rowB = in + static_cast<std::size_t>(std::min(top + iy + 1, bottom - 1)) * pw * 3;
    for (int x = 0; x < tw; ++x) {
      const unsigned char* a0 = rowA + xa[x] * 3;
      const unsigned char* a1 = rowA + xb[x] * 3;
      const unsigned char* b0 = rowB + xa[x] * 3;
      const unsigned char* b1 = rowB + xb[x] * 3;
      const int wx = xf[x];
      for (int c = 0; c < 3; ++c) {
        // Each pass scales by 256, so the two together are undone by the shift of 16. The largest
        // sum, 255 × 65536, fits an int and comes back as 255.
        const int top2 = a0[c] * (256 - wx) + a1[c] * wx;
        const int bottom2 = b0[c] * (256 - wx) + b1[c] * wx;
        *dst++ = static_cast<unsigned char>((top2 * (256 - wy) + bottom2 * wy) >> 16);
      }
    }
  }
  return out;
}

}  // namespace kestrane
