#pragma once
// The window of one server-defined dialog. The server describes its controls in a definition (a
// markup element, one child per control); the dialog makes a record and windows for each, lays
// them out in a flow with alignment, percent sizes, anchors, cells and skin containers, gives
// itself scroll bars when they overflow, and turns clicks, keys, menus and its timer into the
// commands the controls send to the server.
//
// It is a content window (it sits in a panel or a floating frame), except for two locations
// that the program's main window holds: "statBar", the status bar, and "quickBar", one of the quick
// bars of the quick-button strip. Platform-free: its windows are made through DialogWindows and
// drawn by the skin; the manager owns it.
//
// Re-entrancy: anything that may close the dialog (a close button, hiding it, a server tag while
// one of its menus is up) only asks the manager, which destroys the dialog once no event of it
// runs any more (DynamicDialogManager::closeDialog).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/dynamic/ControlTokens.h"
#include "kestrane/dialogs/dynamic/DialogWindows.h"
#include "kestrane/dialogs/dynamic/DynamicControl.h"
#include "kestrane/link/streams/LinkDrag.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/platform/Clock.h"

namespace kestrane {

class DynamicDialogManager;
class TeskDomNode;

class DynamicDialog : public ContentWindow, public SkinEventHandler, public DialogWindowEvents {
 public:
  static constexpr int kScrollBarSize = 16;
  static constexpr int kMaxLayoutPasses = 10;
  static constexpr int kMaxAnchorPasses = 10;
  // Room between neighbours in the flow of controls.
  static constexpr int kFlowGap = 2;
  static constexpr std::int64_t kTimerMillis = 500;
  static constexpr std::int64_t kThumbDragMillis = 10;
  static constexpr int kWheelLinePixels = 15;
  // Where a quick bar's windows are made in the bar window.
  static constexpr int kQuickBarX = 25;
  static constexpr int kQuickBarY = 2;

  // Builds the windows (at once for the status bar and a quick bar, through the frame for the
  // others), applies the definition and registers with the manager. The definition is only read
  // during construction; its parent (the "openDialog" element) gives the window flags.
  DynamicDialog(DynamicDialogManager& manager, const TeskDomNode* definition, std::string id, std::string title,
                std::string location, std::string target, bool stayOpen, int height, int width,
                const std::string& frameStyle);
  ~DynamicDialog() override;

  // The dialog whose location is "statBar", or null.
  static DynamicDialog* statusBarDialog();

  // --- identity
  const std::string& getId() const { return id_; }
  std::string getLabel() const { return title_; }
  const std::string& location() const { return location_; }
  const std::string& target() const { return target_; }
  bool stayOpen() const { return stayOpen_; }
  bool isQuickBar() const { return location_ == "quickBar"; }
  // The status bar or a quick bar: one row, whose controls run off its end where they do not fit.
  bool isBar() const { return location_ == "statBar" || isQuickBar(); }
  DynamicDialogManager& manager() const { return manager_; }

  // --- ContentWindow
  void resize(int width, int height) override;
  void create(WindowId parent, int x, int y) override;
  bool canHide() const override { return true; }
  // Tells the server; a dialog hidden that does not stay open lets its cancel control act or is
  // closed.
  void onShow(bool shown) override;
  void onEscape() override;
  // A quick bar is shown through the quick-button strip, any other dialog as a content window.
  void expose(int percent) override;
  void onMenuCommand(int itemId) override;

  // --- the windows
  // Shows (without activating) or hides the outer and client windows together.
  void showWindows(bool show);
  // Destroys the client window; the command line takes the keyboard focus first when the focus
  // was inside it, or nowhere.
  void destroyClientWindow();
  WindowId outerWindow() const { return outerWindow_; }
  WindowId clientWindow() const { return clientWindow_; }
  // The status bar: moves it under parent to that place and lays it out for that size.
  void placeAt(WindowId parent, int x, int y, int width, int height);
  // A quick bar: lays it out for that width at the height its controls need; returns the height.
  int fitToWidth(int width);

