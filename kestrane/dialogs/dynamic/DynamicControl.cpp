/*
 * Turns one markup element into a control record and takes down what a record still holds when it
 * ends. Reading copies attributes as text through a small reader that supplies the defaults;
 * numbers are left unparsed, and no window or skin element is made here. The destructor relies on
 * the record's dialog still being alive, because the elements must leave its events before the
 * skin form destroys them.
 */
#include "kestrane/dialogs/dynamic/DynamicControl.h"

#include <optional>
#include <string_view>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/DefinitionFormat.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogURLReader.h"
#include "kestrane/dialogs/dynamic/MapControls.h"
#include "kestrane/link/streams/ScrollTextWindow.h"

namespace kestrane {
namespace {

// Reads the attributes of one element; a start tag that cannot be read reads as having none (the
// definition's reader reports it).
class AttributeReader {
 public:
  // Keeps a reference, so the element must outlive the reader. Readability is tested once here,
  // and every later query relies on that answer.
  explicit AttributeReader(const TeskDomNode& element) : element_(element), readable_(hasReadableAttributes(element)) {}

  std::optional<std::string> query(std::string_view name) const {
    return readable_ ? element_.queryAttribute(name) : std::nullopt;
  }
  // The text, or fallback when the attribute is absent or empty.
  std::string text(std::string_view name, const std::string& fallback = {}) const {
    // An empty attribute counts as absent: width="" gives "0" just as a missing width does.
    auto value = query(name);
    return value && !value->empty() ? *value : fallback;
  }
  // Presence alone counts, whatever the text: checked="" and checked="false" both read as true.
  bool present(std::string_view name) const { return query(name).has_value(); }

 private:
  const TeskDomNode& element_;
  bool readable_;
};

}  // namespace

DynamicControl::DynamicControl() = default;

DynamicControl::~DynamicControl() {
  // The parts that work on the control's window or picture end first, while the rest of the record
  // is still whole.
  textBox.reset();
  imageReader.reset();
  mapControl.reset();
  if (dialog != nullptr) {
    // For a control that went through releaseControl, this list is already empty and skinElement
    // is null, so nothing is taken out twice.
    for (SkinElement* element : eventElements) dialog->removeElement(element);
  }
  eventElements.clear();
  if (skinElement != nullptr) {
    if (SkinForm* form = skinForm()) form->destroyElement(skinElement);
    skinElement = nullptr;
  }
}

std::unique_ptr<DynamicControl> DynamicControl::read(const TeskDomNode& element, const std::string& defaultHeight) {
  auto control = std::make_unique<DynamicControl>();
  const AttributeReader a(element);
  DynamicControl& c = *control;
  c.id = a.text("id");
  c.name = a.text("name");
  c.align = a.text("align");
  c.top = a.text("top");
  c.bottom = a.text("bottom");
  c.left = a.text("left");
  c.right = a.text("right");
  c.height = a.text("height", defaultHeight);
  c.width = a.text("width", "0");
  c.cmd = a.text("cmd");
  c.value = a.text("value");
  c.valueCopy = c.value;
  c.text = a.text("text");
  c.echo = a.text("echo");
  c.checkedValue = a.text("checked_value");
  c.uncheckedValue = a.text("unchecked_value");
  c.contentValue = a.text("content_value");
  c.contentText = a.text("content_text");
  c.group = a.text("group");
  c.min = a.text("min");
  c.max = a.text("max");
  c.enterButton = a.text("enterButton");
  c.doOnCancel = a.present("doOnCancel");
  c.controls = a.text("controls");
  c.exist = a.text("exist");
  c.noun = a.text("noun");
  c.tooltip = a.text("tooltip");
  c.skin = a.text("skin");
  c.autosend = a.present("autosend");
  c.justify = a.text("justify");
  c.checked = a.present("checked");
  c.anchorTop = a.text("anchor_top");
  c.anchorBottom = a.text("anchor_bottom");
  c.anchorLeft = a.text("anchor_left");
  c.anchorRight = a.text("anchor_right");
  c.maxChars = a.text("maxChars");
  // Unlike the presence flags above, only the exact text "t" turns this on.
  c.customText = a.text("customText") == "t";
  c.mapId = a.text("mapId");
  c.mapImage = a.text("mapImage");
  return control;
}

}  // namespace kestrane
