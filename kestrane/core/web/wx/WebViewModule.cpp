#include "kestrane/core/web/wx/WebViewModule.h"

#include <string>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/platform/LoadedLibrary.h"

namespace kestrane {
namespace {

const WebViewModuleCalls* loadWebViewModule() {
  // By name: the module lies beside the client's library, where the program's search path looks.
  static platform::LoadedLibrary module({"libkestrane-webview.so"});
  if (!module.ok()) {
    debugMessage("no web view module: " + module.error(), true);
    return nullptr;
  }
  const WebViewModuleCalls* (*entry)() = nullptr;
  if (!module.find(entry, "kestraneWebViewModuleCalls")) {
    debugMessage("web view module: " + module.error(), true);
    return nullptr;
  }
  return entry();
}

}  // namespace

const WebViewModuleCalls* webViewModule() {
  static const WebViewModuleCalls* const calls = loadWebViewModule();
  return calls;
}

}  // namespace kestrane