  // --- the definition and the controls
  void parseDefinition(const TeskDomNode& definition);
  const ControlList& controls() const { return controls_; }
  // The first control of that id in list order, or null.
  DynamicControl* findControl(std::string_view id) const;
  // The first control that acts when the dialog is dismissed and can act.
  DynamicControl* findCancelControl() const;
  void removeControl(DynamicControl* control);
  // Removes every control; the command line takes the keyboard focus when it was in one of them,
  // or nowhere (looked at once for all of them).
  void clearControls();
  // The control a window belongs to (its own, or the client window's record), or null.
  DynamicControl* controlOfWindow(WindowId window) const;

  // --- what the controls do
  std::string replaceTokens(std::string_view text) const { return replaceControlTokens(text, controls_); }
  void activateControl(DynamicControl& control);
  void refreshValues();
  void refreshValuesFrom(const std::string& id, const std::string& value);
  void clampLinkedUpDown(DynamicControl& editControl);
  void showControlMenu(DynamicControl& control);
  void showDropDownMenu(DynamicControl& control);
  void showProgressBarMenu(DynamicControl& control);

  // --- SkinEventHandler
  int onClick(SkinElement* element) override;
  int onDoubleClick(SkinElement* element) override;
  int onMouseDown(SkinElement* element, int button, int x, int y) override;
  int onMouseUp(SkinElement* element, int button, int x, int y) override;
  int onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) override;

  // --- DialogWindowEvents
  void onLeftDown(WindowId window) override;
  void onLeftUp(WindowId window) override;
  void onRightDown(WindowId window) override;
  bool onWheel(WindowId window, int delta, int linesPerNotch) override;
  WindowCursor cursorFor(WindowId window, skin::Point screen) override;
  void onFocusLost(WindowId window) override;
  void onEditChanged(WindowId window) override;
  bool onEditKey(WindowId window, EditKey key) override;
  void onEditPasted(WindowId window) override;
  void onEditMouseDown(WindowId window) override;
  bool acceptsLinkDrop(WindowId window) override;
  std::string linkDropTarget(WindowId window) override;
  void onWindowGone(WindowId window) override;

  // --- layout
  void layout(std::string_view widthText, std::string_view heightText);
  void recomputeFlow(int width, int height);
  void updateScrollBars();
  // Moves the control to its aligned place, then applies the anchors.
  void placeControl(DynamicControl& control);
  // Only the first half: the aligned place.
  void moveToItsPlace(DynamicControl& control);
  bool applyAnchors(DynamicControl& control);
  bool applyAllAnchors();
  void positionCellControls(DynamicControl& cell);
  void placeSkinControls(DynamicControl& skinControl);
  int alignedLeft(const DynamicControl& control);
  int alignedTop(const DynamicControl& control);
  int alignedLeftInRect(const DynamicControl& control, const EdgeRect& rect);
  int alignedTopInRect(const DynamicControl& control, const EdgeRect& rect);
  void wrapFlow(std::string_view widthText, std::string_view heightText);
  void advanceFlow(const DynamicControl& control);
  // A bar's row that does not fit its width: its labels and links give up the room they do not
  // show anything in (BarRow.h).
  void fitBarRow(int width);
  // The control's width in the flow: what its bar's row left it, else its own.
  std::int64_t flowWidth(const DynamicControl& control) const;
  EdgeRect controlsExtent() const;
  int controlsTop() const;
  int controlsBottom() const;
  int controlsLeft() const;
  int controlsRight() const;
  bool scrollClient(int position, bool horizontal);
  // Moves the dialog's own scroll bar to the position (clamped to its range) and scrolls the view
  // with it, as dragging its thumb would; false when the dialog has no such bar.
  bool scrollBarTo(bool horizontal, std::int64_t position);
  void setLayoutNumber(int number);

  // --- bars, timers, pictures, links
  void updateProgressBar(DynamicControl& control);
  void updateTimer(DynamicControl& control);
  // A bar's number over the fill takes the whole bar's width, so that it lies where the other does.
  void spanBarNumber(DynamicControl& control);
  void onTimer();
  std::string lookupBarColor(const DynamicControl& control) const;
  void chooseBarColor(DynamicControl& control, bool useSkin);
  void restyleLinks();
  // Shows the picture in an image control once it is decoded (away from the event loop); the
  // control is called back only while its window lives, and it goes first.
  void loadImageData(DynamicControl& control, std::shared_ptr<const std::string> data, const std::string& contentType);
  // The address dialog pictures are fetched from: the portal's picture folder + name.
  static std::string pictureUrl(const std::string& name);

