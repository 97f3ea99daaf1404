#pragma once
// What the client's own skinned pop-up dialogs (macros, variables) need of the window side: a
// pop-up window that the skin draws, single-line fields, a key-capture box and a list laid over
// skin objects, and the main window they are owned by. The program installs the wx side
// (dialogs/skinned/wx); tests install a fake that keeps rectangles and texts. Until one is
// installed no window is made, and the dialogs do not open.
//
// Texts are the client's (Windows-1252). Rects are relative to the pop-up's client area.
#include <string>
#include <vector>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/ui/WindowPlacement.h"
#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/platform/KeyNames.h"
#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Font.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

// Keys a field hands to its owner before acting on them itself.
enum class FieldKey { Tab, Enter, Escape };

// Keys that move a list's selection.
enum class ListKey { Up, Down, PageUp, PageDown, Home, End };

// What the windows report to their owner. A handler may close the pop-up (and with it every
// window in it): the window side touches nothing of its own after calling one.
class PopupWindowEvents {
 public:
  virtual ~PopupWindowEvents() = default;
  // The window manager's close of the pop-up.
  virtual void onPopupClose(skin::WindowId /*popup*/) {}
  // The pop-up's size changed: lay its controls out again.
  virtual void onPopupResized(skin::WindowId /*popup*/) {}
  // The pop-up (not one of its controls) got the keyboard focus.
  virtual void onPopupFocused(skin::WindowId /*popup*/) {}
  // The pop-up and its controls lost the keyboard focus to another window.
  virtual void onPopupFocusLost(skin::WindowId /*popup*/) {}
  // Escape or Enter went down in the pop-up and the control with the keyboard left it (a field's
  // owner did not take it, no key box names it, no editor types it); true when the owner took it.
  virtual bool onPopupEscape(skin::WindowId /*popup*/) { return false; }
  virtual bool onPopupEnter(skin::WindowId /*popup*/) { return false; }
  // The pointer moved over the pop-up (screen coordinates); leftDown while the left button is held.
  virtual void onPopupMouseMove(skin::WindowId /*popup*/, skin::Point /*screen*/, bool /*leftDown*/) {}
  // The wheel turned over the pop-up's own surface (not over a list): notches, positive away from
  // the user.
  virtual void onPopupWheel(skin::WindowId /*popup*/, int /*notches*/) {}
  // The text of a field changed by the user (typed or pasted).
  virtual void onFieldChanged(skin::WindowId /*field*/) {}
  // True when the owner took the key (the field then ignores it).
  virtual bool onFieldKey(skin::WindowId /*field*/, FieldKey /*key*/) { return false; }
  // A key went down in a key-capture box (modifiers alone too: the owner ignores those).
  virtual void onKeyCaptured(skin::WindowId /*box*/, const platform::KeyStroke& /*stroke*/) {}
  // A click on a list's visible row (0 the top one shown); double for a double click.
  virtual void onListRowClicked(skin::WindowId /*list*/, int /*row*/, bool /*doubleClick*/) {}
  // The wheel turned over a list: notches, positive away from the user.
  virtual void onListWheel(skin::WindowId /*list*/, int /*notches*/) {}
  virtual void onListKey(skin::WindowId /*list*/, ListKey /*key*/) {}
};

// What a list window shows: its lines from `top` on, each split at its first tab into two
// columns (the second starts at tabStop pixels), the selected line marked.
struct ListView {
  std::vector<std::string> lines;
  int top = 0;
  int selected = -1;
  int tabStop = 0;
  skin::Font font;
  ColorRef text = 0xFFFFFF;
  ColorRef background = 0;
};

class PopupWindows {
 public:
  virtual ~PopupWindows() = default;

  // The main window's rectangle and its monitor's work area; false while there is none.
  virtual bool mainWindowPlacement(ScreenRect& /*mainWindow*/, ScreenRect& /*workArea*/) { return false; }
  // Disables or enables the main window's input (a dialog holds it while open).
  virtual void enableMainWindow(bool /*enabled*/) {}
  // Raises the main window and gives it the keyboard focus.
  virtual void activateMainWindow() {}
  // Before a pop-up that has the keyboard hides: the display server gives the keyboard to `to` (a
  // pop-up; 0 the main window) at once, so no key typed meanwhile falls between the two.
  virtual void handKeyboardOver(skin::WindowId /*popup*/, skin::WindowId /*to*/) {}
  // A point of any window of the program (a skinned window too) on the screen.
  virtual skin::Point clientToScreen(skin::WindowId /*window*/, skin::Point point) const { return point; }
  // Where the pointer is on the screen.
  virtual skin::Point cursorPosition() const { return {}; }
  // Moves the pointer to a point of the screen (a drag that must not run out of the screen).
  virtual void warpPointer(skin::WindowId /*popup*/, skin::Point /*screen*/) {}
  // The height of the screen the pop-up is on; 0 when unknown.
  virtual int screenHeight(skin::WindowId /*popup*/) const { return 0; }

