/*
 * Shows pages in a web view from the separately loaded module, or hands them to the player's
 * browser where no view was made. The constructor settles which, once, so later pages take the
 * same path. navigate checks the addresses asked for, and the module calls back into
 * allowsNavigation for those the view would go to; both consult the owner's filter.
 */
#include "kestrane/core/web/wx/BrowserControl.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/web/BrowserOpening.h"
#include "kestrane/core/web/wx/WebViewModule.h"
#include "kestrane/platform/DownloadService.h"

namespace kestrane {

BrowserControl::BrowserControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                               bool useWebView)
    : wxPanel(parent, id, position, size) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  if (useWebView && webViewAvailable()) {
    const WebViewModuleCalls& module = *webViewModule();
    // The panel passes itself as the context, which allowsNavigation casts back from void*.
    webView_ = module.create(this, &BrowserControl::allowsNavigation, this);
    if (webView_ != nullptr) {
      sizer->Add(module.window(webView_), 1, wxEXPAND);
    } else {
      debugMessage("web view could not be made; pages open in the browser", true);
    }
  }
  if (webView_ == nullptr) {
    notice_ = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kInTheBrowser));
    sizer->Add(notice_, 0, wxALL, 8);
  }
  SetSizer(sizer);
}

bool BrowserControl::webViewAvailable() {
  const WebViewModuleCalls* module = webViewModule();
  return module != nullptr && module->available();
}

bool BrowserControl::allowsNavigation(void* control, const char* address) {
  const std::string url = address != nullptr ? address : "";
  if (static_cast<BrowserControl*>(control)->allowed(url)) return true;
  debugMessage("refused to go to page: " + url, true);
  return false;
}

bool BrowserControl::navigate(const std::string& url) {
  if (!platform::isWebAddress(url) || url.find('\0') != std::string::npos || !allowed(url)) {
    debugMessage("refused to show page: " + url, true);
    return false;
  }
  // Only an accepted address is stored, so a refused one leaves the previous address in place.
  url_ = url;
  if (webView_ != nullptr) {
    webViewModule()->load(webView_, url.c_str());
    return true;
  }
  return openInBrowser(url);
}

}  // namespace kestrane
