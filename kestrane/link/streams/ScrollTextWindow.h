#pragma once
// The content window behind every stream of game text: the story window "smain", the debug window
// "sdebug", the raw input copy "sxmlInput", and every window the server makes with "streamWindow",
// "container" or "dynaStreamWindow" (dialogs embed it as a text box too). It keeps its text in a
// TextView (paragraphs laid out into lines, a bounded scroll-back), renders the server's
// paragraphs into it with highlights and filters (ParagraphRendering.cpp), shows it in a text area
// with a skinned scroll bar, lets the user select and copy, and keeps its switches (ignores,
// highlights, sounds, time stamps, names filter, logging) in its own node of the settings tree.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/ui/TeskFont.h"
#include "kestrane/link/streams/LinkDrag.h"
#include "kestrane/link/streams/TextAreaWindows.h"
#include "kestrane/link/text/TextView.h"
#include "kestrane/link/windows/ContentWindow.h"

namespace kestrane {

class ParagraphReference;
class TeskDomNode;

// Entries of a text window's context menu.
enum TextMenuItem : int {
  kMenuCopy = 5,
  kMenuSettings = 8,
  kMenuCustomHighlight = 11,
  kMenuNamesHighlight = 12,
  kMenuIgnores = 13,
  kMenuProcessIgnores = 14,
  kMenuShowHighlights = 15,
  kMenuPlaySounds = 16,
  kMenuShowTimestamps = 17,
  kMenuCommandLine = 1234,
};

class ScrollTextWindow : public ContentWindow,
                         public TextViewHost,
                         public TextAreaEvents,
                         public SkinEventHandler,
                         public LinkDropTarget {
 public:
  // The story window's flags (resident, saved, resizable, detachable) and a server window's default.
  static constexpr std::uint32_t kStoryFlags = 27;
  static constexpr std::uint32_t kServerFlags = 0x1C;
  // Until the skin says otherwise.
  static constexpr int kDefaultScrollBarWidth = 20;
  // Timers: the drag's autoscroll.
  static constexpr int kDragScrollMillis = 50;

  // Registers the window under its key; a resident window gets a row in the windows panel.
  ScrollTextWindow(std::uint32_t flags, std::string key, std::string title, std::string subtitle, int width, int height,
                   std::string target);
  ~ScrollTextWindow() override;

  const std::string& key() const { return name(); }
  // The story ("smain"), which the prompt and the scripts' capture concern: asked for each line.
  bool isStory() const { return story_; }

  // --- ContentWindow
  void settingsChanged(std::uint32_t flags) override;
  void resize(int width, int height) override;
  void customizeFrame(SkinElement* form) override;
  void create(WindowId parent, int x, int y) override;
  void addMenuItems(skin::Menu& menu, bool separatorFirst) override;
  bool canHide() const override { return key() != "smain"; }
  bool canLog() const override { return key() != "sxmlInput"; }
  void setLogging(bool on) override;
  bool isLogging() const override { return logging_; }
  void onShow(bool shown) override;
  void onActivated() override;
  void onMenuCommand(int itemId) override;
  using ContentWindow::setBackground;

  // --- text delivery (StreamDelivery.cpp)
  // A paragraph element of the server (text runs and inline tags); complete when its line ended.
  void appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool complete);
  // The same for a paragraph as markup, rendered from the markup where nothing needs its element
  // (takeQuickRoad).
  void appendTextParagraph(std::string_view markup, bool complete);
  // Takes the incomplete last paragraph back out for extension; null when there is none, the
  // window is closed, or the open line already holds kOpenLineLimit characters (it counts as
  // ended then, and what follows starts a new line).
  std::unique_ptr<TeskDomNode> openParagraph();
  static constexpr std::size_t kOpenLineLimit = 1024;
  // A chain of hidden windows ends at the delivery nested deeper than this.
  static constexpr int kDeliveryDepthLimit = 9;
  // While this window is hidden: the window that receives its text (its ifClosed window), or null.
  ScrollTextWindow* ifClosedWindow();

