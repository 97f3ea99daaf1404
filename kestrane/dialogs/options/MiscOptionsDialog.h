#pragma once
// The advanced options ("Advanced Options"): the entries of the settings' "options" section as
// rows, eight at a time with a scroll bar, each a check box or a number with an edit box, arrows
// and a drag thumb, described while the pointer is over it; the server adds rows of its own
// with "flag" tags, which it sends when asked with "_settings". Okay writes the settings rows
// back (switching media and local echo at once) and tells the server which of its rows changed.
// At most one is open.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/dialogs/options/MiscOptionRows.h"
#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class TeskDomNode;

class MiscOptionsDialog : public OneSkinnedDialog<MiscOptionsDialog> {
 public:
  // Out of line: its members' types are complete only there.
  ~MiscOptionsDialog() override;
  static constexpr int kSlots = 8;

  // A server row from a "flag" tag.
  void addFlag(const TeskDomNode& flag);
  // Okay: the rows into the settings and the server's rows to the server.
  void apply();
  // Shows the rows from row `top` (1-based) on, kept within the list.
  void scrollTo(int top);
  // Selects a row (1-based; -1 none) and shows its description.
  void selectRow(int row);

  // The arrows and check boxes of the slots; the rest through the dialog's button table.
  int onClick(SkinElement* element) override;
  int onDoubleClick(SkinElement* element) override;
  int onMouseDown(SkinElement* element, int button, int x, int y) override;
  int onMouseUp(SkinElement* element, int button, int x, int y) override;
  int onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) override;

  const std::vector<MiscOptionRow>& rows() const { return rows_; }
  int top() const { return top_; }
  int selected() const { return selected_; }
  // The number field of a slot (1 to 8).
  skin::WindowId editBox(int slot) const;
  // What has the keyboard while no number field is being typed into.
  skin::WindowId keySink() const { return keySink_; }
  bool dragging() const { return dragRow_ > 0; }

 private:
  friend class OneSkinnedDialog<MiscOptionsDialog>;
  class FlagTag;
  struct Slot {
    SkinElement* label = nullptr;
    SkinElement* catcher = nullptr;
    SkinElement* arrow = nullptr;
    SkinElement* check = nullptr;
    SkinElement* thumb = nullptr;
    SkinElement* up = nullptr;
    SkinElement* down = nullptr;
    SkinElement* upDown = nullptr;
    SkinElement* divider = nullptr;
    skin::WindowId field = 0;
    bool fieldShown = false;
  };

  MiscOptionsDialog();
  bool show();
  void buildList();
  void fillSlots();
  void updateScrollRange();
  // The row shown in a slot (1 to 8), or null when the slot is beyond the rows.
  MiscOptionRow* rowInSlot(int slot);
  int slotOf(const SkinElement* element, std::string_view prefix) const;
  void setNumber(int slot, int value);
  void stepNumber(int slot, int delta);
  void endDrag();
  // The dragged number for the pointer at that screen point.
  void followThumb(skin::Point screen);
  void hover(skin::Point screen);
  // Everything that ties the dialog to the skin, the windows and the server goes.
  void releaseControls() override;

  void onFieldChanged(skin::WindowId field) override;
  void onPopupMouseMove(skin::WindowId popup, skin::Point screen, bool leftDown) override;
  void onPopupWheel(skin::WindowId popup, int notches) override;

  std::unique_ptr<FlagTag> flagTag_;
  std::vector<MiscOptionRow> rows_;
  std::array<Slot, kSlots> slots_{};
  SkinElement* description_ = nullptr;
  SkinElement* scrollBar_ = nullptr;
  skin::WindowId keySink_ = 0;
  std::unique_ptr<TeskDomNode> optionsCopy_;
  int top_ = 1;
  int selected_ = -1;
  // A thumb drag: the row (1-based, 0 when idle), its slot, its value when it began, and how
  // often the pointer wrapped at the screen's top (+1) or bottom (-1) edge since.
  int dragRow_ = 0;
  int dragSlot_ = 0;
  int dragStart_ = 0;
  int dragWraps_ = 0;
};

}  // namespace kestrane
