// Making each kind of control: its windows, its skin object, its place and its text.
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/MapControls.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/platform/TextCodec.h"

namespace kestrane {
namespace {

// The items of a drop-down box or custom menu link: "content_text" and "content_value" cut at each
// comma into pairs while both have a comma left, the last pair taking what remains of each. Each
// item enters the control's menu and maps under the next id; then each(text, value).
template <typename Each>
void addContentItems(DynamicControl& control, Each each) {
  // These are views into the control's own strings, so the callback may change control.value but
  // must not touch contentText or contentValue while the loop runs.
  std::string_view texts = control.contentText;
  std::string_view values = control.contentValue;
  for (;;) {
    const std::size_t textComma = texts.find(',');
    const std::size_t valueComma = values.find(',');
    // The shorter list decides where the items end. With the texts "A,B,C" and the values "1,2"
    // the items are A with 1 and B with 2, and C gets none. Empty lists still give one item with
    // empty text, because the test comes after the item is added.
    const bool last = textComma == std::string_view::npos || valueComma == std::string_view::npos;
    const std::string itemText(texts.substr(0, textComma));
    const std::string itemValue(values.substr(0, valueComma));
    // The menu shows UTF-8, while menuTexts keeps the text as the server sent it. The id is the
    // key that ties a chosen menu line to both maps.
    control.menu.add(control.nextMenuId, platform::toUtf8(itemText));
    control.menuValues[control.nextMenuId] = itemValue;
    control.menuTexts[control.nextMenuId] = itemText;
    ++control.nextMenuId;
    each(itemText, itemValue);
    if (last) return;
    texts.remove_prefix(textComma + 1);
    values.remove_prefix(valueComma + 1);
  }
}

}  // namespace

// Makes the surface of a control and registers it, so that events of the window find the control.
// Unaligned windows start as one pixel and rely on a later placeControl for their real place.
// Returns 0 if no window could be made.
WindowId DynamicDialog::makeControlWindow(DynamicControl& control, bool aligned, WindowId madeOn) {
  EdgeRect rect{0, 0, 1, 1};
  if (aligned) {
    const int y = alignedTop(control);
    const int x = alignedLeft(control);
    const skin::Size reference = referenceOf(control);
    // Sizes are texts that are resolved against the reference size, so the right and bottom edges
    // follow from the resolved width and height and not from the raw attributes.
    rect = {x, y, x + toLength(resolveSizeText(control.width, reference.width)),
            y + toLength(resolveSizeText(control.height, reference.height))};
  }
  DialogWindows& windows = dialogWindows();
  control.window = windows.createSurface(madeOn != 0 ? madeOn : clientWindow_, rect, this);
  // A window made on another one is moved under the client window afterwards, so its coordinates
  // and its stacking are those of the other controls.
  if (madeOn != 0 && control.window != 0) windows.setParent(control.window, clientWindow_);
  windows.show(control.window, true);
  registerWindow(control.window, control);
  return control.window;
}

void DynamicDialog::createButton(DynamicControl& control) {
  // A button lower than a control's default height (or "-1") takes the default height.
  if (parseControlNumber(control.height) < parseControlNumber(defaultControlHeight_))
    control.height = defaultControlHeight_;
  createCloseButton(control);
}

void DynamicDialog::createCloseButton(DynamicControl& control) { createLabel(control); }

// The order matters. The window must exist before it can carry a skin, and placeControl gives the
// one-pixel window its real size before the text is shown.
void DynamicDialog::createLabel(DynamicControl& control) {
  makeControlWindow(control, false);
  skinControl(control);
  placeControl(control);
  showText(control, control.value);
  advanceFlow(control);
}

// Follows the same steps as a label, but the text goes through showLinkText.
void DynamicDialog::createLink(DynamicControl& control) {
  makeControlWindow(control, false);
  skinControl(control);
  placeControl(control);
  showLinkText(control, control.value);
  advanceFlow(control);
}

// The window is made at its aligned place from the start. No text is shown, and the picture itself
// comes later through loadImageData.
void DynamicDialog::createImage(DynamicControl& control) {
  makeControlWindow(control, true);
  skinControl(control);
  placeControl(control);
  advanceFlow(control);
}

// Used for the types "skin" and "cell". The controls that belong to them are placed at the end of
// parseDefinition, when all of them exist.
void DynamicDialog::createPanel(DynamicControl& control) { createImage(control); }

// Chooses between the bar's own skin and the standard one, then fills it through
// updateProgressBar. The stored colour has to be read first, because that choice depends on it.
void DynamicDialog::createProgressBar(DynamicControl& control) {
  control.barColour = lookupBarColor(control);
  makeControlWindow(control, true);
  if (skinForm() != nullptr) {
    // The bar's own skin is used only while the user has chosen no colour. A coloured bar always
    // takes the standard "ProgressBar", whose parts colorBar then paints.
    const bool own = !control.skin.empty() && control.barColour == "skin";
    SkinElement* element = bindSkin(control, own ? std::string_view(control.skin) : "ProgressBar");
    if (!own && control.barColour != "skin") colorBar(control, control.barColour);
    // The tip belongs to the whole bar: its number lies over the fill and the track.
    element->setToolTip(control.tooltip);
    updateProgressBar(control);
  }
  placeControl(control);
  advanceFlow(control);
}

// Makes a bar that counts down by itself. The number and the fill set here are only a first
// picture, which updateTimer replaces once the server's time is known.
void DynamicDialog::createTimer(DynamicControl& control) {
  // Each new countdown starts the shared timer again. That is harmless to the others, since
  // updateTimer works from the clock and not from a count of ticks.
  startTimer(kTimerMillis);
  hasTimers_ = true;
  makeControlWindow(control, true);
  if (skinForm() != nullptr) {
    SkinElement* element = bindSkin(control, control.skin.empty() ? std::string_view("ProgressBar") : control.skin);
    // The tip belongs to the whole bar: its number lies over the fill and the track.
    element->setToolTip(control.tooltip);
    for (const char* part : {"rtnum", "rtBarNum"}) {
      if (SkinElement* child = element->findChild(part, false)) {
        child->setStaticValue(5);
        child->setText(control.value);
      }
    }
    spanBarNumber(control);
    SkinElement* whole = element->findChild("rt", false);
    SkinElement* fill = element->findChild("rtbar", false);
    if (whole != nullptr && fill != nullptr) {
      const std::int64_t max = parseControlNumber(control.max);
      // No range, no fill. The value is an end time on the server's clock (seconds since 1970).
      const std::int64_t width = max > 0 ? std::int64_t{parseControlNumber(control.value)} * whole->width() / max : 0;
      fill->setWidth(toLength(width));
    }
  }
  placeControl(control);
  advanceFlow(control);
}

void DynamicDialog::createMapControl(DynamicControl& control) {
  // Without a picture of its own the map is named after its id, so the id "town" gives "town.jpg".
  const std::string picture = control.mapImage.empty() ? control.mapId + ".jpg" : control.mapImage;
  // The map draws in a window of the toolkit of its own, as a stream box's text does: the
  // control's window is a surface made on the frame (which stays one on the view), and the map
  // window fills it.
  makeControlWindow(control, false, outerWindow_);
  if (control.window != 0) control.mapControl = mapControls().create(control, control.window, control.mapId, picture);
  placeControl(control);
  advanceFlow(control);
  // Lowered once it is placed, so that controls lying over the map stay visible.
  dialogWindows().lower(control.window);
}

// Horizontal and vertical bars are made alike here. The range is settled before the skin is bound,
// and applyScrollState comes after that, because only a skinned control has an object to receive
// it.
void DynamicDialog::createScrollBar(DynamicControl& control, bool /*horizontal*/) {
  makeControlWindow(control, true);
  setScrollRange(control, "Scrollbar");
  control.scroll.page = 1;
  skinControl(control);
  applyScrollState(control);
  advanceFlow(control);
}

// Reads the three texts, forces them into order and stores them as the scroll state. Corrected
// numbers are also written back as text, because dragThumb parses min and max from there again.
void DynamicDialog::setScrollRange(DynamicControl& control, const char* what) {
  const std::string prefix(what);
  std::int64_t min = parseControlNumber(control.min);
  std::int64_t max = parseControlNumber(control.max);
  std::int64_t value = parseControlNumber(control.value);
  // The range is repaired before the value is checked against it. A minimum of 10, a maximum of 5
  // and a value of 3 first give a maximum of 10, and then the value is raised to 10.
  if (min > max) {
    debugMessage(prefix + " min is greater the the max. Setting the max to the min.", true);
    max = min;
    control.max = numberText(max);
  }
  if (value > max) {
    debugMessage(prefix + " value is greater the the max. Setting the value to the max.", true);
    value = max;
    control.value = numberText(value);
  }
  if (value < min) {
    debugMessage(prefix + " value is less then the the min. Setting the value to the min.", true);
    value = min;
    control.value = numberText(value);
  }
  // The numbers are narrowed to 32 bits at the limits and do not wrap around.
  control.scroll.minimum = saturate32(min);
  control.scroll.maximum = saturate32(max);
  control.scroll.position = saturate32(value);
}

void DynamicDialog::applyScrollState(DynamicControl& control) {
  // Without a skin object there is nothing to update, and the state simply stays in
  // control.scroll.
  if (control.skinElement == nullptr || control.skinElement->object() == nullptr) return;
  const ScrollBarState& s = control.scroll;
  control.skinElement->object()->setScrollState({s.minimum, s.maximum, s.page, s.position});
}

// The two arrows and the thumb are registered as parts of their own, so that a press can be told
// apart from one on the rest of the control.
void DynamicDialog::createUpDown(DynamicControl& control) {
  makeControlWindow(control, true);
  setScrollRange(control, "UpDown");
  if (skinForm() != nullptr) {
    SkinElement* element = bindSkin(control, control.skin.empty() ? std::string_view("UpDown") : control.skin);
    for (const char* part : {"Thumb", "UpArrow", "DownArrow"}) registerPart(control, element->findChild(part, false));
  }
  advanceFlow(control);
}

void DynamicDialog::createCheckBox(DynamicControl& control) {
  control.state = control.checked ? 1 : 0;
  // The value follows from the checked flag and replaces any value read from the definition, so
  // the box reports one of its two values from the start.
  control.value = control.valueCopy = control.checked ? control.checkedValue : control.uncheckedValue;
  makeControlWindow(control, true);
  skinControl(control);
  showText(control, control.text);
  setChecked(control, control.state != 0);
  advanceFlow(control);
}

void DynamicDialog::createRadio(DynamicControl& control) {
  // For a radio button the value itself is the state: "0" means not chosen and any other number
  // means chosen.
  control.state = parseControlNumber(control.value);
  makeControlWindow(control, true);
  skinControl(control);
  showText(control, control.text);
  setChecked(control, control.state != 0);
  advanceFlow(control);
}

void DynamicDialog::createStreamBox(DynamicControl& control, bool followOutput) {
  // The box holds a text window of the stream windows, which lies in a window of the toolkit: a
  // surface made on the dialog's frame is one (a control made on the view may be light), and it
  // stays one on the view.
  const WindowId box = makeControlWindow(control, true, outerWindow_);
  // The size is read back from the window that was made, so the text window starts with the size
  // the box really has.
  const EdgeRect rect = dialogWindows().rect(box);
  // The server's "dynaStream" tags find the box's text window by its key; the window fills the box
  // and follows its size.
  control.textBox =
      std::make_unique<ScrollTextWindow>(0, "d" + control.id, control.id, "", rect.width(), rect.height(), "");
  control.textBox->setFollowsOutput(followOutput);
  // Without a surface the text window is not opened, but its object still exists, so code that
  // reaches it through textBox finds one.
  if (box != 0) control.textBox->create(box, 0, 0);
  advanceFlow(control);
}

void DynamicDialog::createEditBox(DynamicControl& control, bool focus) {
  // The limit of 128 characters applies only when the definition names none. An up/down edit box
  // does not come through here and gets no limit.
  if (control.maxChars.empty()) control.maxChars = "128";
  makeEditBox(control, focus, false);
}

void DynamicDialog::createUpDownEditBox(DynamicControl& control, bool focus) { makeEditBox(control, focus, true); }

// Builds two windows. The frame carries the skin and takes the control's place, and the edit field
// lies inside it where the skin's "InnerEditBox" says. Both are registered to the same control, so
// events of either one reach it.
void DynamicDialog::makeEditBox(DynamicControl& control, bool focus, bool upDown) {
  DialogWindows& windows = dialogWindows();
  const int y = alignedTop(control);
  const int x = alignedLeft(control);
  const skin::Size reference = referenceOf(control);
  const EdgeRect rect{x, y, x + toLength(resolveSizeText(control.width, reference.width)),
                      y + toLength(resolveSizeText(control.height, reference.height))};
  control.frameWindow = windows.createSurface(clientWindow_, rect, this);
  windows.show(control.frameWindow, true);
  registerWindow(control.frameWindow, control);

  // Until a skin says otherwise, the edit field spans the whole frame.
  EdgeRect inner{0, 0, rect.width(), rect.height()};
  ColorRef textColor = rgb(255, 255, 255);
  int textHeight = windows.textHeight(control.font);
  if (SkinForm* form = skinForm(); form != nullptr && control.frameWindow != 0) {
    const std::string_view fallback = upDown ? "upDownEditBox" : "EditBox";
    SkinElement* element = form->getElement(control.frameWindow, control.skin.empty() ? fallback : control.skin);
    element->setStringMember(control.id);
    addElement(element);
    control.eventElements.push_back(element);
    control.skinElement = element;
    if (upDown) {
      for (const char* part : {"Thumb", "UpArrow", "DownArrow"}) registerPart(control, element->findChild(part, false));
    }
    if (SkinElement* text = element->findChild("InnerEditBox", false)) {
      // The skin's font replaces the control's, so the text height measured above no longer holds
      // and is taken again.
      text->getFont(control.font);
      textColor = text->textColor();
      textHeight = windows.textHeight(control.font);
      const int skinHeight = element->height();
      // A skin too low for its font makes the control grow by the difference. With a height of 18,
      // a skin height of 18 and text 22 high, the new height is 18 + 22 - 18 = 22.
      if (textHeight > skinHeight) {
        control.height =
            numberText(static_cast<std::int64_t>(parseControlNumber(control.height)) + textHeight - skinHeight);
        placeControl(control);
      }
      // Read after placeControl, because the part's place inside the skin depends on the size the
      // control has by then.
      text->position(element, inner);
    } else {
      textHeight = windows.textHeight(control.font);
    }
  }
  // Centres one line of text in the inner area. With the top at 2, a height of 20 and text 14 high
  // the field starts at 2 + 6 / 2 = 5.
  const int top = inner.top + (inner.height() - textHeight) / 2;
  control.window =
      windows.createEdit(control.frameWindow, {inner.left, top, inner.right, top + textHeight}, upDown, this);
  registerWindow(control.window, control);
  windows.setText(control.window, control.value);
  windows.setEditFont(control.window, control.font);
  windows.setEditColors(control.window, textColor, rgb(0, 0, 0));
  // A negative limit is raised to 0 before it reaches the window.
  if (!upDown) windows.setMaxLength(control.window, std::max(0, parseControlNumber(control.maxChars)));
  advanceFlow(control);
  // The focus is set last, when the field has its text, font and colours.
  if (focus) windows.setFocus(control.window);
}

void DynamicDialog::createCustomMenuLink(DynamicControl& control) {
  control.menu = {};
  makeControlWindow(control, false);
  addContentItems(control, [](const std::string&, const std::string&) {});
  // Skips one id for the separator. If the three items took 1 to 3, the separator gets 4 and
  // "Customize..." gets 5. That last line has no entry in menuValues or menuTexts, which sets it
  // apart from the items.
  ++control.nextMenuId;
  control.menu.addSeparator();
  control.menu.items.back().id = control.nextMenuId - 1;
  control.menu.add(control.nextMenuId++, "Customize...");
  skinControl(control);
  placeControl(control);
  showLinkText(control, control.value);
  advanceFlow(control);
}

// Finds the item to show at the start while it fills the menu. The window stays hidden until it is
// skinned and has its final size.
void DynamicDialog::createDropDownBox(DynamicControl& control) {
  control.menu = {};
  DialogWindows& windows = dialogWindows();
  const int y = alignedTop(control);
  const int x = alignedLeft(control);
  const skin::Size reference = referenceOf(control);
  const std::int64_t width = resolveSizeText(control.width, reference.width);
  const std::int64_t height = resolveSizeText(control.height, reference.height);
  control.window =
      windows.createSurface(clientWindow_, {x, y, x + toLength(width + 40), y + toLength(height + 40)}, this);
  registerWindow(control.window, control);

  // Shown when no item has the text given as the control's value. The value then stays as it was.
  std::string selected = "(ERROR)";
  addContentItems(control, [&](const std::string& itemText, const std::string& itemValue) {
    // Later items compare with the value an earlier match gave.
    if (itemText != control.value) return;
    selected = itemText;
    // The definition names the selected item by its text, but the control reports the item's
    // value. With the texts "Red,Blue", the values "1,2" and the value "Blue", the box shows Blue
    // and its value becomes "2".
    control.value = control.valueCopy = itemValue;
  });
  if (skinForm() != nullptr && control.window != 0) {
    SkinElement* element = bindSkin(control, control.skin.empty() ? std::string_view("DropDownBox") : control.skin);
    if (SkinElement* selection = element->findChild("Selection", false)) selection->setText(selected);
    element->setToolTip(control.tooltip);
  }
  windows.setRect(control.window, {x, y, x + toLength(width), y + toLength(height)});
  windows.show(control.window, true);
  advanceFlow(control);
}

}  // namespace kestrane
