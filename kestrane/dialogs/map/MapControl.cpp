/*
 * Drives one map window: it downloads the picture, icon and hotspots, turns mouse and server
 * requests into zoom, scroll and commands, and pushes the resulting state to the window through
 * updateView. Downloads come back through decodeImage, which tells them apart by URL. A zoom
 * change runs in stages: applyZoom stores the new control size and starts a timer, layoutForZoom
 * resizes the dialog, and restartTiles starts a second timer whose ticks render the sharp tiles
 * band by band. Event handlers first take holdDialog, so that the dialog, and this map with it,
 * stays alive until they return.
 */
#include "kestrane/dialogs/map/MapControl.h"

#include <algorithm>
#include <cctype>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DialogLinks.h"
#include "kestrane/dialogs/dynamic/DynamicControl.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/dialogs/map/MapURLReader.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

// Percent-encodes text for one path segment, so a slash in a map id cannot split the path. It
// works on bytes: a space (0x20) becomes "%20", and a two-byte UTF-8 letter becomes two escapes.
std::string escapePathPart(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // isalnum is undefined for negative values, which a plain char above 127 can be; the shifts
    // below need the unsigned value too.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

// The media type of a Content-Type value, without its parameters, in lower case.
std::string mediaType(const std::string& contentType) {
  // "Image/PNG; q=1" is cut to "Image/PNG" and lowered to "image/png". Without a semicolon the
  // whole value is used.
  std::string type = contentType.substr(0, contentType.find(';'));
  while (!type.empty() && type.back() == ' ') type.pop_back();
  return toLowerCase(type);
}

std::optional<MapPictureFormat> pictureFormat(const std::string& contentType, bool icon) {
  const std::string type = mediaType(contentType);
  if (type == "image/jpeg") return MapPictureFormat::Jpeg;
  if (type == "image/gif") return MapPictureFormat::Gif;
  if (type == "image/bmp") return MapPictureFormat::Bmp;
  // PNG is accepted for the map picture but not for the icon, which then counts as unsupported.
  if (type == "image/png" && !icon) return MapPictureFormat::Png;
  return std::nullopt;
}

// The largest zoom not above limit at which the picture makes a window; 0 when none does.
int largestFittingZoom(MapSize picture, int limit) {
  // Binary search in which low is 0 or a zoom that fits, and everything above high is ruled out.
  // It relies on a zoom fitting whenever a larger one does.
  int low = 0;
  int high = limit;
  while (low < high) {
    // Rounded up: with low 4 and high 5 the middle is 5. Rounding down would give 4 again and
    // never end when 4 fits.
    const int middle = low + (high - low + 1) / 2;
    if (mapControlSize(picture, middle))
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

}  // namespace

MapControl::MapControl(DynamicControl& owner, WindowId parent, const std::string& mapId, const std::string& imageName)
    : owner_(owner), mapId_(mapId) {
  window_ = mapWindows().createMap(parent, this);
  // Each download has its own reader, so a new icon request leaves the other two alone. The icon
  // reader stays idle until setIcon.
  hotspotReader_ = std::make_unique<MapURLReader>(*this);
  imageReader_ = std::make_unique<MapURLReader>(*this);
  iconReader_ = std::make_unique<MapURLReader>(*this);
  hotspotUrl_ = dialogLinks().portalUrl("/gatehall/info/tfcontent/" + escapePathPart(mapId) + ".htm");
  imageUrl_ = DynamicDialog::pictureUrl(imageName);
  hotspotReader_->request(hotspotUrl_, true);
  imageReader_->request(imageUrl_, true);
  if (window_ != 0) {
    if (SkinForm* form = skinForm()) loading_ = form->getElement(window_, "mapLoading");
    owner_.skinElement = loading_;
  }
}

std::unique_ptr<DynamicDialog::EventScope> MapControl::holdDialog() {
  // A closed dialog takes no more events; one that is open goes only after this one.
  DynamicDialog* dialog = owner_.dialog;
  // Null has two meanings: there is no dialog, or it is closing. Callers that must stop only in
  // the second case also test owner_.dialog.
  if (dialog == nullptr || dialog->retired()) return nullptr;
  return std::make_unique<DynamicDialog::EventScope>(*dialog);
}

MapControl::~MapControl() {
  // Both timers call back into this object, so they are stopped before it goes.
  stopTileTimer();
  if (zoomTimer_ != 0) platform::Services::instance().timers().stopTimer(zoomTimer_);
  mapWindows().forgetMap(window_);
  // The loading object, when it is still there, goes with the control's skin element.
}

std::string MapControl::debugPicturePath() {
  // A variable that is set but empty counts as unset.
  if (const char* path = std::getenv("KESTRANE_MAP_DEBUG_PICTURE"); path != nullptr && *path != '\0') return path;
  std::string folder = platform::Services::instance().userFolders().configFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "map_debug.jpg";
}

// Fields that are absent leave their state alone. The order matters: pos comes before center, so
// the move uses the centring choice that held before this message.
void MapControl::apply(const MapInfo& info) {
  if (info.icon) setIcon(*info.icon);
  if (info.pos) gotoLocation(*info.pos, false);
  if (info.center) centreOnLocation_ = *info.center == "true";
  if (info.zoom) setZoom(stringToInt(*info.zoom), false, true);
  if (info.zoomBy) zoomStep_ = stringToInt(*info.zoomBy);
  if (info.drag) dragAllowed_ = *info.drag == "true";
  if (info.debug) {
    debug_ = *info.debug == "true";
    updateView();
  }
}

void MapControl::setIcon(const std::string& name) {
  if (name == iconName_) return;
  iconName_ = name;
  iconUrl_ = DynamicDialog::pictureUrl(name);
  iconReader_->request(iconUrl_, true);
}

void MapControl::gotoLocation(const std::string& location, bool keepScroll) {
  // Kept even when it cannot be resolved yet, because parseHotspots and layoutForZoom look it up
  // again later.
  location_ = location;
  if (hotspots_.empty()) return;
  const MapHotspot* spot = findHotspotByTarget(hotspots_, location);
  if (spot == nullptr) {
    debugMessage("Invalid map location: " + location, true);
    return;
  }
  position_ = hotspotCentre(*spot);
  if (centreOnLocation_ && !keepScroll)
    centreOn(static_cast<int>(zoomed(position_.x, zoom_)), static_cast<int>(zoomed(position_.y, zoom_)));
  updateView();
}

// Takes a point in zoomed map pixels. The screen rectangles already include the current scrolling,
// which is why each bar's position goes into the calculation with them.
void MapControl::centreOn(int x, int y) {
  DynamicDialog* dialog = owner_.dialog;
  if (dialog == nullptr) return;
  MapWindows& windows = mapWindows();
  const EdgeRect view = windows.screenRect(dialog->clientWindow());
  const EdgeRect map = windows.screenRect(window_);
  bool scrolled = false;
  if (const DynamicControl* bar = dialog->horizontalBar()) {
    scrolled |=
        dialog->scrollBarTo(true, centringScrollPosition(map.left, view.left, view.width(), x, bar->scroll.position));
  }
  if (const DynamicControl* bar = dialog->verticalBar()) {
    scrolled |=
        dialog->scrollBarTo(false, centringScrollPosition(map.top, view.top, view.height(), y, bar->scroll.position));
  }
  // When neither bar moved, the window is repainted explicitly.
  if (!scrolled) windows.refresh(window_);
}

void MapControl::setZoom(int zoom, bool force, bool makeDefault) {
  if (zoom < 1 || zoom > maximumZoom_) return;
  // Stored before the check for an unchanged zoom, so the current zoom can still become the
  // default.
  if (makeDefault) defaultZoom_ = zoom;
  if (zoom == zoom_ && !force) return;
  zoom_ = zoom;
  // Without a picture there is no size to work out; the zoom is kept and decodeImage applies it.
  if (!hasPicture_) return;
  applyZoom();
}

void MapControl::applyZoom() {
  const std::optional<MapSize> size = mapControlSize(picture_, zoom_);
  if (!size) {
    // A window that large cannot be made: the largest zoom that fits becomes the limit.
    maximumZoom_ = largestFittingZoom(picture_, std::min(maximumZoom_, zoom_ - 1));
    if (maximumZoom_ >= 1) setZoom(maximumZoom_, true, false);
    return;
  }
  owner_.height = numberText(size->height);
  owner_.width = numberText(size->width);
  // The pending layout will use the sizes just stored, so three zoom changes in one turn give one
  // layout at the last of them.
  if (zoomTimer_ != 0) return;
  zoomTimer_ = platform::Services::instance().timers().startTimer(0, [this] { layoutForZoom(); });
}

void MapControl::layoutForZoom() {
  platform::Services::instance().timers().stopTimer(zoomTimer_);
  // Cleared before the work, so that a zoom change made during the layout can start a new timer.
  zoomTimer_ = 0;
  const auto held = holdDialog();
  if (held == nullptr && owner_.dialog != nullptr) return;
  // Keeps the scroll position: the zoom moves the icon but should not throw the user back to the
  // location.
  if (!location_.empty()) gotoLocation(location_, true);
  if (DynamicDialog* dialog = owner_.dialog) dialog->resize(dialog->width(), dialog->height());
  debugMessage(std::to_string(zoomed(picture_.width, zoom_)) + "x" + std::to_string(zoomed(picture_.height, zoom_)),
               true);
  restartTiles();
}

void MapControl::restartTiles() {
  schedule_.restart();
  // Lowered before updateView, so the window is told the tiles are not ready while they are made
  // again.
  rendered_ = false;
  mapWindows().clearTiles(window_);
  updateView();
  setTileTimer(kFirstTileMillis);
}

void MapControl::setTileTimer(int millis) {
  // A timer already running at this interval is kept. The rendering counts on its repeating, since
  // each tile step asks for the same short interval again.
  if (tileTimer_ != 0 && tileTimerMillis_ == millis) return;
  stopTileTimer();
  tileTimerMillis_ = millis;
  tileTimer_ = platform::Services::instance().timers().startTimer(millis, [this] { renderNextTile(); });
}

void MapControl::stopTileTimer() {
  if (tileTimer_ == 0) return;
  platform::Services::instance().timers().stopTimer(tileTimer_);
  tileTimer_ = 0;
}

// Each tick makes one band of one tile, so the user interface stays responsive while a large map
// is rendered.
void MapControl::renderNextTile() {
  const auto held = holdDialog();
  MapWindows& windows = mapWindows();
  // Dragging has the mouse: the user sees the scroll first.
  if (windows.hasCapture(window_)) return;
  const std::optional<TileSchedule::Step> step = schedule_.next();
  if (!step) {
    stopTileTimer();
    rendered_ = true;
    updateView();
    return;
  }
  // The size comes back from the texts applyZoom wrote into the control.
  const MapSize control{stringToInt(owner_.width), stringToInt(owner_.height)};
  const std::optional<TilePlan> plan = planTile(picture_, zoom_, control, step->row, step->column);
  if (!plan) {
    // Nothing to make at this size: the scaled picture stays.
    stopTileTimer();
    return;
  }
  windows.makeTileBand(window_, step->tile, *plan, step->band);
  // The plan says how many bands this tile has, which tells the schedule when to move on to the
  // next one.
  schedule_.advance(plan->bands());
  setTileTimer(kNextTileMillis);
}

void MapControl::decodeImage(const std::string& data, const std::string& url, const std::string& contentType) {
  const auto held = holdDialog();
  debugMessage("Got map data: " + std::to_string(data.size()) + " " + url, true);
  MapWindows& windows = mapWindows();
  if (url == imageUrl_) {
    const std::optional<MapPictureFormat> format = pictureFormat(contentType, false);
    const std::optional<MapSize> size = format ? windows.setMapPicture(window_, data, *format) : std::nullopt;
    if (!size) {
      debugMessage("Unupported image type: " + contentType + " file: " + url, true);
      return;
    }
    picture_ = *size;
    hasPicture_ = true;
    releaseLoading();
    // The zoom may have been set before the picture came. It equals zoom_ already, so without
    // force setZoom would return early.
    if (zoom_ != 100) setZoom(zoom_, true, false);
    // The picture is laid out as it arrives.
    if (zoomTimer_ != 0) layoutForZoom();
    updateView();
    return;
  }
  if (url == iconUrl_) {
    const std::optional<MapPictureFormat> format = pictureFormat(contentType, true);
    // A failed icon also clears the flag, so updateView stops showing an earlier one.
    hasIcon_ = format && windows.setMapIcon(window_, data, *format);
    if (!hasIcon_) debugMessage("Unupported image type: " + contentType, true);
    updateView();
    return;
  }
  if (url == hotspotUrl_) {
    parseHotspots(data);
    return;
  }
  debugMessage(url + " unexpected url with data type [" + contentType + "]", true);
}

void MapControl::releaseLoading() {
  if (loading_ == nullptr) return;
  // The control may have another element by now; its pointer is cleared only if it is this one,
  // and before that element is destroyed.
  if (owner_.skinElement == loading_) owner_.skinElement = nullptr;
  // Unbound only: the window stays the map's.
  if (SkinForm* form = skinForm()) form->destroyElement(loading_);
  loading_ = nullptr;
}

void MapControl::parseHotspots(const std::string& text) {
  HotspotFile file = parseHotspotFile(text);
  for (const std::string& note : file.notes) debugMessage(note, true);
  hotspots_ = std::move(file.hotspots);
  // A location requested before the hotspots arrived is resolved now, with centring if that is on.
  if (!location_.empty()) gotoLocation(location_, false);
  updateView();
}

// Sends the complete state each time, so it must be called after a change to anything it reads.
void MapControl::updateView() {
  MapView view;
  view.zoom = zoom_;
  view.tilesReady = rendered_;
  if (hasIcon_) view.icon = position_;
  if (debug_) {
    view.debugPicture = debugPicturePath();
    for (const MapHotspot& spot : hotspots_) {
      // Hotspots are stored in picture pixels and scaled here: at zoom 200 an edge at 50 is drawn
      // at 100.
      view.debugAreas.push_back({static_cast<int>(zoomed(spot.left, zoom_)), static_cast<int>(zoomed(spot.top, zoom_)),
                                 static_cast<int>(zoomed(spot.right, zoom_)),
                                 static_cast<int>(zoomed(spot.bottom, zoom_))});
    }
  }
  mapWindows().setView(window_, view);
}

void MapControl::showMenu(skin::Point screen) {
  SkinForm* form = skinForm();
  if (form == nullptr) return;
  skin::Menu menu;
  menu.add(kMenuConfigure, "Configure");
  menu.add(kMenuCloseWindow, "Close Window");
  form->trackPopupMenu(menu, screen.x, screen.y, this);
}

void MapControl::onMenuCommand(int itemId) {
  DynamicDialog* dialog = owner_.dialog;
  if (itemId == kMenuConfigure) {
    ServerInterface::instance().sendCommand("_map spawn_control", false, false);
  } else if (itemId == kMenuCloseWindow && dialog != nullptr) {
    // A resident dialog is hidden and kept, and the server is not told of a close.
    if (dialog->has(kWindowResident)) {
      dialog->setVisible(false);
      return;
    }
    const std::string id = dialog->getId();
    ServerInterface::instance().sendCommand("_dbclose " + id, false, false);
    // The dialog (and this map with it) goes once the menu's handler has returned.
    auto& timers = platform::Services::instance().timers();
    // The callback has to stop its own timer, but the id is known only once startTimer returns;
    // the shared cell carries it in. The callback holds the dialog's id and not this map, which
    // may be gone by then.
    auto timer = std::make_shared<platform::TimerService::TimerId>(0);
    *timer = timers.startTimer(1, [timer, id] {
      platform::Services::instance().timers().stopTimer(*timer);
      // Looked up afresh, as the dialog may have been closed in the meantime.
      if (DynamicDialog* open = DynamicDialogManager::instance().findDialog(id)) {
        if (!open->retired()) DynamicDialogManager::instance().closeDialog(id);
      }
    });
  }
}

WindowCursor MapControl::onPointer(skin::Point point, bool click) {
  const auto held = holdDialog();
  if (held == nullptr && owner_.dialog != nullptr) return WindowCursor::Arrow;
  // Hotspots come before dragging: a click on one sends its target to the server and starts no
  // drag.
  if (const MapHotspot* spot = hotspotAt(hotspots_, zoom_, point.x, point.y)) {
    if (click) ServerInterface::instance().write("_map " + spot->target);
    return WindowCursor::Hand;
  }
  if (!dragAllowed_) return WindowCursor::Arrow;
  if (!click) return WindowCursor::Draggable;
  MapWindows& windows = mapWindows();
  dragging_ = true;
  dragStart_ = windows.cursorPosition();
  windows.captureMouse(window_);
  return WindowCursor::Dragging;
}

void MapControl::onDragTo(skin::Point screen) {
  const auto held = holdDialog();
  if (!dragging_ || !mapWindows().hasCapture(window_)) return;
  // The map follows the pointer: moving from x 200 to 210 gives -10, which scrolls back by 10. The
  // start then moves to the new point, so each call scrolls only by the latest step.
  scrollDialogBy(dragStart_.x - screen.x, dragStart_.y - screen.y);
  dragStart_ = screen;
}

// The sums are made in 64 bits, so a position near the int limit cannot overflow before
// scrollBarTo gets it.
void MapControl::scrollDialogBy(int dx, int dy) {
  DynamicDialog* dialog = owner_.dialog;
  if (dialog == nullptr) return;
  if (const DynamicControl* bar = dialog->horizontalBar(); bar != nullptr && dx != 0)
    dialog->scrollBarTo(true, std::int64_t{bar->scroll.position} + dx);
  if (const DynamicControl* bar = dialog->verticalBar(); bar != nullptr && dy != 0)
    dialog->scrollBarTo(false, std::int64_t{bar->scroll.position} + dy);
}

void MapControl::onLeftUp() {
  const auto held = holdDialog();
  if (!dragging_) return;
  dragging_ = false;
  mapWindows().releaseMouse(window_);
}

void MapControl::onMiddleDown() {
  const auto held = holdDialog();
  if (held == nullptr && owner_.dialog != nullptr) return;
  // The limit may have been lowered since the default was set, and a default above it is ignored.
  if (defaultZoom_ > maximumZoom_ || defaultZoom_ == zoom_) return;
  zoom_ = defaultZoom_;
  if (hasPicture_) applyZoom();
}

void MapControl::onRightUp(skin::Point screen) {
  const auto held = holdDialog();
  if (held == nullptr && owner_.dialog != nullptr) return;
  showMenu(screen);
}

void MapControl::onWheel(int delta) {
  const auto held = holdDialog();
  if (held == nullptr && owner_.dialog != nullptr) return;
  // In a panel column the wheel scrolls the column as over the rest of it; the map zooms once the
  // column can go no further that way (and wherever the map floats).
  if (owner_.dialog != nullptr && PanelGroup::scrollColumnOf(*owner_.dialog, delta)) return;
  const std::optional<int> next = wheelZoom(zoom_, zoomStep_, delta);
  // A step past either end is dropped, not clamped: at zoom 5, a step down to -5 leaves 5.
  if (!next || *next < 1 || *next > maximumZoom_) return;
  zoom_ = *next;
  if (hasPicture_) applyZoom();
}

std::string MapControl::tooltipAt(skin::Point point) {
  const MapHotspot* spot = hotspotAt(hotspots_, zoom_, point.x, point.y);
  return spot != nullptr ? spot->tooltip : std::string();
}

void MapControl::onFrameFailed() {
  if (zoom_ < 1) return;
  // The window could not be made at this zoom, so the limit drops to just below it: a failure at
  // 150 retries at 149. A failure at 1 leaves a limit of 0, and nothing is retried.
  maximumZoom_ = std::min(maximumZoom_, zoom_ - 1);
  if (maximumZoom_ >= 1) setZoom(maximumZoom_, true, false);
}

std::unique_ptr<DialogMap> MapControlMaker::create(DynamicControl& control, skin::WindowId parent,
                                                   const std::string& mapId, const std::string& picture) {
  // The map's constructor needs MapWindows at once, so without an installed one there is no map
  // and the caller gets null.
  if (!Seam<MapWindows>::installed()) return nullptr;
  return std::make_unique<MapControl>(control, parent, mapId, picture);
}

}  // namespace kestrane
