/*
 * Builds, sizes, scrolls and tears down a text window, and moves its fonts, colours and switches
 * between memory and the settings tree. The constructor registers the window and reads its
 * settings with no platform windows yet; create() makes the frame window, text area and scroll
 * bar, and hasWindows() tells the two stages apart. The text lives in view_, which calls back
 * through the host methods to repaint, place pictures and refresh the scroll bar. Scroll input
 * becomes a position handed to view_.scrollTo. Paragraph references are recorded both here and in
 * the reference objects, so each side must tell the other when it goes.
 */
#include "kestrane/link/streams/ScrollTextWindow.h"

#include <algorithm>
#include <vector>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/ui/PresetStyle.h"
#include "kestrane/core/ui/ScrollArithmetic.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/LinkDrag.h"
#include "kestrane/link/streams/ParagraphReference.h"
#include "kestrane/link/streams/ParagraphRendering.h"
#include "kestrane/link/streams/ScrollBack.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/text/TextSelection.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/FrameGesture.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/link/windows/WindowsPanel.h"
#include "kestrane/platform/Services.h"
#include "kestrane/skin/Menu.h"
#include "kestrane/skin/Object.h"

namespace kestrane {
namespace {

// The width of every text window's scroll bar: the skin's "VScrollBar" once a skin is loaded.
int scrollBarWidth() {
  // The skin's width counts only when its element has an object behind it; with no skin, no
  // element or no object the default of 20 holds.
  SkinForm* skin = skinForm();
  SkinElement* bar = skin != nullptr ? skin->findObject("VScrollBar", false) : nullptr;
  return bar != nullptr && bar->hasObject() ? bar->width() : ScrollTextWindow::kDefaultScrollBarWidth;
}

// A stored child element wins; with no node or no such child, the font is built from a temporary
// element with the given face and size. The result is never null.
std::unique_ptr<TeskFont> fontFrom(TeskDomNode* node, const char* child, const char* face, const char* size) {
  if (TeskDomNode* stored = node != nullptr ? node->findChild(child) : nullptr)
    return std::make_unique<TeskFont>(*stored);
  auto defaults = TeskDomNode::createElement("font");
  defaults->setAttribute("face", face);
  defaults->setAttribute("size", size);
  return std::make_unique<TeskFont>(*defaults);
}

}  // namespace

// The base class is built first, so name() already answers in the initializers. Until saved
// settings say otherwise, ignores are processed only for keys beginning with "s". The layout gets
// what the scroll bar leaves: a width of 400 with a bar of 20 lays out at 380.
ScrollTextWindow::ScrollTextWindow(std::uint32_t flags, std::string key, std::string title, std::string subtitle,
                                   int width, int height, std::string target)
    : ContentWindow(flags, "stream", std::move(key), std::move(title), std::move(subtitle), width, height, "Text"),
      view_(*this),
      target_(std::move(target)),
      processIgnores_(!name().empty() && name()[0] == 's'),
      story_(name() == "smain") {
  scrollBarWidth_ = scrollBarWidth();
  view_.setLayoutWidth(width - scrollBarWidth_);
  view_.setViewHeight(height);
  shown_ = isVisibleSetting();
  StreamRegistry::instance().add(*this);
  if (has(kWindowResident)) {
    if (WindowsPanel* panel = WindowsPanel::instance()) panel->addRow(this);
  }
  // Makes both fonts, which setFont, setColumnFont and chooseFont dereference without a check.
  applySettings();
  clear();
}

// The settings dialogs, the link drag and the selection drag are told first, while the view and
// the text area's id still exist. The frame window is destroyed last, through a local copy of its
// id.
ScrollTextWindow::~ScrollTextWindow() {
  streamSettingsDialogs().windowGoing(*this);
  LinkDrag::instance().windowGoing(textArea_);
  if (TextSelection::instance().dragView() == &view_) endDrag();
  // This has to run before frameWindow_ is zeroed, since hasWindows() reads it. A window that was
  // never created, or is already marked closed, sends nothing.
  if (hasWindows() && ServerInterface::instance().isConnected() && !closed_)
    ServerInterface::instance().sendCommand("_swclose " + key(), false, false);
  closed_ = true;
  // The windows are gone for the text: no layout, only the bookkeeping.
  const WindowId frame = frameWindow_;
  if (textArea_ != 0) textAreaWindows().destroyWindow(textArea_);
  // With both ids at zero, clear() skips its layout, and invalidate() and moveUp() do nothing if
  // the view calls them.
  frameWindow_ = 0;
  textArea_ = 0;
  clear();
  TextSelection::instance().forget(view_);
  // A component changed in it no longer asks for a layout at the prompt.
  renderState().touched.erase(this);
  StreamRegistry::instance().forget(*this);
  // The element was made on the scroll bar window, a child of the frame window, so it goes before
  // the frame does.
  if (SkinForm* skin = skinForm(); skin != nullptr && scrollElement_ != nullptr) skin->destroyElement(scrollElement_);
  scrollElement_ = nullptr;
  if (frame != 0) frameWindows().destroyWindow(frame);
}

// --- settings

void ScrollTextWindow::settingsChanged(std::uint32_t flags) {
  // Without windows only the shown flag is refreshed; fonts, colours and the other switches are
  // reread when a settings change finds the windows in place.
  if (!hasWindows()) shown_ = isVisibleSetting();
  showBackground();
  if (hasWindows()) applySettings();
  ContentWindow::settingsChanged(flags);
}

void ScrollTextWindow::applySettings() {
  TeskDomNode* node = getSettingsNode();
  auto regular = fontFrom(node, "font", "Verdana", "12");
  auto column = fontFrom(node, "columnFont", "Courier New", "13");
  // On the first call both fonts are null, which counts as a change, so the view receives its
  // fonts then. Later the logical fonts are compared, because the font objects themselves are new
  // on each call.
  const bool fontsChanged = !regularFont_ || !columnFont_ || regular->logicalFont() != regularFont_->logicalFont() ||
                            column->logicalFont() != columnFont_->logicalFont();
  regularFont_ = std::move(regular);
  columnFont_ = std::move(column);
  const bool timeBefore = showTimeStamps_;
  // The switches come from saved settings only: a window of the moment keeps what it was given.
  if (node != nullptr && has(kWindowSave)) {
    // For these three the mere presence of the attribute turns the switch off, whatever its value;
    // the presence of "namesFilter" turns its switch on.
    showHighlights_ = !node->queryAttribute("nohigh");
    processIgnores_ = !node->queryAttribute("noignore");
    playSounds_ = !node->queryAttribute("nosound");
    namesFilter_ = node->queryAttribute("namesFilter").has_value();
    foreground_ = node->getAttribute("fgcolor");
    background_ = node->getAttribute("bgcolor");
    // A window marked for logging still does not log while the hook says that window logs are not
    // written.
    logging_ = node->getAttribute("log") == "t" && windowLogHooks().windowLogsWritten();
    if (timeStampsAvailable_) {
      // Without a "time" attribute the present state stays, so what setTimeStamps gave survives.
      // Any value but "f" shows the stamps.
      if (auto time = node->queryAttribute("time")) showTimeStamps_ = *time != "f";
    }
    shown_ = node->getAttribute("vis") != "f";
    if (WindowsPanel* panel = WindowsPanel::existing()) panel->updateRowChecks(this);
  }
  // setForeground and setBackground save an empty text for no colour of its own; in memory that is
  // "skin".
  if (foreground_.empty()) foreground_ = "skin";
  if (background_.empty()) background_ = "skin";
  if (fontsChanged) view_.setFonts(regularFont_->logicalFont(), columnFont_->logicalFont());
  view_.setShowTimeStamps(showTimeStamps_);
  // Only what the layout depends on lays the text out again; colours only repaint.
  if (hasWindows()) {
    if (fontsChanged || timeBefore != showTimeStamps_)
      view_.relayoutKeepingView();
    else
      view_.invalidateAll();
  }
}

// Stamps show only where they are available: (false, true) leaves them off. The text is laid out
// again only on a real change, and only if there are lines.
void ScrollTextWindow::setTimeStamps(bool available, bool shown) {
  const bool before = showTimeStamps_;
  timeStampsAvailable_ = available;
  showTimeStamps_ = available && shown;
  view_.setShowTimeStamps(showTimeStamps_);
  if (before != showTimeStamps_ && view_.lineCount() > 0) view_.relayoutKeepingView();
}

ColorRef ScrollTextWindow::foregroundColor() const { return parseColor(foreground_, "PresetStreamWindow", true); }

ColorRef ScrollTextWindow::backgroundColor() const { return parseColor(background_, "PresetStreamWindow", false); }

// An empty colour is saved as given but held as "skin", the same result applySettings reaches when
// it reads the empty text back.
void ScrollTextWindow::setForeground(const std::string& color) {
  foreground_ = color.empty() ? "skin" : color;
  {
    WindowSettingsEdit edit(*this);
    edit.set("fgcolor", color);
  }
  view_.invalidateAll();
}

void ScrollTextWindow::setBackground(const std::string& color) {
  background_ = color.empty() ? "skin" : color;
  {
    WindowSettingsEdit edit(*this);
    edit.set("bgcolor", color);
  }
  // The background also has to reach the window itself and its embedded pictures; repainting the
  // text alone would leave them in the old colour.
  showBackground();
  view_.invalidateAll();
}

// Adds the child element when the node has none yet. A font that cannot be written is reported to
// the debug log and the error stops here, so the callers go on to lay out with the new font.
void ScrollTextWindow::writeFont(const char* child, const TeskFont& font) {
  WindowSettingsEdit edit(*this);
  TeskDomNode* node = edit.node().findChild(child);
  if (node == nullptr) node = edit.node().appendChild(TeskDomNode::createElement(child));
  try {
    font.writeAttributes(*node);
  } catch (const AttributeSyntaxError&) {
    debugMessage(std::string("cannot write the font into ") + child, true);
  }
}

// Keeps its own copy of the font. The view takes both fonts together, so the column font is passed
// along unchanged.
void ScrollTextWindow::setFont(const TeskFont& font) {
  regularFont_ = std::make_unique<TeskFont>(font);
  writeFont("font", font);
  view_.setFonts(regularFont_->logicalFont(), columnFont_->logicalFont());
  view_.relayoutKeepingView();
}

void ScrollTextWindow::setColumnFont(const TeskFont& font) {
  columnFont_ = std::make_unique<TeskFont>(font);
  writeFont("columnFont", font);
  view_.setFonts(regularFont_->logicalFont(), columnFont_->logicalFont());
  view_.relayoutKeepingView();
}

void ScrollTextWindow::chooseFont(bool column) {
  // The choice is made on a copy: when choose() returns false, the font in use and the saved
  // settings stay as they were.
  TeskFont font = column ? *columnFont_ : *regularFont_;
  if (!font.choose()) return;
  if (column)
    setColumnFont(font);
  else
    setFont(font);
}

// The switch is stored by presence: an empty value means on and a removed attribute means off,
// matching the has_value() test in applySettings.
void ScrollTextWindow::setNamesFilter(bool on) {
  namesFilter_ = on;
  WindowSettingsEdit edit(*this);
  if (on)
    edit.set("namesFilter", "");
  else
    edit.remove("namesFilter");
}

void ScrollTextWindow::openSettingsDialog() { streamSettingsDialogs().openSettingsDialog(*this); }

void ScrollTextWindow::setLogging(bool on) {
  logging_ = on;
  {
    WindowSettingsEdit edit(*this);
    edit.set("log", on ? "t" : "f");
  }
  if (on) return;
  // The log is shared by the windows, so it closes only when no registered window logs any more.
  // logging_ was cleared above, so this window does not hold it open.
  for (const auto& [key, window] : StreamRegistry::instance().windows()) {
    if (window->isLogging()) return;
  }
  windowLogHooks().closeLog();
}

// A limit of -1 hands over to the global one; other values count with a floor of 1, so 500 gives
// 500 while 0 and -5 give 1. The floor also keeps a negative number from becoming huge in the
// cast.
std::size_t ScrollTextWindow::effectiveScrollBack() const {
  const int limit = scrollBackLimit_ != -1 ? scrollBackLimit_ : globalScrollBackSize();
  return static_cast<std::size_t>(std::max(limit, 1));
}

// --- the window's life

void ScrollTextWindow::onShow(bool shown) {
  shown_ = shown;
  ServerInterface& server = ServerInterface::instance();
  // No "_swclose" is sent on this path; the destructor sends it if the window still has its
  // windows and the server is connected.
  if (!shown && !has(kWindowResident)) {
    // The call that hid the window goes on using it: it is deleted once that has returned.
    StreamRegistry::instance().retire(this);
    return;
  }
  if (server.isConnected()) server.sendCommand((shown ? "_swopen " : "_swclose ") + key(), false, false);
}

void ScrollTextWindow::onActivated() { StreamRegistry::instance().setLastActive(this); }

void ScrollTextWindow::customizeFrame(SkinElement* form) {
  if (form == nullptr) return;
  if (SkinElement* energy = form->findChild("EnergyBg", false)) energy->setVisible(false);
}

void ScrollTextWindow::create(WindowId parent, int x, int y) {
  FrameWindows& windows = frameWindows();
  const EdgeRect whole{x, y, x + width(), y + height()};
  // A floating frame's sizing border reaches over the window's left edge where the window starts
  // within it: the text starts clear of it, so that a press on a line's first letter selects (a
  // pixel further, as a letter may reach a pixel left of its place).
  const bool floating = dynamic_cast<const FloatFrame*>(frame()) != nullptr;
  // If the sizing border were 6, a window at x = 2 would get a margin of 5 and its text would
  // start at 7, one pixel clear of the border. From x = 6 on, or outside a floating frame, the
  // margin is 0.
  const int margin = floating && x < FrameGesture::kSizingBorder ? FrameGesture::kSizingBorder - x + 1 : 0;
  if (margin != view_.leftMargin()) {
    view_.setLeftMargin(margin);
    view_.relayoutKeepingView();
  }
  // A repeated call only moves the existing frame window to its new parent and place; the text
  // area, scroll bar and drop target are not made again.
  if (frameWindow_ != 0) {
    windows.setParent(frameWindow_, parent);
    windows.setRect(frameWindow_, whole);
    return;
  }
  using Kind = FrameWindows::Kind;
  frameWindow_ = windows.createWindow(Kind::Plain, parent, whole, nullptr);
  // After a failure hasWindows() stays false, and a later call starts over.
  if (frameWindow_ == 0) return;
  // The children are placed in the frame window's own coordinates. The clamp covers a window
  // narrower than its scroll bar.
  const int textWidth = std::max(width() - scrollBarWidth_, 0);
  textArea_ = textAreaWindows().createTextArea(frameWindow_, {0, 0, textWidth, height()}, this);
  scrollBar_ = windows.createWindow(Kind::Plain, frameWindow_, {textWidth, 0, width(), height()}, nullptr);
  if (SkinForm* skin = skinForm(); skin != nullptr && scrollBar_ != 0) {
    scrollElement_ = skin->getElement(scrollBar_, "VScrollBar");
    addElement(scrollElement_);
  }
  LinkDrag::instance().addTarget(textArea_, this);
  windows.show(frameWindow_, true);
  windows.show(scrollBar_, true);
  showBackground();
  if (WindowsPanel* panel = WindowsPanel::existing()) panel->updateRowChecks(this);
  // Calls to this before scrollElement_ was set returned without effect, so the bar gets its first
  // state here.
  updateScrollBar();
}

void ScrollTextWindow::resize(int width, int height) {
  FrameWindows& windows = frameWindows();
  if (frameWindow_ != 0) {
    const EdgeRect at = windows.rect(frameWindow_);
    windows.setRect(frameWindow_, {at.left, at.top, at.left + width, at.top + height});
  }
  view_.setViewHeight(height);
  const int layoutWidth = std::max(width - scrollBarWidth_, 0);
  // Line breaks depend on the width, so a change of height alone skips the costly layout.
  if (layoutWidth != view_.layoutWidth()) {
    view_.setLayoutWidth(layoutWidth);
    view_.relayoutKeepingView();
  }
  if (frameWindow_ != 0) {
    windows.setRect(scrollBar_, {layoutWidth, 0, width, height});
    textAreaWindows().setRect(textArea_, {0, 0, layoutWidth, height});
  }
  view_.placeEmbeddedWindows();
  // A window that does not follow its output (a page read from its top) keeps its place.
  view_.scrollTo(follow_ ? view_.endPosition() : view_.viewPosition());
  view_.invalidateAll();
}

// --- paragraph references

ParagraphReference::~ParagraphReference() {
  // With both pointers set, the window holds an entry for this reference; left there, it would
  // lead paragraphGoing() to a destroyed object.
  if (window_ != nullptr && paragraph_ != nullptr) window_->removeReference(this);
}

void ParagraphReference::attach(Paragraph* paragraph, ScrollTextWindow* window) {
  // The old entry must go first: removeReference() looks it up by paragraph_, which the next line
  // overwrites.
  if (window_ != nullptr && paragraph_ != nullptr) window_->removeReference(this);
  paragraph_ = paragraph;
  window_ = window;
  if (window != nullptr && paragraph != nullptr) window->addReference(paragraph, this);
}

bool ParagraphReference::isOrphan() const {
  return paragraph_ == nullptr || window_ == nullptr || !window_->view().contains(paragraph_);
}

// A paragraph can have several references. The same pair added twice is held twice, and
// removeReference() takes out one entry per call.
void ScrollTextWindow::addReference(Paragraph* paragraph, ParagraphReference* reference) {
  references_.emplace(paragraph, reference);
}

void ScrollTextWindow::removeReference(ParagraphReference* reference) {
  auto range = references_.equal_range(reference->paragraph_);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == reference) {
      references_.erase(it);
      break;
    }
  }
}

