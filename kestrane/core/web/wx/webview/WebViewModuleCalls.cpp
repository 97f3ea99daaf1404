// The web view module: the only code that touches the toolkit's web view library, loaded by the
// program when a dialog first shows a page.
#include <wx/webview.h>

#include "kestrane/core/web/wx/WebViewModule.h"

namespace {

bool webViewModuleAvailable() { return wxWebView::IsBackendAvailable(wxWebViewBackendDefault); }

wxWebView* createModuleWebView(wxWindow* parent, bool (*allowed)(void*, const char*), void* context) {
  if (!webViewModuleAvailable()) return nullptr;
  wxWebView* view = wxWebView::New(parent, wxID_ANY, wxWebViewDefaultURLStr, wxDefaultPosition, wxDefaultSize,
                                   wxWebViewBackendDefault, wxBORDER_NONE);
  if (view == nullptr) return nullptr;
  view->Bind(wxEVT_WEBVIEW_NAVIGATING, [allowed, context](wxWebViewEvent& event) {
    if (!allowed(context, event.GetURL().utf8_str())) event.Veto();
  });
  return view;
}

wxWindow* moduleWebViewWindow(wxWebView* view) { return view; }

void loadModuleWebView(wxWebView* view, const char* url) { view->LoadURL(wxString::FromUTF8(url)); }

}  // namespace

extern "C" __attribute__((visibility("default"))) const kestrane::WebViewModuleCalls* kestraneWebViewModuleCalls() {
  static const kestrane::WebViewModuleCalls calls{&webViewModuleAvailable, &createModuleWebView, &moduleWebViewWindow,
                                                  &loadModuleWebView};
  return &calls;
}
