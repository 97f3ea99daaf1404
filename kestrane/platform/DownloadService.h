#pragma once
// Downloads of web content (pictures, pages of the game's portal). Requests complete later, on
// the UI thread, never inside the call that made them. Only http and https addresses are fetched.
#include <cstdint>
#include <functional>
#include <string>

namespace kestrane::platform {

struct DownloadResult {
  bool ok = false;
  std::string data;         // the body, when ok
  std::string contentType;  // the Content-Type header's value; empty when there was none
  std::string error;        // why it failed, when not ok
};

class DownloadService {
 public:
  using RequestId = std::uint64_t;
  using Completion = std::function<void(const DownloadResult&)>;

  virtual ~DownloadService() = default;
  // Starts fetching url; done runs once when it ends. 0 when the request could not start (done
  // never runs then).
  virtual RequestId request(const std::string& url, Completion done) = 0;
  // The request's done never runs.
  virtual void cancel(RequestId id) = 0;
};

// True for an address the client may fetch or open: http or https.
bool isWebAddress(const std::string& url);

// Without the network service every request is refused.
class NoDownloads : public DownloadService {
 public:
  RequestId request(const std::string&, Completion) override { return 0; }
  void cancel(RequestId) override {}
};

}  // namespace kestrane::platform
