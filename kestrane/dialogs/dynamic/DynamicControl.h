#pragma once
// One control of a server-defined dialog, as the server defined it and as it lives on screen.
// Every attribute is kept as the text the server sent (ControlNumbers.h reads the numbers); the
// record owns its windows, its skin element and whatever it made for itself (pop-up menu items,
// picture download, map). The dialog owns its records.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kestrane/core/ui/ScrollArithmetic.h"
#include "kestrane/skin/Font.h"
#include "kestrane/skin/Menu.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class DynamicDialog;
class DynamicDialogURLReader;
class DialogMap;
class ScrollTextWindow;
class SkinElement;
class TeskDomNode;

struct DynamicControl {
  DynamicControl();
  // Gives back what the record made for itself: menu entries, the download, the map, its skin
  // elements (taken out of the dialog's skin events first). Windows are the dialog's to destroy.
  ~DynamicControl();
  DynamicControl(const DynamicControl&) = delete;
  DynamicControl& operator=(const DynamicControl&) = delete;

  // Reads every attribute a control element may carry, with its default ("height" the dialog's
  // default control height, "width" "0"). The type is not read here.
  static std::unique_ptr<DynamicControl> read(const TeskDomNode& element, const std::string& defaultHeight);

  std::string id;
  std::string name;
  std::string type;
  skin::WindowId window = 0;       // the main window (the native edit of an edit box)
  skin::WindowId frameWindow = 0;  // the outer window of an edit box; 0 otherwise
  skin::Font font;                 // the font of an edit box's edit window
  skin::Menu menu;                 // the pop-up menu of a drop-down box or custom menu link
  DynamicDialog* dialog = nullptr;
  std::string align, top, bottom, left, right, height, width;
  // What a bar's row that does not fit leaves of the width (BarRow.h); -1: the width itself.
  std::int64_t rowWidth = -1;
  std::string cmd;
  std::string value;
  std::string text;
  std::string valueCopy;
  std::string echo;
  bool checked = false;
  std::string checkedValue, uncheckedValue, contentText, contentValue, group, min, max, enterButton;
  bool doOnCancel = false;
  std::string skin;
  SkinElement* skinElement = nullptr;
  // Every element registered with the dialog's skin events for this control: the skin element and
  // the parts that report on their own (an up/down's thumb and arrows).
  std::vector<SkinElement*> eventElements;
  std::string controls;
  std::int32_t state = 0;
  DynamicControl* container = nullptr;
  // Some control has been placed in this one (a cell or a skin container).
  bool holdsControls = false;
  std::string exist, noun, tooltip;
  bool autosend = false;
  std::string justify;
  std::int64_t timerTotal = 0;
  std::string anchorTop, anchorLeft, anchorRight, anchorBottom;
  std::string maxChars;
  std::unordered_map<std::int32_t, std::string> menuTexts;
  std::unordered_map<std::int32_t, std::string> menuValues;
  std::int32_t nextMenuId = 1;
  std::string barColour;
  bool customText = false;
  std::unique_ptr<DialogMap> mapControl;
  std::string mapId, mapImage;
  bool hasPicture = false;
  std::unique_ptr<DynamicDialogURLReader> imageReader;
  // The text window of a "streamBox" ("d" + id), filling the control's window.
  std::unique_ptr<ScrollTextWindow> textBox;
  // The range and position of a scroll bar (its own or the dialog's); its skin object shows them.
  ScrollBarState scroll;
  // A drop-down box's menu closed with the pointer over the box: the release that follows does
  // not open it again.
  bool menuJustClosed = false;

  // The window that is placed and anchored: the frame window when there is one.
  skin::WindowId outerWindow() const { return frameWindow != 0 ? frameWindow : window; }
  bool isType(std::string_view t) const { return type == t; }
  bool isUpDown() const { return type == "upDown" || type == "upDownEditBox"; }
};

}  // namespace kestrane