  // A visible pop-up owned by the main window, titled, at x, y (screen) with that client size; 0
  // when none can be made. Sizable pop-ups have a sizing border.
  virtual skin::WindowId makePopup(const std::string& /*title*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                                   bool /*sizable*/, PopupWindowEvents* /*events*/) {
    return 0;
  }
  // A single-line field in the pop-up.
  virtual skin::WindowId createField(skin::WindowId /*popup*/, const EdgeRect& /*rect*/,
                                     PopupWindowEvents* /*events*/) {
    return 0;
  }
  // A box that shows a text and reports the keys pressed in it instead of typing them.
  virtual skin::WindowId createKeyBox(skin::WindowId /*popup*/, const EdgeRect& /*rect*/,
                                      PopupWindowEvents* /*events*/) {
    return 0;
  }
  // A window that shows nothing and reports the keys pressed while it has the keyboard: the keys of
  // a pop-up without a control of its own to take them. No key goes further.
  virtual skin::WindowId createKeySink(skin::WindowId /*popup*/, PopupWindowEvents* /*events*/) { return 0; }
  // A list of lines drawn by the window side from the ListView it is given.
  virtual skin::WindowId createList(skin::WindowId /*popup*/, const EdgeRect& /*rect*/, PopupWindowEvents* /*events*/) {
    return 0;
  }
  // A multi-line text editor with scroll bars; lines end in "\n" in its text and positions.
  // Escape goes to the owner as a field key; Tab and Enter are typed into the text.
  virtual skin::WindowId createEditor(skin::WindowId /*popup*/, const EdgeRect& /*rect*/,
                                      PopupWindowEvents* /*events*/) {
    return 0;
  }

  // The owner of the pop-up is going: no more events of the pop-up and its controls reach it.
  virtual void forget(skin::WindowId /*popup*/) {}

  virtual void place(skin::WindowId /*control*/, const EdgeRect& /*rect*/) {}
  // Shows (without taking the focus) or hides a control, such as one of a page not shown now.
  virtual void showControl(skin::WindowId /*control*/, bool /*shown*/) {}
  // The pointer's look over the pop-up.
  virtual void setPointer(skin::WindowId /*popup*/, WindowCursor /*pointer*/) {}
  // The pop-up's window title.
  virtual void setPopupTitle(skin::WindowId /*popup*/, const std::string& /*title*/) {}
  // Gives the pop-up that client size, where it stands (its owner hears of the new size).
  virtual void resizePopup(skin::WindowId /*popup*/, int /*width*/, int /*height*/) {}
  virtual void focus(skin::WindowId /*window*/) {}
  // Fields and key boxes: the text (setting it tells the owner nothing), the font and colours.
  virtual void setText(skin::WindowId /*control*/, const std::string& /*text*/) {}
  virtual std::string text(skin::WindowId /*control*/) const { return {}; }
  // Fields and editors: the selection as character positions (start == end: the caret alone).
  virtual void selection(skin::WindowId /*control*/, int& start, int& end) const { start = end = 0; }
  virtual void setSelection(skin::WindowId /*control*/, int /*start*/, int /*end*/) {}
  virtual void setReadOnly(skin::WindowId /*control*/, bool /*readOnly*/) {}
  virtual void setLook(skin::WindowId /*control*/, const skin::Font& /*font*/, ColorRef /*text*/,
                       ColorRef /*background*/) {}
  // Lists.
  virtual void showList(skin::WindowId /*list*/, const ListView& /*view*/) {}
  // The height of one line of a list in that font.
  virtual int rowHeight(const skin::Font& font) const { return font.size + 4; }
};

inline const Seam<PopupWindows>::Name kPopupWindowsSeam{"PopupWindows", "kestrane/app/wx/ProgramWindows.cpp"};

// The window side installed now (the built-in one, which makes no windows, while none is).
inline PopupWindows& popupWindows() { return Seam<PopupWindows>::get(); }

using PopupWindowsInstallation = Seam<PopupWindows>::Installation;

}  // namespace kestrane
