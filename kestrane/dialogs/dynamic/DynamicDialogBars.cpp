// Progress bars and countdowns drawn through their skin parts, the dialog's timer (countdowns and
// the thumb drag of an up/down), the bar colours kept in the settings, the link style, and
// pictures from the web.
#include <algorithm>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/Palette.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/ui/PresetStyle.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DialogGuard.h"
#include "kestrane/dialogs/dynamic/DialogLinks.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

// Looks up a direct or nested part by name. A control that was never skinned gives null, as does a
// skin without that part, so callers test the result before they use it.
SkinElement* partOf(const DynamicControl& control, const char* name) {
  return control.skinElement != nullptr ? control.skinElement->findChild(name, false) : nullptr;
}

// The "dc" entry of a bar in a "display" section, or null.
TeskDomNode* barEntry(const TeskDomNode* display, const std::string& id) {
  // A missing section is accepted, so lookupBarColor can pass on the result of findSection without
  // a test. Of several entries with the same id the first one counts.
  if (display == nullptr) return nullptr;
  for (TeskDomNode* child = display->firstChild(); child != nullptr; child = child->nextSibling()) {
    if (child->isElement() && child->getName() == "dc" && child->getAttribute("id") == id) return child;
  }
  return nullptr;
}

// White over dark fills and over pure red, black over the rest.
ColorRef numberColorOver(ColorRef fill) {
  const unsigned red = fill & 0xFF, green = (fill >> 8) & 0xFF, blue = (fill >> 16) & 0xFF;
  const bool pureRed = red == 255 && green == 0 && blue == 0;
  // The sum of the three channels decides. A fill of (80, 80, 80) sums to 240 and gets white,
  // while (90, 90, 90) sums to 270 and gets black. Pure red sums to 255 and would get black, hence
  // its own test.
  return red + green + blue < 251 || pureRed ? rgb(255, 255, 255) : rgb(0, 0, 0);
}

// Bytes a web address may not carry as they are.
std::string escapeForUrl(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // The byte must be unsigned before the range test and the shifts. As a signed char, a byte
    // from 0x80 up would be negative and index outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    // Space, control bytes, DEL and bytes above it are escaped, as are the listed signs. A percent
    // sign passes unchanged, so escapes already in the text stay as they are. "my map.jpg" becomes
    // "my%20map.jpg".
    const bool plain = byte > 0x20 && byte < 0x7F && std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace

// Sets the same text on both copies of the number and sizes the fill from the control's value,
// taken as a percentage of the track part "rt". The text comes from control.text and not from the
// value, so the two may differ.
void DynamicDialog::updateProgressBar(DynamicControl& control) {
  SkinElement* whole = partOf(control, "rt");
  SkinElement* fill = partOf(control, "rtbar");
  for (const char* name : {"rtnum", "rtBarNum"}) {
    if (SkinElement* number = partOf(control, name)) {
      number->setStaticValue(5);
      number->setText(control.text);
    }
  }
  if (whole == nullptr) return;
  // The product is formed in 64 bits before the division, so a large value cannot overflow on the
  // way. With a value of 40 and a track 200 wide the fill becomes 40 * 200 / 100 = 80.
  if (fill != nullptr)
    fill->setWidth(toLength(static_cast<std::int64_t>(parseControlNumber(control.value)) * whole->width() / 100));
  spanBarNumber(control);
}

void DynamicDialog::spanBarNumber(DynamicControl& control) {
  // The number over the fill is centred across the whole bar, where the one over the track is: the
  // fill cuts it, and the two read as one number whatever width the bar has.
  SkinElement* whole = partOf(control, "rt");
  SkinElement* number = partOf(control, "rtBarNum");
  if (whole != nullptr && number != nullptr) number->setWidth(whole->width());
}

// One step of a countdown, run from each tick and when a definition refreshes the timer. It shows
// the seconds left and shrinks the fill in proportion to the span measured at the first step.
void DynamicDialog::updateTimer(DynamicControl& control) {
  spanBarNumber(control);
  const std::int64_t now = dialogLinks().serverTime();
  // Without the server's time, or without an end, there is nothing to count.
  if (now == -1 || control.value.empty()) return;
  const std::int64_t end = parseControlNumber(control.value);
  // Zero marks a span not measured yet, and parseDefinition resets it to that for a new end. With
  // an end at 1000 and a first step at 940 the total is 60, and later steps keep it.
  if (control.timerTotal == 0) control.timerTotal = end - now;
  const std::int64_t remaining = end - now;
  SkinElement* whole = partOf(control, "rt");
  SkinElement* fill = partOf(control, "rtbar");
  // Once the end has passed the text stays at "0" and does not run into negative numbers.
  const std::string shown = remaining < 0 ? "0" : numberText(remaining);
  for (const char* name : {"rtnum", "rtBarNum"}) {
    if (SkinElement* number = partOf(control, name)) number->setText(shown);
  }
  if (whole == nullptr || fill == nullptr) return;
  const std::int64_t full = whole->width();
  std::int64_t width = 0;
  // With a total of 60, 30 seconds left and a track 200 wide, the fill is 30 * 200 / 60 = 100. The
  // cap holds the fill inside the track when more time is left than the total, as when the
  // server's clock steps back. A total that is not positive cannot be divided by, so any time left
  // then shows a full bar.
  if (remaining > 0) width = control.timerTotal > 0 ? std::min(remaining * full / control.timerTotal, full) : full;
  fill->setWidth(toLength(width));
}

// The dialog has one timer for countdowns and thumb drags together. Starting stops the earlier one
// first, so a second start changes the interval and never leaves two timers running.
void DynamicDialog::startTimer(std::int64_t millis) {
  stopTimer();
  timer_ = platform::Services::instance().timers().startTimer(millis, [this] {
    // A tick that arrives after the dialog is retired must not touch its controls.
    if (retired_) return;
    EventScope scope(*this);
    atEntryPoint("DynamicDialog::onTimer", [this] { onTimer(); });
  });
}

void DynamicDialog::stopTimer() {
  // Zero means no timer is running, so stopping twice does nothing the second time.
  if (timer_ == 0) return;
  platform::Services::instance().timers().stopTimer(timer_);
  timer_ = 0;
}

void DynamicDialog::onTimer() {
  if (DynamicControl* held = heldControl_) {
    // The drag lives only as long as the window holds the mouse capture. If the capture is gone
    // the hold ends here, otherwise the thumb would go on following the cursor.
    if (!dialogWindows().hasCapture(held->outerWindow()))
      endHold();
    else
      dragThumb();
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i]->type == "timer") updateTimer(*controls_[i]);
  }
  refreshValues();
}

