#pragma once
// The quick-button strip at (4, 4) of the bottom bar: the server defines quick bars (rows of link
// buttons) as dialogs of location "quickBar", and exactly one of them, the current bar, is shown
// beside the strip. The strip's button "menuButton" lists the open quick bars by title; choosing
// one makes it current and tells the server ("_qlink change " + its id). The server switches bars
// with the tag "switchQuickBar"; its "mode" and "monopolize" tags show and hide the strip.
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/platform/Singleton.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class DynamicDialog;
class SkinElement;
class TeskDomNode;

class QuickButton : public SkinEventHandler, public MenuCallbackInterface, public Singleton<QuickButton> {
 public:
  static constexpr int kStripX = 4;
  static constexpr int kStripY = 4;

  // The strip, made on first use in the bottom bar's window (later calls ignore the argument);
  // existing() and destroyInstance() come with Singleton.
  static QuickButton& instance(skin::WindowId bottomBarWindow = 0);

  ~QuickButton() override;
  QuickButton(const QuickButton&) = delete;
  QuickButton& operator=(const QuickButton&) = delete;

  // Shows or hides the strip and the current bar with it; a hidden strip keeps switching bars.
  void show(bool visible);
  bool barShown() const { return barShown_; }
  // Makes bar the one shown beside the strip (the previous one is hidden); nothing when it is
  // already current.
  void setActiveBar(DynamicDialog* bar);
  // The bar shown now, for the main window's layout; null until the first switch.
  DynamicDialog* currentBar() const { return currentBar_; }
  // The dialogs closed bar: nothing may keep it.
  void forgetBar(DynamicDialog* bar);

  // One "switchQuickBar" element (its "id" names the dialog); no node for the text flow.
  TeskDomNode* switchQuickBar(TeskDomNode* element, TeskDomNode* root);

  int onClick(SkinElement* element) override;
  void onMenuCommand(int itemId) override;
  // The menu of the open quick bars at the cursor.
  void showBarMenu();

  skin::WindowId window() const { return window_; }
  SkinElement* skinElement() const { return skinElement_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  class SwitchCommandHandler;
  QuickButton() = default;
  // The window and its skin, once the instance is the client's.
  void start(skin::WindowId parent);
  void bindControls();

  bool barShown_ = true;

  int width_ = 0;
  int height_ = 0;
  skin::WindowId window_ = 0;
  SkinElement* skinElement_ = nullptr;
  std::vector<DynamicDialog*> menuBars_;
  DynamicDialog* currentBar_ = nullptr;
  std::unique_ptr<SwitchCommandHandler> switchHandler_;
};

}  // namespace kestrane
