#pragma once
// Test double for the download service: keeps every request; the test ends them when it likes,
// with a body or an error, as the network would.
#include <string>
#include <vector>

#include "kestrane/platform/DownloadService.h"

namespace kestrane::platform {

class ScriptedDownloads : public DownloadService {
 public:
  struct Request {
    RequestId id = 0;
    std::string url;
    Completion done;
  };

  RequestId request(const std::string& url, Completion done) override {
    if (refuse) return 0;
    pending.push_back({nextId_, url, std::move(done)});
    urls.push_back(url);
    return nextId_++;
  }
  void cancel(RequestId id) override {
    std::erase_if(pending, [id](const Request& r) { return r.id == id; });
  }

  // Ends the oldest request for url with a body of that type; false when none is pending.
  bool complete(const std::string& url, const std::string& body, const std::string& contentType) {
    DownloadResult result;
    result.ok = true;
    result.data = body;
    result.contentType = contentType;
    return finish(url, result);
  }
  bool fail(const std::string& url, const std::string& error) {
    DownloadResult result;
    result.error = error;
    return finish(url, result);
  }

  std::vector<Request> pending;
  std::vector<std::string> urls;  // every url asked for, in order
  bool refuse = false;

 private:
  bool finish(const std::string& url, const DownloadResult& result) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->url != url) continue;
      Completion done = std::move(it->done);
      pending.erase(it);
      if (done) done(result);
      return true;
    }
    return false;
  }
  RequestId nextId_ = 1;
};

}  // namespace kestrane::platform
