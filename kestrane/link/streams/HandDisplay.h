#pragma once
// The hand displays: what the character holds in the left and the right hand and the spell it
// has prepared, from the server's tags "left", "right" and "spell", shown in the skin's objects
// "LeftHandText", "RightHandText" and "SpellHandText". A held item with "exist" is a link: it
// shows in the link colours, and a link dragged from the text onto the left or right hand is sent
// to the server as "_drag #exist left" (or "right").
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/link/streams/HandDisplaySwitch.h"
#include "kestrane/link/streams/LinkDrag.h"

namespace kestrane {

class LinkData;
class TeskDomNode;

class HandDisplay : public ServerCommandHandler, public SettingUser {
 public:
  // tag: "left", "right" or "spell"; name: the skin objects' base name ("LeftHand", ...); index:
  // its place among the three.
  HandDisplay(std::string tag, std::string name, int index);
  ~HandDisplay() override;

  // The element replaces what the hand held; nothing goes into the text.
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
  // The link colours may have changed.
  void settingsChanged(std::uint32_t flags) override;

  // Shows the held item in the skin (after a new skin, or a change of the links switch).
  void refresh();
  // Whether a dragged link may be dropped here: not on the spell, not the hand's own item.
  bool takesDrop(const LinkData& dragged) const;
  // The dragged link was dropped on the hand: the server hears of it.
  void dropped(const LinkData& dragged) const;

  const std::string& tag() const { return tag_; }
  const std::string& name() const { return name_; }
  // What the hand shows: the last element's text (empty before the first element).
  std::string text() const;
  // The held item as a link; null when it has no "exist".
  std::shared_ptr<LinkData> item() const;

 private:
  std::string tag_;
  std::string name_;
  int index_;
};

// The three hands, in the order "left", "right", "spell".
std::array<HandDisplay*, 3> handDisplays();
// Shows every hand's item again (after a skin change, at start-up) and, while the hands' side is
// installed, lets it take what the user does over the hands.
void updateAllHands();

// Shows or hides the three hands' skin objects while the hands are installed (the switch's part).
void showHandDisplayObjects(bool on);

// Hands the hands' side to the parts below for as long as it lives: the switch that shows and
// hides them, links dropped on them, and presses on a held item, which works as the link it is
// (a click asks for its menu, a drag takes it elsewhere).
// The program makes one at start-up; tests make their own.
class HandDisplaysInstallation {
 public:
  HandDisplaysInstallation();
  ~HandDisplaysInstallation();
  HandDisplaysInstallation(const HandDisplaysInstallation&) = delete;
  HandDisplaysInstallation& operator=(const HandDisplaysInstallation&) = delete;

  // Takes drops over the main window's hand areas and presses on the hands' texts (again after a
  // new skin).
  void attach(WindowId mainWindow);

 private:
  class Drops;
  class Presses;
  std::unique_ptr<Drops> drops_;
  std::unique_ptr<Presses> presses_;
};

}  // namespace kestrane
