#pragma once
// A web page inside a dialog (the tip of the day, dialogs that show portal pages): a panel that
// holds the toolkit's web view (WebKitGTK), from its module, loaded with the first panel. Where no web view can be had
// (the backend is missing or fails to start), the panel says so and every page it is asked to show opens in the
// player's browser instead. Only http and https pages are shown, and of those only what the owner's filter allows,
// whether asked for or reached from a page (a link, a redirect, a script).
#include <wx/panel.h>

#include <functional>
#include <string>

class wxWebView;
class wxStaticText;

namespace kestrane {

class BrowserControl : public wxPanel {
 public:
  // What the panel says in place of the page when pages open in the browser.
  static constexpr const char* kInTheBrowser = "This page opens in your web browser.";

  // useWebView false makes the panel without a web view, as where none can be had.
  BrowserControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, bool useWebView = true);

  // True when the toolkit offers a web view at all.
  static bool webViewAvailable();

  // Shows the page (or hands it to the browser); false for an address that is not http or https,
  // or when the browser refused it.
  bool navigate(const std::string& url);
  // Every address the control is asked to show, and every one its web view would go to, passes
  // the filter first; one that does not is refused with a debug line.
  void setNavigationFilter(std::function<bool(const std::string&)> allowed) { allowed_ = std::move(allowed); }

  // The page asked for last (empty before the first).
  const std::string& currentUrl() const { return url_; }
  // The web view, null where pages open in the browser.
  wxWebView* webView() const { return webView_; }

 private:
  bool allowed(const std::string& url) const { return !allowed_ || allowed_(url); }
  // The web view's question for each address it would go to; control is the panel.
  static bool allowsNavigation(void* control, const char* address);

  wxWebView* webView_ = nullptr;
  std::function<bool(const std::string&)> allowed_;
  wxStaticText* notice_ = nullptr;
  std::string url_;
};

}  // namespace kestrane
