#pragma once
// A list of lines laid over a hidden skin object of a skinned pop-up, with the skin's own scroll
// bar beside it: the list takes the object's rectangle, font and colours, the scroll bar object
// follows the list's top line and page, and working the bar scrolls the list. Lines hold two
// columns split at their first tab. The dialogs of macros, variables (and later highlights and
// scripts) keep their lines here and hear of a double click.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"

namespace kestrane {

class SkinnedPopup;

class SkinList : public SkinEventHandler, private PopupWindowEvents {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // A line was double-clicked (it is selected now).
    virtual void onLineActivated(int /*line*/) {}
  };

  // Over the object `area` of the pop-up's form, with the scroll bar object `scrollBar`; the
  // second column starts at tabStop pixels. Makes nothing when the pop-up has no window.
  SkinList(const SkinnedPopup& popup, std::string_view area, std::string_view scrollBar, int tabStop,
           Listener* listener);
  ~SkinList() override;

  // Places the list over its object again (after the pop-up was sized).
  void layout();

  void setLines(std::vector<std::string> lines);
  const std::vector<std::string>& lines() const { return lines_; }
  // The selected line, -1 for none.
  int selection() const { return selected_; }
  std::optional<std::string> selectedLine() const;
  // The same; with none selected the player is told to select one first.
  std::optional<std::string> selectedLineOrTell() const;
  // Selects the line (-1 for none) and scrolls it into view.
  void select(int line);
  // Selects the first line that begins with the prefix, ignoring letter case; none when no line does.
  void selectFirstStartingWith(std::string_view prefix);
  // Removes the selected line; no line is selected afterwards.
  void removeSelected();

  int topLine() const { return top_; }
  // The number of whole lines the list shows.
  int pageLines() const;
  void scrollTo(int top);

  skin::WindowId window() const { return window_; }

  int onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) override;

 private:
  void onListRowClicked(skin::WindowId list, int row, bool doubleClick) override;
  void onListWheel(skin::WindowId list, int notches) override;
  void onListKey(skin::WindowId list, ListKey key) override;
  void show();

  const SkinnedPopup& popup_;
  std::string area_;
  SkinElement* scrollBar_ = nullptr;
  Listener* listener_;
  skin::WindowId window_ = 0;
  EdgeRect rect_;
  ListView view_;
  std::vector<std::string> lines_;
  int top_ = 0;
  int selected_ = -1;
};

}  // namespace kestrane