  // --- rendering (ParagraphRendering.cpp)
  // continuesOpen: the paragraph is the open one taken back and extended; forwarded: a copy went
  // to the ifClosed window, which feeds the scripts.
  void renderInline(std::unique_ptr<TeskDomNode> paragraph, bool complete, bool continuesOpen = false,
                    bool forwarded = false);
  // The quick road, decided here alone: markup handed to the window renders without its element
  // where that shows, logs, sounds and feeds exactly what the element's road would: as more of the
  // open line (text alone added to a line of text alone, where nothing but the text changes), or,
  // handed as markup, as a new line (its top-level bold and style tags resolved in the markup).
  // Handed as an element (a plain "p" of text alone), it has been forwarded already (forwarded: a
  // copy went to the ifClosed window, which feeds the scripts) and may only continue the open line.
  // False, with nothing done, where the paragraph takes its element's road.
  bool takeQuickRoad(std::string_view markup, bool complete, bool handedAsElement, bool forwarded);
  bool takeQuickRoad(const TeskDomNode& paragraph, bool complete, bool forwarded);
  // Highlights and filters applied to a piece of text (a component's): the text to show, empty
  // when it is filtered out.
  std::string highlightText(const TeskDomNode& node);
  // Adds text as a new entry of a highlight group ("strings", "names", "ignores").
  void highlight(const std::string& text, const std::string& group);

  // --- settings and switches
  void applySettings();
  // Empties the window: paragraphs, lines, pictures and references.
  void clear();
  ColorRef foregroundColor() const;
  ColorRef backgroundColor() const;
  void setForeground(const std::string& color);
  void setBackground(const std::string& color);
  void setFont(const TeskFont& font);
  void setColumnFont(const TeskFont& font);
  // The fonts in use; null until the window has its windows (its settings are read then).
  const TeskFont* regularFont() const { return regularFont_.get(); }
  const TeskFont* columnFont() const { return columnFont_.get(); }
  // The colour texts as set ("skin" when none).
  const std::string& foregroundSetting() const { return foreground_; }
  const std::string& backgroundSetting() const { return background_; }
  void chooseFont(bool column);
  void setNamesFilter(bool on);
  void openSettingsDialog();
  bool processIgnores() const { return processIgnores_; }
  bool showHighlights() const { return showHighlights_; }
  void setShowHighlights(bool on) { showHighlights_ = on; }
  bool playSounds() const { return playSounds_; }
  bool namesFilter() const { return namesFilter_; }
  bool showTimeStamps() const { return showTimeStamps_; }
  bool timeStampsAvailable() const { return timeStampsAvailable_; }
  // Set by the stream-window tag ("timestamp"): available, and shown unless the user said not.
  void setTimeStamps(bool available, bool shown);
  // The window shows (its settings say so); kept from the settings, which are not read per line.
  bool shownSetting() const { return shown_; }

  // Properties the stream-window tag sets.
  const std::string& target() const { return target_; }
  void setTarget(std::string target) { target_ = std::move(target); }
  bool nameFilterOffered() const { return nameFilterOffered_; }
  void setNameFilterOffered(bool offered) { nameFilterOffered_ = offered; }
  const std::string& ifClosedName() const { return ifClosed_; }
  void setIfClosedName(std::string key) { ifClosed_ = std::move(key); }
  const std::string& styleIfClosed() const { return styleIfClosed_; }
  void setStyleIfClosed(std::string style) { styleIfClosed_ = std::move(style); }
  bool followsOutput() const { return follow_; }
  void setFollowsOutput(bool follow) { follow_ = follow; }
  // Own scroll-back limit in lines; -1 follows the global "scrollBackSize".
  int scrollBackLimit() const { return scrollBackLimit_; }
  void setScrollBackLimit(int lines) { scrollBackLimit_ = lines; }
  std::size_t effectiveScrollBack() const;
  bool isClosed() const { return closed_; }
  // The output-format generation this window rendered last.
  std::uint64_t outputStamp() const { return outputStamp_; }
  void setOutputStamp(std::uint64_t stamp) { outputStamp_ = stamp; }

  // --- view
  TextView& view() { return view_; }
  const TextView& view() const { return view_; }
  // Scrolls to the end when the window follows its output.
  void scrollToEnd();
  void scrollTo(int position);
  // Lays everything out again keeping what the user reads (fonts, width, time stamps, components).
  void relayoutKeepingView() { view_.relayoutKeepingView(); }
  std::string getSelectionText() const;
  // A window (a picture) placed beside its paragraph's lines, on the text's background. It stays
  // its maker's, which destroys it when the paragraph goes (it hears so as the paragraph's
  // reference), or takes it out here when it destroys it sooner.
  void addEmbeddedWindow(const Paragraph& paragraph, WindowId window, int width, int height);
  void removeEmbeddedWindow(WindowId window);
  // The line step of scrolling: the regular font's height plus one.
  int lineStep();

