#include "kestrane/platform/wx/CurlDownloads.h"

#include <cstdio>
#include <vector>

#include "kestrane/platform/DebugOutput.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/wx/CurlCalls.h"

namespace kestrane::platform {

struct CurlDownloads::Transfer {
  explicit Transfer(const CurlCalls& calls) : curl(calls) {}
  const CurlCalls& curl;
  RequestId id = 0;
  CURL* easy = nullptr;
  std::string data;
  // Bytes of headers and body seen at the last tick that brought any, and when that was.
  std::size_t progress = 0;
  std::int64_t progressTick = 0;
  Completion done;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy != nullptr) curl.easyCleanup(easy);
  }
};

namespace {

std::size_t collect(char* bytes, std::size_t size, std::size_t count, void* user) {
  auto& data = *static_cast<std::string*>(user);
  const std::size_t length = size * count;
  if (data.size() + length > CurlDownloads::kMaxBodyBytes) return 0;  // ends the transfer
  data.append(bytes, length);
  return length;
}

CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

CurlDownloads::CurlDownloads(TimerService& timers, const Clock& clock, std::int64_t stallMillis)
    : timers_(timers), clock_(clock), stallMillis_(stallMillis) {}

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
  return multi_ != nullptr;
}

CurlDownloads::~CurlDownloads() {
  if (timer_ != 0) timers_.stopTimer(timer_);
  for (auto& [id, transfer] : transfers_) curl_->multiRemoveHandle(multiOf(multi_), transfer->easy);
  transfers_.clear();
  if (multi_ != nullptr) curl_->multiCleanup(multiOf(multi_));
}

DownloadService::RequestId CurlDownloads::request(const std::string& url, Completion done) {
  if (!isWebAddress(url) || url.find('\0') != std::string::npos || !ready()) return 0;
  auto transfer = std::make_unique<Transfer>(*curl_);
  transfer->easy = curl_->easyInit();
  if (transfer->easy == nullptr) return 0;
  CURL* easy = transfer->easy;
  curl_->easySetopt(easy, CURLOPT_URL, url.c_str());
  curl_->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_->easySetopt(easy, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_->easySetopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_->easySetopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_->easySetopt(easy, CURLOPT_WRITEDATA, &transfer->data);
  curl_->easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  if (curl_->multiAddHandle(multiOf(multi_), easy) != CURLM_OK) return 0;
  const RequestId id = nextId_++;
  transfer->id = id;
  transfer->progressTick = clock_.tickMillis();
  transfer->done = std::move(done);
  transfers_[id] = std::move(transfer);
  if (timer_ == 0) timer_ = timers_.startTimer(kPollMillis, [this] { poll(); });
  return id;
}

void CurlDownloads::cancel(RequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  curl_->multiRemoveHandle(multiOf(multi_), it->second->easy);
  transfers_.erase(it);
  stopWhenIdle();
}

void CurlDownloads::stopWhenIdle() {
  if (transfers_.empty() && timer_ != 0) {
    timers_.stopTimer(timer_);
    timer_ = 0;
  }
}

void CurlDownloads::poll() {
  int running = 0;
  curl_->multiPerform(multiOf(multi_), &running);
  // Finished transfers leave first; their callbacks may then request and cancel as they like.
  std::vector<std::pair<std::unique_ptr<Transfer>, CURLcode>> finished;
  int queued = 0;
  while (CURLMsg* message = curl_->multiInfoRead(multiOf(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->second->easy != message->easy_handle) continue;
      const CURLcode code = message->data.result;
      curl_->multiRemoveHandle(multiOf(multi_), it->second->easy);
      finished.emplace_back(std::move(it->second), code);
      transfers_.erase(it);
      break;
    }
  }
  // The rest: a transfer that received nothing for the stall time ends here.
  const std::int64_t now = clock_.tickMillis();
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& transfer = *it->second;
    long headerBytes = 0;
    curl_->easyGetinfo(transfer.easy, CURLINFO_HEADER_SIZE, &headerBytes);
    const std::size_t progress = transfer.data.size() + static_cast<std::size_t>(headerBytes);
    if (progress != transfer.progress) {
      transfer.progress = progress;
      transfer.progressTick = now;
    }
    if (now - transfer.progressTick < stallMillis_) {
      ++it;
      continue;
    }
    std::snprintf(transfer.error, sizeof transfer.error, "no data for %lld ms",
                  static_cast<long long>(now - transfer.progressTick));
    curl_->multiRemoveHandle(multiOf(multi_), transfer.easy);
    finished.emplace_back(std::move(it->second), CURLE_OPERATION_TIMEDOUT);
    it = transfers_.erase(it);
  }
  stopWhenIdle();
  for (auto& [transfer, code] : finished) {
    DownloadResult result;
    long status = 0;
    curl_->easyGetinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    char* type = nullptr;
    curl_->easyGetinfo(transfer->easy, CURLINFO_CONTENT_TYPE, &type);
    if (type != nullptr) result.contentType = type;
    if (code != CURLE_OK) {
      result.error = transfer->error[0] != '\0' ? transfer->error : curl_->easyStrerror(code);
    } else if (status < 200 || status > 299) {
      result.error = "HTTP status " + std::to_string(status);
    } else {
      result.ok = true;
      result.data = std::move(transfer->data);
    }
    if (transfer->done) transfer->done(result);
  }
}

}  // namespace kestrane::platform