// Turns the cursor's height on the screen into the value of the held up/down. The value is worked
// out anew from the position at each tick and not added up, so missed ticks lose nothing.
void DynamicDialog::dragThumb() {
  DynamicControl& held = *heldControl_;
  DialogWindows& windows = dialogWindows();
  const skin::Point cursor = windows.cursorPosition();
  const std::int64_t screenHeight = windows.screenSize().height;
  const EdgeRect at = windows.screenRect(held.window);
  const std::int64_t middle = (static_cast<std::int64_t>(at.top) + at.bottom) / 2;
  // Each pixel upwards adds one; the counter carries the drag past the screen's edges.
  std::int64_t value = dragCounter_ * screenHeight + dragStart_ - cursor.y + middle;
  const std::int64_t min = parseControlNumber(held.min);
  const std::int64_t max = parseControlNumber(held.max);
  auto moveCursor = [&](std::int64_t y) { windows.setCursorPosition({cursor.x, toCoordinate(y)}); };
  if (value < min) {
    // Puts the cursor where the value would be exactly the minimum, so that turning back takes
    // effect at once. With a minimum of 0, a value of -5 at height 515 moves the cursor to 510.
    // The maximum works the same way.
    moveCursor(cursor.y + value - min);
    value = min;
  } else if (value > max) {
    moveCursor(cursor.y + value - max);
    value = max;
  } else if (cursor.y == 0) {
    ++dragCounter_;
    // The cursor lands one row short of the bottom edge, because on the edge itself the next tick
    // would wrap it back. On a screen 1080 high it goes from row 0 to 1078, which with the raised
    // counter counts as row -2, so the value runs on by 2 without a jump.
    moveCursor(screenHeight - 2);
  } else if (cursor.y == screenHeight - 1) {
    --dragCounter_;
    moveCursor(1);
  }
  // Both copies of the value are kept equal, and as text, since the next parse and the values sent
  // on read them in that form.
  held.value = held.valueCopy = numberText(value);
  showText(held, held.value);
  refreshValues();
}

std::string DynamicDialog::lookupBarColor(const DynamicControl& control) const {
  const TeskDomNode* entry = barEntry(Settings::instance()->findSection("display"), control.id);
  // The word "skin" stands for no colour of the user's own. A bar without an entry, an entry
  // without a colour and a stored "skin" all come out alike.
  if (entry == nullptr) return "skin";
  const std::optional<std::string> color = entry->queryAttribute("color");
  return color && *color != "skin" ? *color : "skin";
}

void DynamicDialog::colorBar(DynamicControl& control, const std::string& color) {
  const ColorRef fill = parseColor(color, "", false);
  for (const char* name : {"rt", "rtbar"}) {
    if (SkinElement* part = partOf(control, name)) part->setBackgroundColor(fill);
  }
  // The number over the fill has to stay readable on the new colour. The one named "rtnum" keeps
  // the colour its skin gave it.
  if (SkinElement* number = partOf(control, "rtBarNum")) number->setTextColor(numberColorOver(fill));
}

