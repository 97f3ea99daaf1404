#pragma once
// Downloads through libcurl's multi interface, driven from a timer of the UI thread: every
// transfer moves on a little at each tick, and a finished one completes from the tick, so that
// completions arrive on the UI thread between events. Bodies are capped; only http and https are
// fetched. Redirects are not followed and only a 2xx answer is content: anything else is an error,
// so that an error page never reaches a caller as the thing it asked for. A transfer that receives
// nothing for the stall time ends in an error. libcurl itself loads with the first request.
//
// What the downloads hold together is bounded, however many a server asks for: a few transfers run
// at once and the others wait their turn in the order they were asked for (beyond a long queue,
// requests are refused with a debug line); the bodies on their way share a budget of bytes, and a
// transfer whose body would take it past the budget pauses until older ones are done (the oldest
// never pauses, so that the budget cannot hold every transfer still); libcurl keeps no more
// connections than transfers may run.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/platform/Clock.h"
#include "kestrane/platform/DownloadService.h"

namespace kestrane::platform {

struct CurlCalls;

struct CurlDownloadLimits {
  std::size_t inFlight = 6;           // transfers at once, and connections kept
  std::size_t waiting = 1000;         // requests waiting for their turn
  std::size_t heldBytes = 64u << 20;  // what the bodies on their way take together
};

class CurlDownloads : public DownloadService {
 public:
  static constexpr std::int64_t kPollMillis = 20;
  static constexpr std::size_t kMaxBodyBytes = 32u << 20;
  static constexpr std::int64_t kStallMillis = 30000;
  // The agent every request names itself with.
  static constexpr const char* kUserAgent = "ZidivUdi";

  CurlDownloads(TimerService& timers, const Clock& clock, std::int64_t stallMillis = kStallMillis,
                CurlDownloadLimits limits = {});
  ~CurlDownloads() override;
  CurlDownloads(const CurlDownloads&) = delete;
  CurlDownloads& operator=(const CurlDownloads&) = delete;

  RequestId request(const std::string& url, Completion done) override;
  void cancel(RequestId id) override;
  // Requests not yet completed: on their way or waiting for their turn.
  std::size_t pending() const { return transfers_.size() + waiting_.size(); }
  std::size_t inFlight() const { return transfers_.size(); }
  // The bytes the bodies on their way take now, and the most they took at once.
  std::size_t heldBytes() const { return held_; }
  std::size_t peakHeldBytes() const { return peakHeld_; }

 private:
  struct Transfer;
  struct Waiting {
    std::string url;
    Completion done;
  };
  using Finished = std::pair<std::unique_ptr<Transfer>, int>;  // with its CURLcode

  // libcurl's write callback: hands the bytes to the transfer's owner.
  static std::size_t collect(char* bytes, std::size_t size, std::size_t count, void* user);
  std::size_t receive(Transfer& transfer, const char* bytes, std::size_t length);
  // Whether the transfer's body may take that much room.
  bool fits(const Transfer& transfer, std::size_t room) const;
  // Loads libcurl and makes the multi handle on the first request; false when it cannot.
  bool ready();
  // Adds a transfer of url to the multi handle; null when it cannot start (done is left as it was).
  std::unique_ptr<Transfer> start(RequestId id, const std::string& url, Completion& done);
  // Takes the transfer out of the multi handle and the budget.
  std::unique_ptr<Transfer> takeOut(std::map<RequestId, std::unique_ptr<Transfer>>::iterator it);
  // Starts waiting requests, in order, while transfers may run; one that cannot start is finished.
  void startWaiting(std::vector<Finished>& finished);
  void resumePaused();
  void poll();
  void keepPolling();
  void stopWhenIdle();
  void complete(Transfer& transfer, int code);

  TimerService& timers_;
  const Clock& clock_;
  std::int64_t stallMillis_;
  CurlDownloadLimits limits_;
  const CurlCalls* curl_ = nullptr;
  bool unavailable_ = false;
  void* multi_ = nullptr;  // CURLM
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  // In the order they were asked for (ids grow).
  std::map<RequestId, Waiting> waiting_;
  std::size_t held_ = 0;
  std::size_t peakHeld_ = 0;
  RequestId nextId_ = 1;
  TimerService::TimerId timer_ = 0;
};

}  // namespace kestrane::platform
