#include "kestrane/link/streams/HandDisplay.h"

#include <optional>
#include <utility>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/PresetStyle.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/text/LinkData.h"
#include "kestrane/link/windows/FrameWindows.h"
#include "kestrane/platform/Singleton.h"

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
    // The text colour the skin gave the text object, taken before the first link colour.
    std::optional<ColorRef> skinTextColor;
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
    if (hand == nullptr || !hand->takesDrop(dragged)) return false;
    if (SkinForm* skin = skinForm()) skin->setDropHighlight(hand->name() + "Highlight");
    return true;
  }
  void linkDropped(LinkData& dragged, skin::Point screen) override {
    HandDisplay* hand = handAt(window_, screen);
    if (hand != nullptr && hand->takesDrop(dragged)) hand->dropped(dragged);
  }

 private:
  WindowId window_ = 0;
};

// A click on a hand's text: a held item with "exist" works as the link it is (its menu).
class HandDisplaysInstallation::Clicks : public SkinEventHandler {
 public:
  int onClick(SkinElement* element) override {
    for (HandDisplay* hand : handDisplays()) {
      if (element == nullptr || skinObject(hand->name() + "Text") != element) continue;
      const std::shared_ptr<LinkData> item = hand->item();
      if (!item || !showLinksFlag()) return 0;
      item->buildLink(frameWindows().cursorPosition());
      return 1;
    }
    return 0;
  }
};

namespace {

HandDisplaysInstallation*& currentInstallation() {
  static HandDisplaysInstallation* installation = nullptr;
  return installation;
}

// The switch shows or hides the three hands' skin objects.
class HandWindows : public HandDisplayWindows {
 public:
  void show(bool on) override {
    for (HandDisplay* hand : handDisplays()) {
      for (const char* part : {"Drop", "Text"}) {
        if (SkinElement* element = skinObject(hand->name() + part)) element->setVisible(on);
      }
    }
  }
};

}  // namespace

HandDisplay::HandDisplay(std::string tag, std::string name, int index)
    : ServerCommandHandler(tag), SettingUser(0), tag_(std::move(tag)), name_(std::move(name)), index_(index) {}

HandDisplay::~HandDisplay() = default;

TeskDomNode* HandDisplay::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  if (element == nullptr) return nullptr;
  std::unique_ptr<TeskDomNode> kept = take(element);
  HeldItems::Held& hand = held(index_);
  hand.item.reset();
  if (kept->queryAttribute("exist")) hand.item = LinkData::create(*kept);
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
  HeldItems::Held& hand = held(index_);
  if (!hand.skinTextColor) hand.skinTextColor = shown->textColor();
  ColorRef color = *hand.skinTextColor;
  if (hand.item && showLinksFlag()) {
    const PresetStyle style = getPresetStyle(hoverLink() == hand.item ? "selectedLink" : "link");
    if (style.color != kNoColor) color = style.color;
  }
  if (color != kNoColor) shown->setTextColor(color);
  shown->setText(text());
}

bool HandDisplay::takesDrop(const LinkData& dragged) const { return tag_ != "spell" && &dragged != item().get(); }

void HandDisplay::dropped(const LinkData& dragged) const { dragged.sendDrag(tag_); }

std::array<HandDisplay*, 3> handDisplays() { return {&leftHand, &rightHand, &spellHand}; }

void updateAllHands() {
  for (HandDisplay* hand : handDisplays()) hand->refresh();
  if (HandDisplaysInstallation* installation = currentInstallation()) installation->attach(frameWindows().mainWindow());
}

HandDisplaysInstallation::HandDisplaysInstallation()
    : drops_(std::make_unique<Drops>()),
      clicks_(std::make_unique<Clicks>()),
      windows_(std::make_shared<HandWindows>()) {
  currentInstallation() = this;
}

HandDisplaysInstallation::~HandDisplaysInstallation() {
  if (currentInstallation() == this) currentInstallation() = nullptr;
}

void HandDisplaysInstallation::attach(WindowId mainWindow) {
  drops_->takeOver(mainWindow);
  for (HandDisplay* hand : handDisplays()) {
    if (SkinElement* text = skinObject(hand->name() + "Text")) clicks_->addElement(text);
  }
}

}  // namespace kestrane