  // --- state, as the layout and the tests read it
  const DynamicControl* verticalBar() const { return verticalBar_; }
  const DynamicControl* horizontalBar() const { return horizontalBar_; }
  const DynamicControl* cornerControl() const { return corner_.get(); }
  const DynamicControl* heldControl() const { return heldControl_; }
  int verticalPosition() const { return verticalPosition_; }
  int horizontalPosition() const { return horizontalPosition_; }
  int verticalPercent() const { return verticalPercent_; }
  int horizontalPercent() const { return horizontalPercent_; }
  const std::string& defaultControlHeight() const { return defaultControlHeight_; }
  bool hasTimers() const { return hasTimers_; }
  bool timerRunning() const { return timer_ != 0; }
  struct Flow {
    std::int64_t x = 0, y = 0, rowHeight = 0, maxBottom = 0;
  };
  const Flow& flow() const { return flow_; }

  // --- re-entrancy: the manager destroys a closed dialog only once none of its events runs
  // Held while an event of the dialog runs (its own, or one of a part it holds, such as its map);
  // the last one out tells the manager.
  class EventScope {
   public:
    explicit EventScope(DynamicDialog& dialog);
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

   private:
    DynamicDialog& dialog_;
  };

  bool busy() const { return busy_ > 0; }
  // The manager closed the dialog: it stops its timer and takes no more events.
  void retire();
  bool retired() const { return retired_; }

 private:
  // Takes the links dragged from text windows onto the dialog's windows, while the client window
  // lives: the drag finds the innermost window that takes drops, so the controls' windows are its.
  class DropTarget : public LinkDropTarget {
   public:
    explicit DropTarget(DynamicDialog& dialog);
    ~DropTarget() override;
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;
    bool linkDragOver(LinkData& dragged, skin::Point screen) override;
    void linkDropped(LinkData& dragged, skin::Point screen) override;

   private:
    DynamicDialog& dialog_;
    WindowId window_;
  };

  // Creation, by kind.
  void createControl(DynamicControl& control, const TeskDomNode& element);
  void createButton(DynamicControl& control);
  void createCloseButton(DynamicControl& control);
  void createLabel(DynamicControl& control);
  void createLink(DynamicControl& control);
  void createEditBox(DynamicControl& control, bool focus);
  void createUpDownEditBox(DynamicControl& control, bool focus);
  void createImage(DynamicControl& control);
  void createPanel(DynamicControl& control);
  void createProgressBar(DynamicControl& control);
  void createTimer(DynamicControl& control);
  void createMapControl(DynamicControl& control);
  void createScrollBar(DynamicControl& control, bool horizontal);
  void createUpDown(DynamicControl& control);
  void createCheckBox(DynamicControl& control);
  void createRadio(DynamicControl& control);
  void createStreamBox(DynamicControl& control, bool followOutput);
  void createDropDownBox(DynamicControl& control);
  void createCustomMenuLink(DynamicControl& control);
  // The shared steps: a window on the view (1 by 1 at the origin, or at the aligned place), its
  // record; madeOn (when not 0) is the window it is made on before it moves onto the view.
  WindowId makeControlWindow(DynamicControl& control, bool aligned, WindowId madeOn = 0);
  void makeEditBox(DynamicControl& control, bool focus, bool upDown);
  void registerWindow(WindowId window, DynamicControl& control);
  // Takes the control's skin elements and windows away (the record stays).
  void releaseControl(DynamicControl& control);
  void forgetWindow(WindowId window);
  // Binds the control's main window to the skin object and registers it for events.
  SkinElement* bindSkin(DynamicControl& control, std::string_view templateName);
  void registerPart(DynamicControl& control, SkinElement* part);
  void skinControl(DynamicControl& control);
  void sizeToText(DynamicControl& control, SkinElement* element);
  void setScrollRange(DynamicControl& control, const char* what);
  void applyScrollState(DynamicControl& control);

