#pragma once
// The "Windows" panel: one row per resident stream window and dialog, with the window's title and
// three check boxes (shown, logged to the log file, detached). The user's switchboard for the
// windows the server makes. One instance, made on first use, placed by its settings or else in the
// right panel group.
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class WindowsPanel : public ContentWindow,
                     public SkinEventHandler,
                     public FrameWindowEvents,
                     public Singleton<WindowsPanel> {
 public:
  // The controls of one row.
  struct Row {
    ContentWindow* window = nullptr;
    int label = 0;
    int shown = 0;
    int logged = 0;
    int detached = 0;
  };

  // The panel, made (and placed) on first use; existing() gives it only when it was made.
  static WindowsPanel* instance();

  ~WindowsPanel() override;

  // ContentWindow
  void resize(int width, int height) override;
  void create(WindowId parent, int x, int y) override;

  // A row for the window, or, when it has one, only its title again.
  void addRow(ContentWindow* window);
  // The window goes: its row goes with it.
  void removeRow(ContentWindow* window);
  // The row's boxes from the window: shown, logged, detached.
  void updateRowChecks(ContentWindow* window);
  void setRowTitle(ContentWindow* window, const std::string& title);
  // The window of a row, or null (reported) for a row that is not there.
  ContentWindow* findWindow(std::size_t row);
  const std::vector<Row>& rows() const { return rows_; }
  int rowsHeight() const { return rowsHeight_; }
  int scrollPosition() const { return scrollPosition_; }
  WindowId rowsWindow() const { return rowsWindow_; }
  WindowId scrollBar() const { return scrollBar_; }

  // FrameWindowEvents (the rows window and the frame window)
  void onCheckBox(int controlId, bool checked) override;
  void onLabelPress(int controlId) override;
  void onWheel(int delta) override;
  // SkinEventHandler (the scroll bar)
  int onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) override;

 private:
  friend class Singleton<WindowsPanel>;
  WindowsPanel();
  void readGeometry();
  Row* rowOf(const ContentWindow* window);
  Row* rowWithControl(int controlId, int& row);
  void placeRow(const Row& row, int y);
  void updateScrollBar();
  void scrollTo(int position);
  int rowsBottom() const;
  void reportMissingRow(const std::string& id) const;

  WindowId frameWindow_ = 0;
  WindowId rowsWindow_ = 0;
  WindowId scrollBar_ = 0;
  SkinElement* frameElement_ = nullptr;
  SkinElement* rowsElement_ = nullptr;
  SkinElement* scrollElement_ = nullptr;
  std::vector<Row> rows_;
  int nextControlId_ = 0x1000;

  // The row template of the skin ("WindowsPanel"): where each control of a row goes.
  EdgeRect labelRect_;
  EdgeRect shownRect_;
  EdgeRect loggedRect_;
  EdgeRect detachedRect_;
  int rowHeight_ = 20;
  int firstRowTop_ = 0;
  int rowsHeight_ = 0;
  int scrollPosition_ = 0;
  int barWidth_ = 16;
};

}  // namespace kestrane
