#include "kestrane/core/web/wx/BrowserControl.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/web/BrowserOpening.h"
#include "kestrane/platform/DownloadService.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane {

BrowserControl::BrowserControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                               bool useWebView)
    : wxPanel(parent, id, position, size) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  if (useWebView && webViewAvailable()) {
    webView_ = wxWebView::New(this, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition, wxDefaultSize,
                              wxWebViewBackendDefault, wxBORDER_NONE);
    if (webView_ != nullptr) {
      sizer->Add(webView_, 1, wxEXPAND);
      webView_->Bind(wxEVT_WEBVIEW_NAVIGATING, [this](wxWebViewEvent& event) {
        const std::string url = platform::fromWx(event.GetURL());
        if (allowed(url)) return;
        debugMessage("refused to go to page: " + url, true);
        event.Veto();
      });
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

bool BrowserControl::webViewAvailable() { return wxWebView::IsBackendAvailable(wxWebViewBackendDefault); }

bool BrowserControl::navigate(const std::string& url) {
  if (!platform::isWebAddress(url) || url.find('\0') != std::string::npos || !allowed(url)) {
    debugMessage("refused to show page: " + url, true);
    return false;
  }
  url_ = url;
  if (webView_ != nullptr) {
    webView_->LoadURL(wxString::FromUTF8(url));
    return true;
  }
  return openInBrowser(url);
}

}  // namespace kestrane