  // --- windows
  WindowId textArea() const { return textArea_; }
  WindowId frameWindow() const { return frameWindow_; }
  bool hasWindows() const { return frameWindow_ != 0; }
  // The scroll bar as the skin shows it: range 0 .. maximum, page, position.
  void updateScrollBar();

  // --- paragraph references
  void addReference(Paragraph* paragraph, ParagraphReference* reference);
  void removeReference(ParagraphReference* reference);
  std::size_t referenceCount() const { return references_.size(); }

  // TextViewHost
  void invalidate(const EdgeRect& area) override;
  bool moveUp(int pixels) override;
  void scrollStateChanged() override;
  void moveEmbedded(skin::WindowId window, int x, int y) override;
  void paragraphGoing(Paragraph& paragraph) override;
  void measuringFailed() override;
  skin::WindowId linkWindow() const override { return textArea_; }

  // TextAreaEvents (ScrollTextWindowMouse.cpp)
  void onPaint(TextCanvas& canvas, const EdgeRect& area) override;
  void onLeftDown(skin::Point at, bool shift, bool doubleClick) override;
  void onMouseMove(skin::Point at, bool leftDown) override;
  void onLeftUp(skin::Point at) override;
  void onCaptureLost() override;
  void onContextMenu(skin::Point screen) override;
  void onWheel(int delta) override;
  std::string shownText() const override { return view_.shownText(); }

  // LinkDropTarget: a link dragged onto a link of this window, or onto the window itself when it
  // has a drop target.
  bool linkDragOver(LinkData& dragged, skin::Point screen) override;
  void linkDropped(LinkData& dragged, skin::Point screen) override;

  // SkinEventHandler: the scroll bar.
  int onScroll(SkinElement* element, skin::ScrollCode code, int trackPosition) override;

  // The colours a paint starts from.
  LinePaintStyle paintStyle() const;

 private:
  // Lines rendered here reach the running scripts: this is "smain", or its ifClosed names lead there.
  bool feedsScripts() const { return isStory() || feedsScriptsWhenClosed(); }
  // Whether the ifClosed names lead to "smain", for a window that is not it.
  bool feedsScriptsWhenClosed() const;
  void toggleSetting(const char* attribute, bool& flag);
  void showBackground();
  void writeFont(const char* child, const TeskFont& font);
  void endDrag();
  void dragTick();

  TextView view_;
  std::unordered_multimap<const Paragraph*, ParagraphReference*> references_;
  bool closed_ = false;
  std::string ifClosed_;
  std::string styleIfClosed_;
  std::string target_;
  bool nameFilterOffered_ = false;
  std::unique_ptr<TeskFont> regularFont_;
  std::unique_ptr<TeskFont> columnFont_;
  std::string foreground_ = "skin";
  std::string background_ = "skin";
  bool follow_ = true;
  int scrollBackLimit_ = -1;
  std::uint64_t outputStamp_ = 0;
  // The open line last found to hold no web address: its serial, where its text lies and its
  // length. Continuing it, only what is added is looked at.
  struct AddressFreeLine {
    std::uint64_t serial = 0;
    const char* text = nullptr;
    std::size_t size = 0;
  } addressFree_;
  bool processIgnores_;
  bool story_;
  bool showHighlights_ = true;
  bool playSounds_ = true;
  bool namesFilter_ = false;
  bool showTimeStamps_ = false;
  bool timeStampsAvailable_ = false;
  bool logging_ = false;
  bool shown_ = true;

  WindowId frameWindow_ = 0;
  WindowId textArea_ = 0;
  WindowId scrollBar_ = 0;
  SkinElement* scrollElement_ = nullptr;
  int scrollBarWidth_ = kDefaultScrollBarWidth;
  std::uint64_t dragTimer_ = 0;
  int dragX_ = 0;
  bool retiring_ = false;
  friend class StreamRegistry;
};

}  // namespace kestrane