void ScrollTextWindow::paragraphGoing(Paragraph& paragraph) {
  if (references_.empty()) return;
  auto range = references_.equal_range(&paragraph);
  if (range.first == range.second) return;
  // The references are copied out and their entries erased before any is told, so a
  // paragraphDeleted() that attaches or removes a reference cannot upset the iteration.
  std::vector<ParagraphReference*> told;
  for (auto it = range.first; it != range.second; ++it) told.push_back(it->second);
  references_.erase(range.first, range.second);
  for (ParagraphReference* reference : told) {
    // With the pointer null, the reference's destructor and attach() skip removeReference() for an
    // entry that is already gone.
    reference->paragraph_ = nullptr;
    reference->paragraphDeleted();
  }
}

void ScrollTextWindow::clear() {
  view_.clear();
  // References of paragraphs the view no longer had (none in a sound state) go too.
  while (!references_.empty()) {
    // Each round takes the front entry out before telling its reference and then starts from
    // begin() again, so no iterator is held across paragraphDeleted().
    ParagraphReference* reference = references_.begin()->second;
    references_.erase(references_.begin());
    reference->paragraph_ = nullptr;
    reference->paragraphDeleted();
  }
  if (hasWindows()) view_.relayoutAll(true);
}

// --- the view

void ScrollTextWindow::invalidate(const EdgeRect& area) {
  if (textArea_ != 0) textAreaWindows().invalidate(textArea_, area);
}

