#pragma once
// The "More Commands" window of one game object, opened from the "more options" entry of its
// server menu: a floating window with a tab per command category ("Cat " + the first four
// characters of the commands' "coord", those below 2025) over a text window that lists the
// chosen category's commands as links for the object. The server menu owns it; hiding it ends it
// (once the call that hid it has returned).
#include <memory>
#include <string>
#include <vector>

#include "kestrane/dialogs/morecommands/MoreCommandsWindows.h"
#include "kestrane/link/commands/CommandLinks.h"
#include "kestrane/link/windows/ContentWindow.h"

namespace kestrane {

class ScrollTextWindow;
class SkinElement;
class TeskDomNode;

class MoreOptionsDialog : public MoreOptionsWindow, public ContentWindow, private TabEvents {
 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 400;
  static constexpr const char* kTextKey = "MoreCommands";

  // Floats centred on the pointer.
  MoreOptionsDialog(std::string exist, std::string noun);
  ~MoreOptionsDialog() override;

  // --- ContentWindow
  void create(WindowId parent, int x, int y) override;
  void resize(int width, int height) override;
  bool canHide() const override { return true; }
  void onShow(bool shown) override;

  // Lists the commands of category n (no tab: nothing).
  void showCategory(int index);

  const std::vector<std::string>& categories() const { return categories_; }
  int shownCategory() const { return shownCategory_; }
  ScrollTextWindow* textWindow() const { return text_.get(); }
  WindowId tabs() const { return tabs_; }
  SkinElement* tabsSkin() const { return tabsSkin_; }
  WindowId container() const { return container_; }

  // The category code of a "coord": its first four characters, when their number is below 2025.
  static bool categoryOf(const std::string& coord, std::string& code);
  // The text of a command's link: its menu text without the object's noun; empty when it has none.
  static std::string linkText(const TeskDomNode* entry);

 private:
  void build();
  void onTabChosen(int index) override;

  std::string exist_;
  std::string noun_;
  std::vector<std::string> categories_;
  int shownCategory_ = -1;
  WindowId container_ = 0;
  WindowId tabs_ = 0;
  SkinElement* panel_ = nullptr;
  // The skin's "Tab" form on the tab control.
  SkinElement* tabsSkin_ = nullptr;
  std::unique_ptr<ScrollTextWindow> text_;
};

// What the server menus reach: a new "More Commands" window.
class MoreOptionsDialogs : public MoreOptionsWindows {
 public:
  std::unique_ptr<MoreOptionsWindow> openMoreOptions(const std::string& objectId, const std::string& noun) override;
};

}  // namespace kestrane
