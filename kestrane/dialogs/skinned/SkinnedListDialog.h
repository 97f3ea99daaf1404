#pragma once
// The kind of skinned dialog that edits a list of one settings section (macros, variables,
// scripts): a SkinList sorted by either of its two columns, an editor of one line that keeps the
// dialog busy while it is open (its buttons do nothing, the keyboard goes to the editor), and a
// double click that edits the line.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/dialogs/skinned/ColumnSort.h"
#include "kestrane/dialogs/skinned/SkinList.h"
#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class SkinnedListDialog : public SkinnedDialog, protected SkinList::Listener {
 public:
  // While the editor of a line is open.
  void setBusy(bool busy) { busy_ = busy; }
  bool busy() const { return busy_; }

  SkinList& list() const { return *list_; }

  // Nothing while busy; else the table's.
  int onClick(SkinElement* element) override;

 protected:
  // The list over the object `area` with the scroll bar `scrollBar`; its second column starts at
  // tabStop pixels. The sort arrows stand in `firstArrow` and `secondArrow`.
  void makeList(std::string_view area, std::string_view scrollBar, int tabStop, std::string firstArrow,
                std::string secondArrow);
  // A click on a column's heading.
  void sortBy(bool first);

  virtual void refillList() = 0;
  virtual void editSelected() = 0;
  // Gives the open editor the keyboard.
  virtual void focusEditor() = 0;
  // A click on the dialog while it is busy; nothing by default.
  virtual void onClickWhileBusy() {}

  void onPopupFocused(skin::WindowId popup) override;
  void onLineActivated(int line) override;

  std::unique_ptr<SkinList> list_;
  ColumnSort sort_;

 private:
  std::string firstArrow_;
  std::string secondArrow_;
  bool busy_ = false;
};

// A list dialog of which at most one is open at a time.
template <class D>
using OneSkinnedListDialog = OneSkinnedDialog<D, SkinnedListDialog>;

}  // namespace kestrane