bool ScrollTextWindow::moveUp(int pixels) { return textArea_ != 0 && textAreaWindows().moveUp(textArea_, pixels); }

void ScrollTextWindow::scrollStateChanged() { updateScrollBar(); }

void ScrollTextWindow::updateScrollBar() {
  if (scrollElement_ == nullptr || scrollElement_->object() == nullptr) return;
  // The range ends at the document's last pixel row: a document 500 high runs from 0 to 499.
  scrollElement_->object()->setScrollState({0, view_.documentHeight() - 1, view_.viewHeight(), view_.viewPosition()});
}

// An embedded window (a picture) is a plain child of the text area, placed by the text area's side.
void ScrollTextWindow::moveEmbedded(skin::WindowId window, int x, int y) {
  TextAreaWindows& windows = textAreaWindows();
  // Only the place changes; the size is read back from the window and kept.
  const EdgeRect at = windows.rect(window);
  windows.setRect(window, {x, y, x + at.width(), y + at.height()});
}

// Also where the pictures draw nothing (a GIF's transparent pixels).
void ScrollTextWindow::showBackground() {
  const ColorRef color = backgroundColor();
  // The base's setter takes the resolved colour; the one of this class takes a colour text and
  // would write it to the settings.
  ContentWindow::setBackground(color);
  for (const EmbeddedWindow& e : view_.embeddedWindows()) textAreaWindows().setBackgroundColor(e.window, color);
}

