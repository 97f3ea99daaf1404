/*
 * Takes a server element that spells a numbered page address, checks it, and shows its pages one
 * after another in a single dialog. handleTipInfo keeps the element, restarts the counter and
 * opens the window; showTip then spells the address for the current number, steps the counter and
 * shows the page, for the first tip as for later ones. A window id of 0 means no dialog, and
 * showTip then does nothing. Closing stores the check box in the settings entry that handleTipInfo
 * reads before it starts another series.
 */
#include "kestrane/dialogs/tipoftheday/TipOfTheDay.h"

#include <algorithm>
#include <optional>

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {
namespace {

constexpr int kDefaultWidth = 400;
constexpr int kDefaultHeight = 300;
constexpr int kSmallest = 100;
constexpr int kLargest = 3000;

// The address the element's children spell, "num" children standing for numberText.
std::string addressOf(const TeskDomNode& element, const std::string& numberText) {
  std::string address;
  for (const TeskDomNode* part = element.firstChild(); part != nullptr; part = part->nextSibling()) {
    if (part->isElement() && part->getName() == "num")
      address += numberText;
    else
      address += part->getUnescapedText();
  }
  return address;
}

TeskDomNode* todEntry() { return Settings::instance()->findEntry("options", "tod"); }

void report(const std::string& text) { ServerInterface::instance().reportError(text); }

}  // namespace

TipOfTheDay::TipOfTheDay() = default;

TipOfTheDay::~TipOfTheDay() = default;

// closeDialog does not call onClosed, so the stored setting stays as it is and the id has to be
// cleared here.
void TipOfTheDay::tearDown() {
  releaseForm();
  if (window_ != 0) tipWindows().closeDialog();
  window_ = 0;
}

void TipOfTheDay::releaseForm() {
  SkinForm* skin = skinForm();
  if (skin != nullptr && form_ != nullptr) skin->destroyElement(form_);
  form_ = nullptr;
}

void TipOfTheDay::handleTipInfo(TeskDomNode& element) {
  const TeskDomNode* tod = todEntry();
  const std::optional<std::string> max = element.queryAttribute("max");
  const TeskDomNode* num = element.findChild("num");
  // What is checked is what will be shown: the address the children spell.
  std::string text = addressOf(element, "");
  if (text.empty()) text = "empty";

  if (text.find('/') == std::string::npos) {
    report("no slash found in " + element.getMarkup());
    return;
  }
  const std::vector<std::string> domains = tipDomains();
  // The host is what precedes the first slash: "kestrane.example/tips/" gives "kestrane.example",
  // while an address with a scheme gives "https:" and is refused.
  if (!isTipHost(text.substr(0, text.find('/')), domains)) {
    report("tip of the day not from " + domains[0] + " or " + domains[1] + ": " + element.getMarkup());
    return;
  }
  if (!isTipPage(text, domains)) {
    report("tip of the day leads off " + domains[0] + " and " + domains[1] + ": " + element.getMarkup());
    return;
  }
  if (num == nullptr) {
    report("missing <num/> in " + element.getMarkup());
    return;
  }
  if (!max) {
    report("missing max in " + element.getMarkup());
    return;
  }
  // A missing entry counts as tips turned on; an existing one must hold exactly "1".
  if (tod != nullptr && tod->getAttribute("checked") != "1") return;

  current_ = 1;
  last_ = stringToInt(*max);
  // Later tips are spelled from this element after the call has returned; it replaces the one of
  // an earlier series.
  element_ = ServerCommandHandler::take(&element);

  const std::optional<std::string> width = element_->queryAttribute("width");
  const std::optional<std::string> height = element_->queryAttribute("height");
  const bool wasOpen = window_ != 0;
  // A size the server got wrong still makes a dialog that fits on a screen.
  const int w = std::clamp(width ? stringToInt(*width) : kDefaultWidth, kSmallest, kLargest);
  // A height of 5000 becomes 3000, one of 20 becomes 100, and a missing one gives 300.
  const int h = std::clamp(height ? stringToInt(*height) : kDefaultHeight, kSmallest, kLargest);
  window_ = tipWindows().openDialog(w, h, this);
  if (window_ == 0) return;
  // A dialog that was already open keeps the form it got when it was made.
  if (!wasOpen) {
    // The plain dialog wears the skin's default form.
    if (SkinForm* skin = skinForm()) form_ = skin->getForm(window_);
  }
  showTip();
}

// Children "host/tip", num and ".html" give "host/tip3.html" for number 3; before a series has
// been accepted the result is empty.
std::string TipOfTheDay::tipAddress(int number) const {
  return element_ ? addressOf(*element_, std::to_string(number)) : std::string();
}

void TipOfTheDay::showTip() {
  if (window_ == 0 || !element_) return;
  std::string address = tipAddress(current_);
  if (address.find("://") == std::string::npos) {
    // Written without a scheme: the portal's own.
    const std::string origin = portalOrigin();
    address = origin.substr(0, origin.find("://") + 3) + address;
  }
  // The counter moves before the page is checked, so a refused page is passed over by the next
  // call. With a last of 3 the order is 1, 2, 3, 1; a last of 1 or less repeats tip 1.
  ++current_;
  if (current_ > last_) current_ = 1;
  // The number must not carry the address off the game's domains either.
  if (!isTipPage(address, tipDomains())) return;
  tipWindows().showPage(address);
  if (MainInput* input = MainInput::existing()) input->ensureFocus(false);
}

void TipOfTheDay::onClosed(bool showAtStartup) {
  releaseForm();
  window_ = 0;
  if (TeskDomNode* tod = todEntry()) {
    SettingsChange change(tod);
    tod->setAttribute("checked", showAtStartup ? "1" : "0");
  }
}

TeskDomNode* TipInfoCommand::handle(TeskDomNode* element, TeskDomNode*) {
  if (element != nullptr) TipOfTheDay::instance().handleTipInfo(*element);
  return nullptr;
}

namespace {
TipInfoCommand tipInfoCommand;
}  // namespace

}  // namespace kestrane
