/*
 * Fills a floating window with links for the commands of one game object, grouped under tabs by
 * the code at the front of each command's coord. The constructor asks for the floating frame,
 * while the windows inside it come from create(), which runs build() once. build() collects the
 * category codes, and a tab's index is the index into that list. Choosing a tab runs
 * showCategory(), which reads the command database again and writes the links into the text
 * window. Hiding takes the window away from the server menu and retires it.
 */
#include "kestrane/dialogs/morecommands/MoreOptionsDialog.h"

#include <algorithm>
#include <cstdlib>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/skinned/RetiredDialogs.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/ServerMenu.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/FrameWindows.h"

namespace kestrane {
namespace {

// Saved (its frame remembers nothing: it has no settings section), resizable.
constexpr std::uint32_t kFlags = 10;
// Exclusive bound: the coord "2024,5" is kept and "2025,5" is left out.
constexpr int kLastCategory = 2025;
constexpr int kScrollBack = 10000;

}  // namespace

// The code is written even when the answer is false. atoi gives 0 for text that does not start
// with a number, so such a code passes the test too.
bool MoreOptionsDialog::categoryOf(const std::string& coord, std::string& code) {
  // A shorter coord is a code of its own.
  code = coord.substr(0, 4);
  return std::atoi(code.c_str()) < kLastCategory;
}

std::string MoreOptionsDialog::linkText(const TeskDomNode* entry) {
  if (entry == nullptr) return {};
  // The link itself names the object: its text is the menu text with the object's place ("@") and
  // the extra's ("%") left empty, the text around them kept as it is.
  std::string text = entry->getAttribute("menu");
  if (const std::size_t at = text.find('@'); at != std::string::npos) text.erase(at, 1);
  if (const std::size_t percent = text.find('%'); percent != std::string::npos) text.erase(percent, 1);
  return text;
}

MoreOptionsDialog::MoreOptionsDialog(std::string exist, std::string noun)
    : ContentWindow(kFlags, "", "more options", "More Commands", "", kWidth, kHeight, ""),
      exist_(std::move(exist)),
      noun_(std::move(noun)) {
  FrameWindows& windows = frameWindows();
  const skin::Point at = windows.screenToClient(windows.floatArea(), windows.cursorPosition());
  // The corner lies half a window from the pointer: a pointer at 500, 400 puts it at 350, 200.
  FloatFrame::create(*this, true, at.x - kWidth / 2, at.y - kHeight / 2, kWidth, kHeight);
}

MoreOptionsDialog::~MoreOptionsDialog() {
  if (ServerMenu* menu = ServerMenu::existing()) menu->forgetMoreOptions(this);
  // The text window and the skin's elements go before the container they were made on. The tab
  // control needs no call of its own, as it goes with its parent.
  text_.reset();
  if (SkinForm* skin = skinForm()) {
    if (tabsSkin_ != nullptr) skin->destroyElement(tabsSkin_);
    if (panel_ != nullptr) skin->destroyElement(panel_);
  }
  tabsSkin_ = nullptr;
  panel_ = nullptr;
  if (container_ != 0) frameWindows().destroyWindow(container_);
  container_ = 0;
  tabs_ = 0;
}

void MoreOptionsDialog::create(WindowId parent, int x, int y) {
  FrameWindows& windows = frameWindows();
  // A later call only moves the existing container to its new parent and place, so build() does
  // not run twice and add a second text window and tabs.
  if (container_ != 0) {
    windows.setParent(container_, parent);
    windows.setRect(container_, {x, y, x + width(), y + height()});
    return;
  }
  container_ = windows.createWindow(FrameWindows::Kind::Plain, parent, {x, y, x + width(), y + height()}, nullptr);
  if (container_ == 0) return;
  windows.show(container_, true);
  if (SkinForm* skin = skinForm()) panel_ = skin->getElement(container_, "DynamicDialogPanel");
  build();
}

void MoreOptionsDialog::build() {
  std::string code;
  // Codes are kept in the order in which the database first gives them, each one once. The labels
  // below follow the same order, which keeps tab indexes and categories_ in step.
  for (const TeskDomNode* entry : CommandDatabase::instance().entriesByCoord()) {
    if (!categoryOf(entry->getAttribute("coord"), code)) continue;
    if (std::find(categories_.begin(), categories_.end(), code) == categories_.end()) categories_.push_back(code);
  }
  text_ = std::make_unique<ScrollTextWindow>(0, kTextKey, "", "", 100, 100, "");
  text_->setScrollBackLimit(kScrollBack);
  text_->create(container_, 0, 0);
  std::vector<std::string> labels;
  labels.reserve(categories_.size());
  for (const std::string& category : categories_) labels.push_back("Cat " + category);
  tabs_ = moreCommandsWindows().createTabs(container_, {0, 0, width(), height()}, labels, this);
  showCategory(0);
  // The skin is bound before resize(), because placeTabs() on wx puts the strip's own paint
  // handler back in front of the skin's. resize() also replaces the 100 by 100 size the text
  // window started with.
  if (SkinForm* skin = skinForm(); skin != nullptr && tabs_ != 0) tabsSkin_ = skin->getElement(tabs_, "Tab");
  resize(width(), height());
}

void MoreOptionsDialog::resize(int width, int height) {
  if (container_ == 0 || !text_) return;
  FrameWindows& windows = frameWindows();
  const EdgeRect at = windows.rect(container_);
  windows.setRect(container_, {at.left, at.top, at.left + width, at.top + height});
  EdgeRect page{0, 0, width, height};
  // With one row of wx tabs, 28 high, a 300 by 400 window leaves the page 0, 28, 300, 400, so the
  // text gets 300 by 372.
  if (tabs_ != 0) page = moreCommandsWindows().placeTabs(tabs_, width, height);
  text_->resizeTo(std::max(page.width(), 0), std::max(page.height(), 0));
  text_->create(container_, page.left, page.top);
}

void MoreOptionsDialog::onTabChosen(int index) {
  if (index != shownCategory_) showCategory(index);
}

// An index outside the list is still remembered as the shown one, but leaves the text empty.
void MoreOptionsDialog::showCategory(int index) {
  shownCategory_ = index;
  if (!text_) return;
  const std::string code =
      index >= 0 && index < static_cast<int>(categories_.size()) ? categories_[index] : std::string();
  text_->clear();
  if (code.empty()) return;
  std::string entryCode;
  for (const TeskDomNode* entry : CommandDatabase::instance().entriesByCoord()) {
    const std::string coord = entry->getAttribute("coord");
    if (!categoryOf(coord, entryCode) || entryCode != code) continue;
    if (entry->getAttribute("common") == "true") continue;
    const std::string menu = linkText(entry);
    // A menu text of "@" alone ends up empty here and gets no link.
    if (menu.empty()) continue;
    auto link = TeskDomNode::createElement("a");
    link->setAttribute("exist", exist_);
    link->setAttribute("coord", coord);
    link->setAttribute("noun", noun_);
    link->appendChild(TeskDomNode::createText(TeskDomNode::escape(menu)));
    auto paragraph = TeskDomNode::createElement("p");
    paragraph->appendChild(std::move(link));
    text_->renderInline(std::move(paragraph), true);
  }
}

void MoreOptionsDialog::onShow(bool shown) {
  if (shown) return;
  // Hiding ends the window; the server menu gives it up, and it goes once the caller returns.
  ServerMenu* menu = ServerMenu::existing();
  // The shared_ptr below takes over a raw this, which is sound only while the menu holds the
  // window and then gives it up. A window the menu no longer holds stops here, since a second
  // owner would delete it twice.
  if (menu == nullptr || menu->moreOptions() != this) return;
  menu->forgetMoreOptions(this);
  RetiredDialogs::keepUntilNextTurn(std::shared_ptr<MoreOptionsDialog>(this));
}

std::unique_ptr<MoreOptionsWindow> MoreOptionsDialogs::openMoreOptions(const std::string& objectId,
                                                                       const std::string& noun) {
  return std::make_unique<MoreOptionsDialog>(objectId, noun);
}

}  // namespace kestrane
