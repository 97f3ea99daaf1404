#include "kestrane/dialogs/help/HelpDialog.h"

#include <algorithm>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/web/BrowserOpening.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/skinned/LinkPointer.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/streams/ScrollTextWindow.h"

namespace kestrane {
namespace {

// The links act on the click only (once per click).
void openHelpPortalPage(const std::string& path) { openInBrowser(makePortalUrl(path)); }

// The page's text keeps clear of the box it lies in; its scroll bar stays at the box's right edge.
EdgeRect helpPageArea(const EdgeRect& box) {
  constexpr int kSide = 10;
  constexpr int kTopAndBottom = 6;
  return {box.left + kSide, box.top + kTopAndBottom, box.right,
          std::max(box.top + kTopAndBottom, box.bottom - kTopAndBottom)};
}

}  // namespace

HelpDialog::HelpDialog() = default;
HelpDialog::~HelpDialog() = default;

bool HelpDialog::show() {
  const bool shown =
      openPopup("HelpDialog", "Help Dialog", true,
                {{"HelpClose", close},
                 {"VersionLnk", [] { openHelpPortalPage(releaseNotesPath(MediaSwitches::instance().gameCode)); }},
                 {"FAQLnk", [] { openHelpPortalPage(questionsPath(MediaSwitches::instance().gameCode)); }}},
                "HelpClose", "HelpClose");
  if (!shown) return false;
  const EdgeRect rect = helpPageArea(popup_.rectOf("HelpPage"));
  if (SkinElement* place = popup_.find("HelpPage")) place->setVisible(false);
  page_ = std::make_unique<ScrollTextWindow>(0, "HelpDialogBox", "Help", "", rect.width(), rect.height(), "");
  page_->create(popup_.window(), rect.left, rect.top);
  return true;
}

void HelpDialog::releaseControls() { page_.reset(); }

void HelpDialog::showExportHelp() { showPage(exportHelpPage()); }
void HelpDialog::showImportHelp() { showPage(importHelpPage()); }

void HelpDialog::showAbout() {
  popupWindows().resizePopup(popup_.window(), kAboutWidth, kAboutHeight);
  showPage(aboutPage(Settings::clientVersion));
}

void HelpDialog::showPage(const HelpPage& page) {
  if (!page_) return;
  page_->clear();
  // The page stays at its top.
  page_->setFollowsOutput(false);
  title_ = page.title;
  popupWindows().setPopupTitle(popup_.window(), title_);
  // The skin draws the caption: it reads the page's title too.
  if (SkinElement* caption = popup_.form()->findChild("Title", false)) caption->setText(title_);
  if (page.about) {
    page_->setShowHighlights(false);
    auto output = TeskDomNode::createElement("output");
    output->setAttribute("class", "mono");
    page_->renderInline(std::move(output), true);
  }
  for (const std::string& markup : page.paragraphs) {
    auto paragraph = TeskDomNode::createElement("p");
    if (!paragraph->parse(markup).empty()) continue;
    page_->renderInline(std::move(paragraph), true);
  }
  // The whole page is new, also where the last one showed.
  page_->view().invalidateAll();
}

void HelpDialog::layoutPage() {
  if (!page_) return;
  const EdgeRect rect = helpPageArea(popup_.rectOf("HelpPage"));
  page_->resizeTo(rect.width(), rect.height());
  // Placed again as well: a toolkit may stretch a window's only child over it on a resize.
  page_->create(popup_.window(), rect.left, rect.top);
}

void HelpDialog::onPopupResized(skin::WindowId) { layoutPage(); }

void HelpDialog::onPopupMouseMove(skin::WindowId, skin::Point screen, bool) {
  pointAtLinks(popup_, screen, {"VersionLnk", "FAQLnk"});
}

void openExportHelp() {
  if (HelpDialog* dialog = HelpDialog::instance()) dialog->showExportHelp();
}

void openImportHelp() {
  if (HelpDialog* dialog = HelpDialog::instance()) dialog->showImportHelp();
}

void openAboutPage() {
  if (HelpDialog* dialog = HelpDialog::instance()) dialog->showAbout();
}

}  // namespace kestrane
