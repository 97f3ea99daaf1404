// The help dialog on the default skin through the skin engine's clicks and the faked pop-up
// windows: its pages in the page window, its links through the browser stand-in, its closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/dialogs/help/HelpDialog.h"
#include "kestrane/dialogs/help/HelpPages.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "support/kestrane/dialogs/skinned/PopupFixture.h"

namespace kestrane::test {
namespace {

// Tests open a page with the free functions, and the helpers look the dialog up anew through
// HelpDialog::existing() on each call, so they keep working after a dialog was closed and another
// made. The destructor closes a dialog left open by a test while the faked windows of the base
// fixture still exist, because a derived destructor's body runs before the base is torn down.
class HelpDialogTest : public PopupFixture {
 protected:
  ~HelpDialogTest() override { HelpDialog::close(); }

  // Needs an open dialog, so a page must have been opened since the last close.
  HelpDialog& dialog() {
    HelpDialog* open = HelpDialog::existing();
    EXPECT_NE(open, nullptr);
    return *open;
  }
  // Goes through the open dialog, so after a close a test has to ask popups with a window id it
  // kept earlier.
  FakePopupWindows::Window& window() { return *popups->find(dialog().popup().window()); }
  // The page's paragraphs that show text, as plain text.
  std::vector<std::string> pageText() {
    std::vector<std::string> out;
    const TextView& view = dialog().pageWindow()->view();
    for (std::size_t i = 0; i < view.paragraphCount(); ++i) {
      const std::string_view text = view.paragraphAt(i)->text();
      // Blank paragraphs are left out so that front() is the first line the player can read. The
      // text is copied into strings of its own, so a result stays valid after another page
      // replaces this one.
      if (!text.empty()) out.emplace_back(text);
    }
    return out;
  }
  // Looks within one paragraph at a time; text that runs over two paragraphs is not found.
  bool pageHas(const std::string& text) {
    for (const std::string& line : pageText()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(HelpDialogTest, TheAboutPageNamesTheProductAndVersionAt600By370) {
  openAboutPage();
  EXPECT_EQ(dialog().title(), "About Kestrane");
  EXPECT_EQ(window().title, "About Kestrane");
  EXPECT_EQ(window().rect.width(), 600);
  EXPECT_EQ(window().rect.height(), 370);
  EXPECT_TRUE(pageHas("Kestrane"));
  EXPECT_TRUE(pageHas("v" + Settings::clientVersion));
  EXPECT_FALSE(dialog().pageWindow()->showHighlights());
  EXPECT_TRUE(dialog().pageWindow()->view().columnMode());
  // Only the about page sets a size: the export page keeps it, in the same window.
  const skin::WindowId shown = dialog().popup().window();
  openExportHelp();
  EXPECT_EQ(dialog().popup().window(), shown);
  EXPECT_EQ(window().rect.width(), 600);
  EXPECT_EQ(window().title, "Export Help");
}

TEST_F(HelpDialogTest, ExportAndImportPagesReplaceEachOther) {
  openExportHelp();
  EXPECT_EQ(window().title, "Export Help");
  // front() on an empty vector is undefined, so the test stops here if the page shows nothing.
  ASSERT_FALSE(pageText().empty());
  EXPECT_EQ(pageText().front(), "Export Settings");
  EXPECT_TRUE(pageHas("Palette and Colors"));
  EXPECT_FALSE(dialog().pageWindow()->followsOutput());
  openImportHelp();
  EXPECT_EQ(window().title, "Import Help");
  ASSERT_FALSE(pageText().empty());
  EXPECT_EQ(pageText().front(), "Import Settings");
  // The old heading has to be gone, which tells a replaced page from one appended below the first.
  EXPECT_FALSE(pageHas("Export Settings"));
  for (const char* option : {"don't import", "only import new", "import all", "clear and import all"})
    EXPECT_TRUE(pageHas(option)) << option;
  EXPECT_EQ(popups->first(FakePopupWindows::Kind::Popup), dialog().popup().window());
}

TEST_F(HelpDialogTest, TheLinksOpenTheGamesPortalPages) {
  // The rows pair up to show how the game code is read: "tmw" and "TMW" lead to the same folder,
  // so case does not count, while an empty code and "DR" both end at /bv3/.
  struct Case {
    const char* code;
    const char* link;
    const char* path;
  };
  for (const Case& c :
       {Case{"tmw", "VersionLnk", "/tmw/play/kestrane/notes.asp"}, Case{"TMW", "FAQLnk", "/tmw/play/kestrane/faq.asp"},
        Case{"", "VersionLnk", "/bv3/play/kestrane/notes.asp"}, Case{"DR", "FAQLnk", "/bv3/play/kestrane/faq.asp"}}) {
    MediaSwitches::instance().gameCode = c.code;
    // The dialog stays open from row to row, so the list is emptied to hold only what this row's
    // click opens. Comparing the whole list then also catches a click that opens two pages.
    services.webPages->opened.clear();
    openAboutPage();
    click(dialog().popup(), c.link);
    EXPECT_EQ(services.webPages->opened, std::vector<std::string>{makePortalUrl(c.path)}) << c.code << c.link;
  }
}

TEST_F(HelpDialogTest, CloseButtonsAndTheWindowsCloseBehaveAlike) {
  // The first two are skin buttons; "window" is only a marker for the branch that sends the close
  // event straight to the window's handler.
  for (const char* how : {"HelpClose", "close", "window"}) {
    openImportHelp();
    const skin::WindowId shown = dialog().popup().window();
    // Giving the dialog the focus first makes the later check for 0 mean that closing released it.
    popups->focused = shown;
    // Comparing two const char* would compare addresses, hence the std::string.
    if (std::string(how) == "window")
      window().events->onPopupClose(shown);
    else
      click(dialog().popup(), how);
    EXPECT_EQ(HelpDialog::existing(), nullptr) << how;
    EXPECT_EQ(popups->find(shown), nullptr) << how;
    EXPECT_EQ(popups->focused, 0u) << how;
  }
  // The next one is made anew.
  openAboutPage();
  EXPECT_NE(HelpDialog::existing(), nullptr);
}

TEST_F(HelpDialogTest, ThePointerIsAHandStrictlyInsideEitherLink) {
  openExportHelp();
  const SkinnedPopup& popup = dialog().popup();
  for (const char* name : {"VersionLnk", "FAQLnk"}) {
    const EdgeRect link = popup.rectOf(name);
    // The edge check below uses left + 2, which must not lie beyond the link's right side, or the
    // arrow would appear for the wrong reason.
    ASSERT_GT(link.width(), 2) << name;
    popups->movePointer(popup.window(), {(link.left + link.right) / 2, (link.top + link.bottom) / 2});
    EXPECT_EQ(window().pointer, WindowCursor::Hand) << name;
    // The x is within the link and y equals its bottom, so only the lower edge can make the
    // difference.
    popups->movePointer(popup.window(), {link.left + 2, link.bottom});
    EXPECT_EQ(window().pointer, WindowCursor::Arrow) << name << " on its lower edge";
  }
  popups->movePointer(popup.window(), {1, 1});
  EXPECT_EQ(window().pointer, WindowCursor::Arrow);
}

TEST_F(HelpDialogTest, TheCaptionTheSkinDrawsReadsThePagesTitle) {
  const std::pair<void (*)(), const char*> pages[] = {
      {openAboutPage, "About Kestrane"}, {openExportHelp, "Export Help"}, {openImportHelp, "Import Help"}};
  // The dialog is not closed between pages, so the caption has to change in a dialog that is
  // already showing.
  for (const auto& [open, title] : pages) {
    open();
    EXPECT_EQ(textOf(dialog().popup(), "Title"), title);
  }
}

TEST_F(HelpDialogTest, APageOpensAtItsTopAndStaysThereWhenTheDialogIsSized) {
  openExportHelp();
  const TextView& view = dialog().pageWindow()->view();
  // A page that fits its window could only be at position 0, and the checks below would pass
  // whatever the dialog did.
  ASSERT_GT(view.endPosition(), 0) << "the page must be longer than its window";
  EXPECT_EQ(view.viewPosition(), 0);
  // The window side reports the dialog's size once it shows, and again when the player sizes it.
  popups->resizePopup(dialog().popup().window(), 520, 420);
  EXPECT_EQ(view.viewPosition(), 0);
  popups->resizePopup(dialog().popup().window(), 540, 460);
  EXPECT_EQ(view.viewPosition(), 0);
}

TEST_F(HelpDialogTest, ThePageKeepsClearOfItsBoxOnTheLeftTopAndBottom) {
  openAboutPage();
  const EdgeRect box = dialog().popup().rectOf("HelpPage");
  const ScrollTextWindow& page = *dialog().pageWindow();
  EXPECT_LE(page.width(), box.width() - 8);
  EXPECT_LE(page.height(), box.height() - 8);
  // The limits above would also hold for a page window shrunk to nothing, so it must fill more
  // than half the box.
  EXPECT_GT(page.width(), box.width() / 2);
}

TEST_F(HelpDialogTest, HeadingsHaveNoBackgroundThatWouldReadAsSelectedText) {
  // The pages are built directly as markup, with no dialog; the version given to the about page
  // plays no part in the check.
  for (const HelpPage& page : {exportHelpPage(), importHelpPage(), aboutPage("1.0")}) {
    // The "<" after the last heading limits the match to text that ends right there, so sentences
    // starting with the same word are passed over.
    for (const char* heading : {"Export Settings", "Import Settings", "Import Options", "Scripts", "Kestrane<"}) {
      for (const std::string& markup : page.paragraphs) {
        const std::size_t at = markup.find(std::string(">") + heading);
        if (at == std::string::npos) continue;
        // Steps back from the heading to the nearest span before it. For "<span color='x'>Scripts"
        // the piece checked is "<span color='x'", as the match begins at the closing bracket.
        const std::size_t open = markup.rfind("<span", at);
        ASSERT_NE(open, std::string::npos) << markup;
        EXPECT_EQ(markup.substr(open, at - open).find("bgcolor"), std::string::npos) << markup;
      }
    }
  }
}

}  // namespace
}  // namespace kestrane::test
