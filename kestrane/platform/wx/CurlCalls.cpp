/*
 * Opens libcurl at run time and fills a table of function pointers, so that callers reach the
 * library only through that table. loadCurl() does the work in one pass and reports failure in the
 * result's ok and error; curlCalls() keeps that one result and hands out either the table or the
 * error text.
 */
#include "kestrane/platform/wx/CurlCalls.h"

#include <memory>

#include "kestrane/platform/LoadedLibrary.h"

namespace kestrane::platform {
namespace {

struct LoadedCurl {
  std::unique_ptr<LoadedLibrary> library;
  CurlCalls calls{};
  bool ok = false;
  std::string error;
};

LoadedCurl loadCurl() {
  LoadedCurl l;
  l.library = std::make_unique<LoadedLibrary>(std::vector<std::string>{"libcurl.so.4", "libcurl.so"});
  if (!l.library->ok()) {
    l.error = "no download library: " + l.library->error();
    return l;
  }
  LoadedLibrary& x = *l.library;
  CurlCalls& c = l.calls;
  // The chain stops at the first function not found, so the table may be partly filled; globalInit
  // runs only when all of them are there.
  l.ok = x.find(c.globalInit, "curl_global_init") && x.find(c.easyInit, "curl_easy_init") &&
         x.find(c.easyCleanup, "curl_easy_cleanup") && x.find(c.easySetopt, "curl_easy_setopt") &&
         x.find(c.easyGetinfo, "curl_easy_getinfo") && x.find(c.easyStrerror, "curl_easy_strerror") &&
         x.find(c.easyPause, "curl_easy_pause") && x.find(c.multiInit, "curl_multi_init") &&
         x.find(c.multiCleanup, "curl_multi_cleanup") && x.find(c.multiAddHandle, "curl_multi_add_handle") &&
         x.find(c.multiRemoveHandle, "curl_multi_remove_handle") && x.find(c.multiPerform, "curl_multi_perform") &&
         x.find(c.multiInfoRead, "curl_multi_info_read") && x.find(c.multiSetopt, "curl_multi_setopt");
  if (!l.ok) {
    l.error = "download library: " + x.error();
    return l;
  }
  // Once, before any other call, as libcurl asks.
  c.globalInit(CURL_GLOBAL_DEFAULT);
  return l;
}

}  // namespace

// A failed load is kept as well: later calls return null with the same text and do not try again.
// On success `error` is left as it was.
const CurlCalls* curlCalls(std::string& error) {
  // Loaded once, on the UI thread, and kept to the end.
  static const LoadedCurl* const loaded = new LoadedCurl(loadCurl());
  if (!loaded->ok) {
    error = loaded->error;
    return nullptr;
  }
  return &loaded->calls;
}

}  // namespace kestrane::platform
