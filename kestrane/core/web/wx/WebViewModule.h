#pragma once
// The toolkit's web view (WebKitGTK under it) lives in a module of its own that the program opens
// with the first page a dialog shows: its libraries are large, and linking them would load them
// at every start. The module offers these calls, through its one C entry point.
class wxWebView;
class wxWindow;

namespace kestrane {

struct WebViewModuleCalls {
  // True when the toolkit offers a web view at all.
  bool (*available)();
  // A web view in the parent, or null when none can be made. Every address it would go to is
  // first given to allowed(context, url), and refused when that says false.
  wxWebView* (*create)(wxWindow* parent, bool (*allowed)(void* context, const char* url), void* context);
  // The web view as a window, to lay it out.
  wxWindow* (*window)(wxWebView* view);
  void (*load)(wxWebView* view, const char* url);
};

// The module's calls, loaded on the first call; null when the module, or the toolkit's web view
// library under it, cannot be loaded (a debug line then says why).
const WebViewModuleCalls* webViewModule();

}  // namespace kestrane

// The module's entry point.
extern "C" const kestrane::WebViewModuleCalls* kestraneWebViewModuleCalls();
