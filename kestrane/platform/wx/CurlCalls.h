#pragma once
// libcurl's functions, from its library opened on the first download: a session may download
// nothing, and libcurl with what it needs (TLS, its resolvers) would otherwise load at every start.
#include <curl/curl.h>

#include <string>

namespace kestrane::platform {

struct CurlCalls {
  decltype(&curl_global_init) globalInit;
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_getinfo) easyGetinfo;
  decltype(&curl_easy_strerror) easyStrerror;
  decltype(&curl_easy_pause) easyPause;
  decltype(&curl_multi_init) multiInit;
  decltype(&curl_multi_cleanup) multiCleanup;
  decltype(&curl_multi_add_handle) multiAddHandle;
  decltype(&curl_multi_remove_handle) multiRemoveHandle;
  decltype(&curl_multi_perform) multiPerform;
  decltype(&curl_multi_info_read) multiInfoRead;
  decltype(&curl_multi_setopt) multiSetopt;
};

// libcurl's functions, loaded (and the library set up) on the first call; null when it cannot be
// loaded or lacks one of them, and `error` then says why.
const CurlCalls* curlCalls(std::string& error);

}  // namespace kestrane::platform
