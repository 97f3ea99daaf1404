#include "kestrane/link/streams/HandDisplay.h"

#include <iterator>
#include <numeric>
#include <utility>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/PresetStyle.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/streams/HandTextLines.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/windows/FrameWindows.h"
#include "kestrane/platform/Singleton.h"
#include "kestrane/skin/EventListener.h"
#include "kestrane/skin/Instance.h"
#include "kestrane/skin/Object.h"

namespace kestrane {
namespace {

HandDisplay leftHand("left", "LeftHand", 0);
HandDisplay rightHand("right", "RightHand", 1);
HandDisplay spellHand("spell", "SpellHand", 2);

// What the three hands hold: client-wide state, fresh in every sandbox.
class HeldItems : public Singleton<HeldItems> {
 public:
  struct Held {
    std::unique_ptr<TeskDomNode> element;  // the last element, out of its line
    std::shared_ptr<LinkData> item;        // its link, when it has "exist"
  };
  static HeldItems& instance() { return obtain(); }
  std::array<Held, 3> hands;

 private:
  friend class Singleton<HeldItems>;
  HeldItems() = default;
};

HeldItems::Held& held(int index) { return HeldItems::instance().hands[static_cast<std::size_t>(index)]; }

SkinElement* skinObject(const std::string& name) {
  SkinForm* skin = skinForm();
  return skin != nullptr ? skin->findElement(name, false) : nullptr;
}

// The hand whose drop area lies under a screen point; null when none.
HandDisplay* handAt(WindowId mainWindow, skin::Point screen) {
  SkinForm* skin = skinForm();
  if (skin == nullptr || skin->mainForm() == nullptr) return nullptr;
  const skin::Point p = frameWindows().screenToClient(mainWindow, screen);
  for (HandDisplay* hand : handDisplays()) {
    SkinElement* drop = skinObject(hand->name() + "Drop");
    if (drop == nullptr) continue;
    EdgeRect area;
    drop->position(skin->mainForm(), area);
    if (p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom) return hand;
  }
  return nullptr;
}

// The held item was selected or let go: its hand shows it in the other colours.
void repaintHand(void* hand) { static_cast<HandDisplay*>(hand)->refresh(); }

// The lines of the hand's text as the text object draws them: no wider than inside its padding.
std::string handLinesOf(SkinElement& shown, const std::string& text) {
  int width = shown.width();
  if (const skin::Object* object = shown.object()) {
    const skin::Insets& padding = object->appearance().padding;
    width -= padding.left + padding.right;
  }
  const HandTextLayout layout = layOutHandText(text, width, [&shown](std::string_view piece) {
    int w = 0;
    int h = 0;
    shown.textExtent(piece, w, h);
    return w;
  });
  // What two lines cannot hold shows whole over the hand.
  shown.setToolTip(layout.whole ? std::string() : text);
  if (layout.lines.empty()) return {};
  return std::accumulate(std::next(layout.lines.begin()), layout.lines.end(), layout.lines.front(),
                         [](std::string joined, const std::string& line) { return joined + '\n' + line; });
}

}  // namespace

// Drops over the main window: the hand under the pointer takes them.
class HandDisplaysInstallation::Drops : public LinkDropTarget {
 public:
  ~Drops() override { release(); }

  void takeOver(WindowId mainWindow) {
    if (mainWindow == window_) return;
    release();
    window_ = mainWindow;
    if (window_ != 0) LinkDrag::instance().addTarget(window_, this);
  }
  void release() {
    if (window_ != 0 && LinkDrag::exists()) LinkDrag::instance().removeTarget(window_);
    window_ = 0;
  }

  bool linkDragOver(LinkData& dragged, skin::Point screen) override {
    HandDisplay* hand = handAt(window_, screen);
    const bool takes = hand != nullptr && hand->takesDrop(dragged);
    // The highlight follows the pointer from one hand to another, and off a hand.
    const std::string highlight = takes ? hand->name() + "Highlight" : "DropsOff";
    SkinForm* skin = skinForm();
    if (skin != nullptr && skin->dropHighlight() != highlight) skin->setDropHighlight(highlight);
    return takes;
  }
  void linkDropped(LinkData& dragged, skin::Point screen) override {
    HandDisplay* hand = handAt(window_, screen);
    if (hand != nullptr && hand->takesDrop(dragged)) hand->dropped(dragged);
  }

 private:
  WindowId window_ = 0;
};

// A press on a hand's text: a held item with "exist" works as the link it is, through the one
// link press of the client: a click asks for its menu, a drag takes it onto a link in the text or
// onto the other hand.
class HandDisplaysInstallation::Presses : public SkinEventHandler {
 public:
  int onMouseDown(SkinElement* element, int button, int x, int y) override {
    const std::shared_ptr<LinkData> item = linkedItemOf(element);
    if (!item || button != skin::button::kLeft) return 0;
    const WindowId window = windowOf(element);
    LinkDrag::instance().press(item, window, frameWindows().clientToScreen(window, {x, y}));
    return 1;
  }
  int onPressedMove(SkinElement* element, int x, int y) override {
    const WindowId window = windowOf(element);
    LinkDrag& drag = LinkDrag::instance();
    if (handOf(element) == nullptr || !drag.pressedIn(window)) return 0;
    drag.move(frameWindows().clientToScreen(window, {x, y}));
    return 1;
  }
  int onMouseUp(SkinElement* element, int button, int x, int y) override {
    const WindowId window = windowOf(element);
    LinkDrag& drag = LinkDrag::instance();
    if (handOf(element) == nullptr || button != skin::button::kLeft || !drag.pressedIn(window)) return 0;
    drag.release(frameWindows().clientToScreen(window, {x, y}), true);
    return 1;
  }
  int onPressLost(SkinElement* element) override {
    LinkDrag& drag = LinkDrag::instance();
    if (handOf(element) == nullptr || !drag.pressedIn(windowOf(element))) return 0;
    drag.release({}, false);
    return 1;
  }
  // The press and the release have done what a click on a held item does.
  int onClick(SkinElement* element) override { return linkedItemOf(element) ? 1 : 0; }

