#pragma once
// Downloads through libcurl's multi interface, driven from a timer of the UI thread: every
// transfer moves on a little at each tick, and a finished one completes from the tick, so that
// completions arrive on the UI thread between events. Bodies are capped; only http and https are
// fetched. Redirects are not followed and only a 2xx answer is content: anything else is an error,
// so that an error page never reaches a caller as the thing it asked for. A transfer that receives
// nothing for the stall time ends in an error. libcurl itself loads with the first request.
#include <cstddef>
#include <map>
#include <memory>

#include "kestrane/platform/Clock.h"
#include "kestrane/platform/DownloadService.h"

namespace kestrane::platform {

struct CurlCalls;

class CurlDownloads : public DownloadService {
 public:
  static constexpr std::int64_t kPollMillis = 20;
  static constexpr std::size_t kMaxBodyBytes = 32u << 20;
  static constexpr std::int64_t kStallMillis = 30000;
  // The agent every request names itself with.
  static constexpr const char* kUserAgent = "ZidivUdi";

  CurlDownloads(TimerService& timers, const Clock& clock, std::int64_t stallMillis = kStallMillis);
  ~CurlDownloads() override;
  CurlDownloads(const CurlDownloads&) = delete;
  CurlDownloads& operator=(const CurlDownloads&) = delete;

  RequestId request(const std::string& url, Completion done) override;
  void cancel(RequestId id) override;
  std::size_t pending() const { return transfers_.size(); }

 private:
  struct Transfer;
  // Loads libcurl and makes the multi handle on the first request; false when it cannot.
  bool ready();
  void poll();
  void stopWhenIdle();

  TimerService& timers_;
  const Clock& clock_;
  std::int64_t stallMillis_;
  const CurlCalls* curl_ = nullptr;
  bool unavailable_ = false;
  void* multi_ = nullptr;  // CURLM
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  RequestId nextId_ = 1;
  TimerService::TimerId timer_ = 0;
};

}  // namespace kestrane::platform
