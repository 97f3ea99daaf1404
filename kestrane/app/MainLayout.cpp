#include "kestrane/app/MainLayout.h"

#include <algorithm>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/dialogs/dynamic/QuickButton.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/skin/Engine.h"

namespace kestrane {
namespace {

// Lays a skinned window's copy out for its new size (the wx side does it on its own size event
// too; doing it here keeps the skin's children where the layout reads them right away).
void resizeSkin(WindowId window, const EdgeRect& rect) {
  if (SkinForm* skin = skinForm(); skin != nullptr && window != 0)
    skin->engine().resize(window, {rect.width(), rect.height()});
}

}  // namespace

void MainLayout::setBottomBar(SkinElement* bottomBar) {
  bottomBar_ = bottomBar;
  bottomHeight_ = 0;
  compassWidth_ = 0;
  if (bottomBar_ == nullptr) return;
  // The bar's template sizes: its own height grows only by the quick bar.
  if (SkinForm* skin = skinForm()) {
    if (SkinElement* form = skin->findObject("BottomBar", false)) bottomHeight_ = form->height();
  }
  if (SkinElement* compass = bottomBar_->findChild("Compass", true)) compassWidth_ = compass->width();
}

WindowId MainLayout::bottomBarWindow() const { return bottomBar_ != nullptr ? bottomBar_->window() : 0; }

DynamicDialog* MainLayout::quickBar() {
  const QuickButton* strip = QuickButton::existing();
  DynamicDialog* bar = strip != nullptr && strip->barShown() ? strip->currentBar() : nullptr;
  const DynamicDialogManager* manager = DynamicDialogManager::existing();
  if (bar == nullptr || manager == nullptr ||
      std::find(manager->quickBars().begin(), manager->quickBars().end(), bar) == manager->quickBars().end())
    return nullptr;
  return bar;
}

void MainLayout::run() {
  SkinForm* skin = skinForm();
  if (skin == nullptr || bottomBar_ == nullptr || !skin->updateClientRect()) return;
  MainLayoutInput input;
  input.client = skin->clientRect();
  if (SkinElement* top = skin->findObject("TopBar", true)) input.topHeight = top->height();
  input.bottomHeight = bottomHeight_;
  input.compassWidth = compassWidth_;
  PanelGroup* left = PanelGroup::left();
  PanelGroup* right = PanelGroup::right();
  input.leftWidth = left != nullptr ? left->width() : 0;
  input.rightWidth = right != nullptr ? right->width() : 0;
  std::function<int(int)> fitQuickBar;
  if (DynamicDialog* bar = quickBar()) fitQuickBar = [bar](int width) { return bar->fitToWidth(width); };
  last_ = computeMainLayout(input, fitQuickBar);

  // The float area and the bottom bar stay shown while they move: the toolkit does not place
  // again a window hidden and shown within one of its size passes (the layout runs inside the
  // main window's), which left them at the size before.
  FrameWindows& windows = frameWindows();
  const WindowId floatArea = windows.floatArea();
  const WindowId bottom = bottomBar_->window();
  FloatFrame::placeArea(last_.floatArea);
  resizeSkin(floatArea, last_.floatArea);
  if (right != nullptr) right->layout(last_.right.x, last_.right.y, last_.right.height);
  if (left != nullptr) left->layout(last_.left.x, last_.left.y, last_.left.height);
  windows.setRect(bottom, last_.bottomBar);
  resizeSkin(bottom, last_.bottomBar);
  if (commandInputLayout_) commandInputLayout_();

  if (DynamicDialog* status = DynamicDialog::statusBarDialog()) {
    EdgeRect place;
    if (SkinElement* slot = bottomBar_->findChild("StatBar", true)) slot->position(bottomBar_, place);
    status->placeAt(bottom, place.left, place.top, place.width(), place.height());
  }
  windows.show(floatArea, true);
  windows.show(bottom, true);
}

}  // namespace kestrane