 private:
  static HandDisplay* handOf(const SkinElement* element) {
    if (element == nullptr) return nullptr;
    for (HandDisplay* hand : handDisplays()) {
      if (skinObject(hand->name() + "Text") == element) return hand;
    }
    return nullptr;
  }
  // The held item of the hand whose text is element, while links show; null otherwise.
  static std::shared_ptr<LinkData> linkedItemOf(const SkinElement* element) {
    HandDisplay* hand = handOf(element);
    if (hand == nullptr || !showLinksFlag()) return nullptr;
    return hand->item();
  }
  // The window the hand's text is drawn in (the main window).
  static WindowId windowOf(const SkinElement* element) {
    const skin::Object* object = element != nullptr ? element->object() : nullptr;
    return object != nullptr ? object->instance().window() : frameWindows().mainWindow();
  }
};

namespace {

HandDisplaysInstallation*& currentInstallation() {
  static HandDisplaysInstallation* installation = nullptr;
  return installation;
}

}  // namespace

void showHandDisplayObjects(bool on) {
  if (currentInstallation() == nullptr) return;
  for (HandDisplay* hand : handDisplays()) {
    for (const char* part : {"Drop", "Text"}) {
      if (SkinElement* element = skinObject(hand->name() + part)) element->setVisible(on);
    }
  }
}

HandDisplay::HandDisplay(std::string tag, std::string name, int index)
    : ServerCommandHandler(tag), SettingUser(0), tag_(std::move(tag)), name_(std::move(name)), index_(index) {}

HandDisplay::~HandDisplay() = default;

TeskDomNode* HandDisplay::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  if (element == nullptr) return nullptr;
  std::unique_ptr<TeskDomNode> kept = take(element);
  HeldItems::Held& hand = held(index_);
  hand.item.reset();
  if (kept->queryAttribute("exist")) {
    hand.item = LinkData::create(*kept);
    hand.item->setOwner(this, &repaintHand);
  }
  hand.element = std::move(kept);
  refresh();
  return nullptr;
}

void HandDisplay::settingsChanged(std::uint32_t /*flags*/) { refresh(); }

std::string HandDisplay::text() const {
  const HeldItems* items = HeldItems::existing();
  if (items == nullptr) return {};
  const TeskDomNode* element = items->hands[static_cast<std::size_t>(index_)].element.get();
  return element != nullptr ? element->getInnerText() : std::string();
}

std::shared_ptr<LinkData> HandDisplay::item() const {
  const HeldItems* items = HeldItems::existing();
  return items != nullptr ? items->hands[static_cast<std::size_t>(index_)].item : nullptr;
}

void HandDisplay::refresh() {
  SkinElement* shown = skinObject(name_ + "Text");
  if (shown == nullptr) return;
  const HeldItems::Held& hand = held(index_);
  shown->restoreSkinColors();
  if (hand.item && showLinksFlag()) {
    // The whole look of the link's preset, so that its text stays readable on its background.
    const PresetStyle style = getPresetStyle(hoverLink() == hand.item ? "selectedLink" : "link");
    if (style.color != kNoColor) shown->setTextColor(style.color);
    if (style.bgColor != kNoColor) {
      shown->setBackgroundColor(style.bgColor);
      shown->setBackgroundAlpha(0xFF);
    }
    shown->setUnderlineColor(style.underlineColor);
  }
  shown->setText(handLinesOf(*shown, text()));
}

bool HandDisplay::takesDrop(const LinkData& dragged) const { return tag_ != "spell" && &dragged != item().get(); }

void HandDisplay::dropped(const LinkData& dragged) const { dragged.sendDrag(tag_); }

std::array<HandDisplay*, 3> handDisplays() { return {&leftHand, &rightHand, &spellHand}; }

void updateAllHands() {
  for (HandDisplay* hand : handDisplays()) hand->refresh();
  if (HandDisplaysInstallation* installation = currentInstallation()) installation->attach(frameWindows().mainWindow());
}

HandDisplaysInstallation::HandDisplaysInstallation()
    : drops_(std::make_unique<Drops>()), presses_(std::make_unique<Presses>()) {
  currentInstallation() = this;
}

HandDisplaysInstallation::~HandDisplaysInstallation() {
  if (currentInstallation() == this) currentInstallation() = nullptr;
}

void HandDisplaysInstallation::attach(WindowId mainWindow) {
  drops_->takeOver(mainWindow);
  for (HandDisplay* hand : handDisplays()) {
    if (SkinElement* text = skinObject(hand->name() + "Text")) presses_->addElement(text);
  }
}

}  // namespace kestrane
