/*
 * Fetches web bodies into memory without blocking, one repeating timer pushing a libcurl multi
 * handle along. request() starts a transfer or queues it; each poll() wakes paused transfers, lets
 * libcurl hand bytes to receive(), gathers what finished or stalled, fills free places from the
 * queue and calls the completions last. A running transfer leaves the map, the multi handle and
 * the byte count together, in takeOut(). ready() must succeed before multi_ is used, which holds
 * for the timer too, as it starts only after a request got past ready().
 */
#include "kestrane/platform/wx/CurlDownloads.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "kestrane/platform/DebugOutput.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/wx/CurlCalls.h"

namespace kestrane::platform {

// One request and its easy handle. libcurl keeps pointers to this object and its error buffer, so
// it lives behind a unique_ptr and must not move while the handle is in use.
struct CurlDownloads::Transfer {
  Transfer(CurlDownloads& owner, const CurlCalls& calls) : owner(owner), curl(calls) {}
  CurlDownloads& owner;
  const CurlCalls& curl;
  RequestId id = 0;
  CURL* easy = nullptr;
  std::string data;
  // What the body's room counts in the budget.
  std::size_t counted = 0;
  // While paused: the room it waits for.
  std::size_t paused = 0;
  // Bytes of headers and body seen at the last tick that brought any, and when that was.
  std::size_t progress = 0;
  std::int64_t progressTick = 0;
  Completion done;
  char error[CURL_ERROR_SIZE] = {};