// Stores the user's colour for a bar, or the return to the skin's look, under the bar's id and
// then redraws the bar. With useSkin no colour dialog opens.
void DynamicDialog::chooseBarColor(DynamicControl& control, bool useSkin) {
  // The section is edited as a copy that then replaces it.
  Settings* settings = Settings::instance();
  const TeskDomNode* display = settings->findSection("display");
  // Working on a copy also means that a cancelled colour dialog leaves the settings untouched,
  // even if a new entry was just added to the copy.
  std::unique_ptr<TeskDomNode> copy = display != nullptr ? display->clone(true) : TeskDomNode::createElement("display");
  TeskDomNode* entry = barEntry(copy.get(), control.id);
  if (entry == nullptr) {
    entry = copy->appendChild(TeskDomNode::createElement("dc"));
    entry->setAttribute("id", control.id);
  }
  std::string color = "skin";
  if (!useSkin) {
    const std::string stored = entry->getAttribute("color");
    // The dialog opens on white when no real colour is stored, because "skin" is a marker and must
    // not reach parseColor.
    const ColorRef initial = stored.empty() || stored == "skin" ? rgb(255, 255, 255) : parseColor(stored, "", false);
    const auto chosen = platform::Services::instance().colorDialogs().chooseColor(initial, manager_.barCustomColors);
    if (!chosen) return;
    color = colorToString(*chosen);
  }
  entry->setAttribute("color", color);
  settings->replaceSection(std::move(copy));
  if (color != "skin") {
    control.barColour = color;
    colorBar(control, color);
  } else {
    control.barColour = "skin";
    // The colours set on the parts are undone by fetching the "ProgressBar" object for the element
    // again.
    if (SkinForm* form = skinForm(); form != nullptr && control.skinElement != nullptr)
      form->getObject(control.skinElement, "ProgressBar");
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      if (controls_[i]->type == "skin") placeSkinControls(*controls_[i]);
    }
  }
  // Runs for both outcomes, so that the number and the width of the fill match the control again
  // after the parts have changed.
  updateProgressBar(control);
}

// Brings the underline of each link in line with the "link" preset. It runs at the end of every
// applied definition, since newly made links have not had the preset applied.
void DynamicDialog::restyleLinks() {
  const ColorRef underline = getPresetStyle("link").underlineColor;
  for (const auto& control : controls_) {
    const std::string& type = control->type;
    if (type != "link" && type != "menuLink" && type != "customMenuLink") continue;
    SkinElement* part = partOf(*control, "underline");
    if (part == nullptr) continue;
    // The special value kNoColor means links are not underlined, so the part is hidden and its
    // colours are left alone.
    part->setVisible(underline != kNoColor);
    if (underline == kNoColor) continue;
    part->setTextColor(underline);
    // Our skin draws the line as the part's fill.
    part->setBackgroundColor(underline);
  }
}

std::string DynamicDialog::pictureUrl(const std::string& name) {
  return dialogLinks().portalUrl("/images/tfcontent/" + escapeForUrl(name));
}

// Hands downloaded bytes to the control's window for decoding. The type of the control and the
// type of the content are checked first, and each refusal leaves the control as it was, with a
// debug line.
void DynamicDialog::loadImageData(DynamicControl& control, std::shared_ptr<const std::string> data,
                                  const std::string& contentType) {
  if (control.type != "image" && control.type != "menuImage") {
    debugMessage("Only Dynamic Image and MenuImage controls can load data from the website. Control ID: " + control.id,
                 true);
    return;
  }
  if (!contentType.starts_with("image")) {
    debugMessage("Dynamic Image control received an unsupported file of type: " + contentType, true);
    return;
  }
  // Parameters after a semicolon are cut off, so "image/jpeg; q=1" is compared as "image/jpeg".
  // Without a semicolon the whole text is kept. The comparison is exact, including upper and lower
  // case.
  const std::string media = contentType.substr(0, contentType.find(';'));
  PictureFormat format;
  if (media == "image/bmp") {
    format = PictureFormat::Bmp;
  } else if (media == "image/jpeg") {
    format = PictureFormat::Jpeg;
  } else if (media == "image/gif") {
    format = PictureFormat::Gif;
  } else {
    debugMessage("Unupported image type: " + contentType, true);
    return;
  }
  // No answer comes once the control's window has gone, which it does before the control.
  DynamicControl* shown = &control;
  dialogWindows().setPicture(control.outerWindow(), std::move(data), format, [this, shown](bool decoded) {
    if (!decoded) {
      debugMessage("Dynamic Image control could not decode its picture: " + shown->id, true);
      return;
    }
    // Set only after the decoding has succeeded, so a broken picture never counts as one that can
    // be shown.
    shown->hasPicture = true;
    dialogWindows().refresh(clientWindow_);
  });
}

}  // namespace kestrane