void ScrollTextWindow::measuringFailed() {
  // The program cannot show text any more; it ends in order, the settings saved, once this call
  // has returned.
  platform::runAfterThisEvent([] { shutdownApplication(1, false); });
}

void ScrollTextWindow::addEmbeddedWindow(const Paragraph& paragraph, WindowId window, int width, int height) {
  // The window starts with the present background; later changes reach it through
  // showBackground().
  textAreaWindows().setBackgroundColor(window, backgroundColor());
  view_.addEmbeddedWindow(paragraph, window, width, height);
}

void ScrollTextWindow::removeEmbeddedWindow(WindowId window) { view_.removeEmbeddedWindow(window); }

int ScrollTextWindow::lineStep() { return view_.regularFont().textHeight() + 1; }

void ScrollTextWindow::scrollTo(int position) { view_.scrollTo(position); }

void ScrollTextWindow::scrollToEnd() {
  // A window that does not follow its output is left where the user reads.
  if (follow_) view_.scrollTo(view_.endPosition());
}

std::string ScrollTextWindow::getSelectionText() const { return TextSelection::instance().text(view_); }

LinePaintStyle ScrollTextWindow::paintStyle() const {
  LinePaintStyle style;
  style.text = foregroundColor();
  style.background = backgroundColor();
  style.link = getPresetStyle("link");
  style.selectedLink = getPresetStyle("selectedLink");
  // When the "link" preset has no underline colour, the underline takes the background's.
  style.underline = style.link.underlineColor != kNoColor ? style.link.underlineColor : style.background;
  return style;
}

// Returns 0 for an element that is not this window's bar, and 1 for its own even when the position
// does not change. The bar's state is built afresh from the view, so the skin's copy is not relied
// on.
int ScrollTextWindow::onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) {
  if (element != scrollElement_) return 0;
  const ScrollBarState bar{0, view_.documentHeight() - 1, view_.viewHeight(), view_.viewPosition(), trackPosition};
  const int position = scrollBarCommandPosition(bar, scrollCommandOf(code), view_.regularFont().textHeight());
  if (position != view_.viewPosition()) view_.scrollTo(position);
  return 1;
}

void ScrollTextWindow::onWheel(int delta) {
  // Text that fits the view has nowhere to scroll, so the wheel does nothing.
  if (view_.documentHeight() <= view_.viewHeight()) return;
  const ScrollBarState bar{0, view_.documentHeight() - 1, view_.viewHeight(), view_.viewPosition(), 0};
  const int position = wheelScrollPosition(bar, delta, 3, lineStep());
  if (position != view_.viewPosition()) view_.scrollTo(position);
}

}  // namespace kestrane