  // Showing values.
  void showText(DynamicControl& control, const std::string& text);
  void showLinkText(DynamicControl& control, const std::string& text);
  void setChecked(DynamicControl& control, bool checked);
  void toggleCheckBox(DynamicControl& control);
  void checkRadio(DynamicControl& control);
  void stepUpDown(DynamicControl& control, bool up);
  void endHold();
  void dragThumb();
  void sendCommand(const std::string& command);
  // The control a skin element was tagged with, or null.
  DynamicControl* controlOf(const SkinElement* element) const;
  void popUpMenu(DynamicControl& control, const skin::Menu& menu, skin::Point screen);
  void scrollByBar(DynamicControl& bar, int position);
  void colorBar(DynamicControl& control, const std::string& color);
  void startTimer(std::int64_t millis);
  void stopTimer();

  // Geometry.
  EdgeRect clientRect() const;
  EdgeRect rectOf(const DynamicControl& control) const;
  skin::Size referenceOf(const DynamicControl& control) const;
  void moveControl(DynamicControl& control, int x, int y, std::int64_t width, std::int64_t height);
  // Applies the anchors again and again until a pass moves no control (a bounded number of
  // passes); true when the last pass moved nothing and reported nothing.
  bool placeAllAnchors();
  // The controls the anchor pass can move: those with an anchor, or a "right" or "bottom" of their
  // own; in list order.
  const std::vector<DynamicControl*>& anchoredControls();
  // Adds the control, the last of the list, to the anchored controls when it is one.
  void noteAnchors(DynamicControl& control);
  // Takes a control that leaves the list out of the anchored controls.
  void forgetAnchors(DynamicControl& control);
  // Whether placing the control anew can change what the anchors do: it is anchored, an anchor
  // names it, or it holds controls.
  bool anchorsDependOn(const DynamicControl& control);
  // Every change of the control list goes through these, which keep the index by id.
  DynamicControl& appendControl(std::unique_ptr<DynamicControl> control);
  void renameControl(DynamicControl& control, std::string id);
  // removeControl without taking the control out of the list.
  void letGoOf(DynamicControl& control);
  // Whether the keyboard focus is nowhere or in one of the controls (not the dialog's own vertical
  // bar): taking them away leaves it to the command line then.
  bool focusGoesWithControls() const;
  // clearControls without a look at the focus.
  void releaseAllControls();
  // Stores a new content size without laying out again (the layout asked for it).
  void storeSize(int width, int height);
  // Whether putting control into container would put a control inside itself.
  bool wouldNest(const DynamicControl& control, const DynamicControl& container) const;
  void passOverControls(const EdgeRect& client);

  DynamicDialogManager& manager_;
  ControlList controls_;
  struct IdHash {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard containers look for it
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  // The controls of each id, in list order.
  std::unordered_map<std::string, std::vector<DynamicControl*>, IdHash, std::equal_to<>> byId_;
  std::vector<DynamicControl*> anchored_;
  std::unordered_map<std::string, int> anchorNames_;  // the ids that anchors name, and how often
  bool anchoredStale_ = true;
  // Counts the anchors that could not be applied (each is reported as it is met).
  int anchorReports_ = 0;
  std::unordered_map<WindowId, DynamicControl*> byWindow_;
  WindowId clientWindow_ = 0;
  WindowId outerWindow_ = 0;
  DynamicControl* horizontalBar_ = nullptr;
  DynamicControl* verticalBar_ = nullptr;
  std::unique_ptr<DynamicControl> corner_;
  bool needVerticalBar_ = false;
  bool needHorizontalBar_ = false;
  int horizontalPercent_ = 0;
  int verticalPercent_ = 0;
  std::string target_;
  bool stayOpen_;
  std::string location_;
  DynamicControl* heldControl_ = nullptr;
  int verticalPosition_ = 0;
  int horizontalPosition_ = 0;
  SkinElement* clientSkin_ = nullptr;
  SkinElement* outerSkin_ = nullptr;
  std::string id_;
  std::string title_;
  std::string defaultControlHeight_ = "20";
  const TeskDomNode* definition_ = nullptr;
  std::unique_ptr<DynamicControl> windowControl_;
  std::unique_ptr<DropTarget> dropTarget_;
  DynamicControl* menuControl_ = nullptr;
  std::int64_t dragCounter_ = 0;
  std::int64_t dragStart_ = 0;
  Flow flow_;
  std::string skinObjectName_;
  bool hasTimers_ = false;
  platform::TimerService::TimerId timer_ = 0;
  bool storingSize_ = false;
  int busy_ = 0;
  bool retired_ = false;
};

}  // namespace kestrane