  // The handle must be out of the multi handle by now; one that start() could not add never was in
  // it.
  ~Transfer() {
    if (easy != nullptr) curl.easyCleanup(easy);
  }
};

namespace {

CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

CurlDownloads::CurlDownloads(TimerService& timers, const Clock& clock, std::int64_t stallMillis,
                             CurlDownloadLimits limits)
    : timers_(timers), clock_(clock), stallMillis_(stallMillis), limits_(limits) {
  // With 0 no request would ever leave the queue, and libcurl takes a total of 0 connections as no
  // limit.
  limits_.inFlight = std::max<std::size_t>(limits_.inFlight, 1);
}

// A library that cannot be loaded is remembered, so the debug line is written once; a multi handle
// that could not be made is tried again at the next request.
bool CurlDownloads::ready() {
  if (multi_ != nullptr) return true;
  if (curl_ == nullptr) {
    if (unavailable_) return false;
    std::string error;
    curl_ = curlCalls(error);
    if (curl_ == nullptr) {
      unavailable_ = true;
      Services::instance().debugOutput().write("Downloads are off: " + error + "\n");
      return false;
    }
  }
  multi_ = curl_->multiInit();
  if (multi_ == nullptr) return false;
  // Connections kept for later transfers are descriptors too.
  const long connections = static_cast<long>(limits_.inFlight);
  curl_->multiSetopt(multiOf(multi_), CURLMOPT_MAX_TOTAL_CONNECTIONS, connections);
  curl_->multiSetopt(multiOf(multi_), CURLMOPT_MAXCONNECTS, connections);
  return true;
}

// Completions of unfinished requests are not called. The order matters to libcurl: easy handles
// leave the multi handle, then are cleaned up by the clear, and the multi handle goes last.
CurlDownloads::~CurlDownloads() {
  if (timer_ != 0) timers_.stopTimer(timer_);
  waiting_.clear();
  for (auto& [id, transfer] : transfers_) curl_->multiRemoveHandle(multiOf(multi_), transfer->easy);
  transfers_.clear();
  if (multi_ != nullptr) curl_->multiCleanup(multiOf(multi_));
}

std::size_t CurlDownloads::collect(char* bytes, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  return transfer.owner.receive(transfer, bytes, size * count);
}

// Returns the length when it took the bytes. On a pause it takes none of them, and libcurl
// delivers the same bytes again after the transfer resumes.
std::size_t CurlDownloads::receive(Transfer& transfer, const char* bytes, std::size_t length) {
  std::string& data = transfer.data;
  const std::size_t needed = data.size() + length;
  if (needed > kMaxBodyBytes) return 0;  // ends the transfer
  if (needed > data.capacity()) {
    // The length the server announced is made room for at once, rather than copied on the way.
    curl_off_t announced = 0;
    curl_->easyGetinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    const std::size_t whole = announced > 0 ? static_cast<std::size_t>(announced) : 0;
    // Doubling keeps copies few when no length was announced: 20 KiB needed with a capacity of 16
    // KiB makes room for 32 KiB, while an announced 5 MiB is reserved whole. The cap never cuts
    // below needed, which was checked against it above.
    const std::size_t room = std::min(kMaxBodyBytes, std::max({needed, 2 * data.capacity(), whole}));
    if (!fits(transfer, room)) {
      transfer.paused = room;
      return CURL_WRITEFUNC_PAUSE;
    }
    data.reserve(room);
    // Swaps the transfer's old share for its new one, by the real capacity, as reserve may give
    // more than was asked.
    held_ = held_ - transfer.counted + data.capacity();
    transfer.counted = data.capacity();
    peakHeld_ = std::max(peakHeld_, held_);
  }
  data.append(bytes, length);
  return length;
}

// Moves `done` only after the last step that can fail, so the caller can still report the failure
// through it.
std::unique_ptr<CurlDownloads::Transfer> CurlDownloads::start(RequestId id, const std::string& url, Completion& done) {
  auto transfer = std::make_unique<Transfer>(*this, *curl_);
  transfer->easy = curl_->easyInit();
  if (transfer->easy == nullptr) return nullptr;
  CURL* easy = transfer->easy;
  curl_->easySetopt(easy, CURLOPT_URL, url.c_str());
  curl_->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_->easySetopt(easy, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_->easySetopt(easy, CURLOPT_USERAGENT, kUserAgent);
  // Stops a body whose announced length is over the cap; receive() keeps the cap where no length
  // is announced.
  curl_->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_->easySetopt(easy, CURLOPT_WRITEFUNCTION, &CurlDownloads::collect);
  curl_->easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_->easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  if (curl_->multiAddHandle(multiOf(multi_), easy) != CURLM_OK) return nullptr;
  transfer->id = id;
  transfer->progressTick = clock_.tickMillis();
  transfer->done = std::move(done);
  return transfer;
}

// Returns 0 for a request not taken, whose completion is then never called; real ids start at 1.
DownloadService::RequestId CurlDownloads::request(const std::string& url, Completion done) {
  if (!isWebAddress(url) || url.find('\0') != std::string::npos || !ready()) return 0;
  // A place freed by cancel() stays empty until the next tick, so the queue is checked too: a new
  // request must not overtake the waiting ones.
  if (transfers_.size() < limits_.inFlight && waiting_.empty()) {
    const RequestId id = nextId_;
    auto transfer = start(id, url, done);
    if (!transfer) return 0;
    ++nextId_;
    transfers_[id] = std::move(transfer);
    keepPolling();
    return id;
  }
  if (waiting_.size() >= limits_.waiting) {
    Services::instance().debugOutput().write("Download refused: " + std::to_string(waiting_.size()) +
                                             " wait already: " + url + "\n");
    return 0;
  }
  const RequestId id = nextId_++;
  waiting_.emplace(id, Waiting{url, std::move(done)});
  keepPolling();
  return id;
}

// The completion is dropped uncalled. An id that is neither running nor waiting changes nothing.
void CurlDownloads::cancel(RequestId id) {
  if (auto it = transfers_.find(id); it != transfers_.end()) {
    takeOut(it);
  } else {
    waiting_.erase(id);
  }
  stopWhenIdle();
}

std::unique_ptr<CurlDownloads::Transfer> CurlDownloads::takeOut(
    std::map<RequestId, std::unique_ptr<Transfer>>::iterator it) {
  std::unique_ptr<Transfer> transfer = std::move(it->second);
  transfers_.erase(it);
  curl_->multiRemoveHandle(multiOf(multi_), transfer->easy);
  // From here the body no longer counts in the budget, though its bytes live on until the
  // completion has run.
  held_ -= transfer->counted;
  transfer->counted = 0;
  return transfer;
}

void CurlDownloads::startWaiting(std::vector<Finished>& finished) {
  while (transfers_.size() < limits_.inFlight && !waiting_.empty()) {
    auto next = waiting_.begin();
    const RequestId id = next->first;
    Waiting waiting = std::move(next->second);
    waiting_.erase(next);
    if (auto transfer = start(id, waiting.url, waiting.done)) {
      transfers_[id] = std::move(transfer);
      continue;
    }
    auto failed = std::make_unique<Transfer>(*this, *curl_);
    std::snprintf(failed->error, sizeof failed->error, "could not start");
    failed->done = std::move(waiting.done);
    finished.emplace_back(std::move(failed), CURLE_FAILED_INIT);
  }
}

// The transfer's present share is taken off first, since the new room replaces it: with 60 MiB
// held, 4 of them its own, and a 64 MiB budget, room for 8 fits and room for 9 does not.
// transfers_ must not be empty.
bool CurlDownloads::fits(const Transfer& transfer, std::size_t room) const {
  // The oldest transfer always goes on, so that it ends and gives its room back.
  return transfers_.begin()->first == transfer.id || held_ - transfer.counted + room <= limits_.heldBytes;
}

void CurlDownloads::resumePaused() {
  // In age order: the older ones take the room first. Only one that has room now goes on: libcurl
  // keeps what a paused transfer receives meanwhile.
  for (auto& [id, transfer] : transfers_) {
    if (transfer->paused == 0 || !fits(*transfer, transfer->paused)) continue;
    // Cleared before the call, because libcurl may deliver the kept bytes from inside it, and
    // receive() may then pause the transfer anew.
    transfer->paused = 0;
    curl_->easyPause(transfer->easy, CURLPAUSE_CONT);
  }
}

void CurlDownloads::keepPolling() {
  if (timer_ == 0) timer_ = timers_.startTimer(kPollMillis, [this] { poll(); });
}

void CurlDownloads::stopWhenIdle() {
  if (transfers_.empty() && waiting_.empty() && timer_ != 0) {
    timers_.stopTimer(timer_);
    timer_ = 0;
  }
}

void CurlDownloads::poll() {
  resumePaused();
  int running = 0;
  curl_->multiPerform(multiOf(multi_), &running);
  // Finished transfers leave first; their callbacks may then request and cancel as they like.
  std::vector<Finished> finished;
  int queued = 0;
  while (CURLMsg* message = curl_->multiInfoRead(multiOf(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->second->easy != message->easy_handle) continue;
      // Copied before takeOut(), as the message does not outlive the handle's removal from the
      // multi handle.
      const CURLcode code = message->data.result;
      finished.emplace_back(takeOut(it), code);
      break;
    }
  }
  // The rest: a transfer that received nothing for the stall time ends here. A paused one waits
  // for the budget, not for the server.
  const std::int64_t now = clock_.tickMillis();
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& transfer = *it->second;
    long headerBytes = 0;
    curl_->easyGetinfo(transfer.easy, CURLINFO_HEADER_SIZE, &headerBytes);
    const std::size_t progress = transfer.data.size() + static_cast<std::size_t>(headerBytes);
    if (progress != transfer.progress || transfer.paused != 0) {
      transfer.progress = progress;
      transfer.progressTick = now;
    }
    // With 30000 ms and the last progress at tick 5000, the first poll at 35000 or later ends the
    // transfer.
    if (now - transfer.progressTick < stallMillis_) {
      ++it;
      continue;
    }
    std::snprintf(transfer.error, sizeof transfer.error, "no data for %lld ms",
                  static_cast<long long>(now - transfer.progressTick));
    // takeOut() erases the entry, so the next one is found first; a map's other iterators stay
    // good.
    auto next = std::next(it);
    finished.emplace_back(takeOut(it), CURLE_OPERATION_TIMEDOUT);
    it = next;
  }
  startWaiting(finished);
  // Comes before the completions: if the timer stops here, a request made by one of them starts it
  // again.
  stopWhenIdle();
  // Each body goes as soon as its caller has it.
  for (auto& [transfer, code] : finished) {
    complete(*transfer, code);
    transfer.reset();
  }
}

// Turns the outcome into the caller's result; the body is handed over only on success.
void CurlDownloads::complete(Transfer& transfer, int code) {
  DownloadResult result;
  long status = 0;
  if (transfer.easy != nullptr) {
    curl_->easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    char* type = nullptr;
    curl_->easyGetinfo(transfer.easy, CURLINFO_CONTENT_TYPE, &type);
    if (type != nullptr) result.contentType = type;
  }
  if (code != CURLE_OK) {
    // The buffer holds libcurl's own detail or the text written here for a stall or a failed
    // start; when it is empty, the code's general text serves.
    result.error = transfer.error[0] != '\0' ? transfer.error : curl_->easyStrerror(static_cast<CURLcode>(code));
  } else if (status < 200 || status > 299) {
    result.error = "HTTP status " + std::to_string(status);
  } else {
    result.ok = true;
    result.data = std::move(transfer.data);
  }
  if (transfer.done) transfer.done(result);
}

}  // namespace kestrane::platform
