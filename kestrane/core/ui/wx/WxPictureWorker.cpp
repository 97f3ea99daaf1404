/*
 * Takes picture decoding off the UI thread and brings each result back through the event loop. A
 * request's bytes are first counted in the budget; its job then enters jobs_ at once, or waits in
 * incoming_ for a queued release. The thread swaps jobs_ into batch_ and serves it in groups of
 * equal bytes, with one budget session for each group. Only jobs_ needs the mutex between the
 * threads: incoming_ and releasing_ stay on the UI thread, and the atomic stopping_ is also read
 * without it.
 */
#include "kestrane/core/ui/wx/WxPictureWorker.h"

#include <wx/app.h>

#include <exception>
#include <unordered_map>
#include <utility>

#include "kestrane/core/ui/wx/WxPictureDecoding.h"

namespace kestrane {

WxPictureWorker::WxPictureWorker(std::shared_ptr<WxPictureBudget> budget) : budget_(std::move(budget)) {
  // The handlers are set up here, on the UI thread, before the thread reads with them.
  prepareWxPictureDecoding();
  thread_ = std::thread([this] { work(); });
}

WxPictureWorker::~WxPictureWorker() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, or the thread could test its condition, miss the change and then sleep
    // through the notification, and the join would never return.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void WxPictureWorker::decode(std::shared_ptr<const std::string> bytes, PictureRequest request, Done done,
                             std::weak_ptr<const wxImage> replaced) {
  // Bytes that somebody else holds too may be asked for again in this turn (a dialog's controls
  // waiting for one download): they wait for its end, to be decoded once for all of them.
  const bool mayComeAgain = bytes.use_count() > 1;
  // Comes after the count above: the pointer returned has a use count of its own, which says
  // nothing of the caller's holders.
  WxPictureBudget::KeptBytes kept = budget_->keepBytes(std::move(bytes), request.role);
  if (!kept.bytes) {
    post(std::move(done), {nullptr, std::move(kept.refusal)});
    return;
  }
  Job job{std::move(kept.bytes), std::move(request), std::move(replaced), std::move(done)};
  wxAppConsole* app = wxAppConsole::GetInstance();
  if (!mayComeAgain || app == nullptr) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return;
  }
  incoming_.push_back(std::move(job));
  // A release already queued takes this job too: three waiting requests make one CallAfter.
  if (releasing_) return;
  releasing_ = true;
  std::weak_ptr<int> alive = alive_;
  app->CallAfter([this, alive] {
    if (!alive.expired()) release();
  });
}

void WxPictureWorker::release() {
  releasing_ = false;
  {
    std::lock_guard lock(mutex_);
    for (Job& job : incoming_) jobs_.push_back(std::move(job));
  }
  incoming_.clear();
  wake_.notify_one();
}

void WxPictureWorker::work() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      // batch_ is empty here, so the swap empties jobs_, and decoding runs without the lock.
      batch_.swap(jobs_);
    }
    serveBatch();
    // Leaves before the clear, so that callbacks not yet posted are destroyed with the worker and
    // not on this thread.
    if (stopping_) return;
    batch_.clear();
  }
}

void WxPictureWorker::serveBatch() {
  std::vector<bool> served(batch_.size(), false);
  // Bytes of the same length in other copies are compared by their digests, each taken once.
  std::unordered_map<const std::string*, PictureDigest> digests;
  const auto digestOf = [&digests](const std::string& bytes) -> const PictureDigest& {
    auto [it, added] = digests.try_emplace(&bytes);
    if (added) it->second = pictureDigest(bytes);
    return it->second;
  };
  for (std::size_t first = 0; first < batch_.size(); ++first) {
    if (served[first]) continue;
    // Keeps the bytes alive for the session, which only views them, while each job lets go of its
    // own.
    const std::shared_ptr<const std::string> bytes = batch_[first].bytes;
    std::vector<std::size_t> group;
    for (std::size_t i = first; i < batch_.size(); ++i) {
      const std::shared_ptr<const std::string>& other = batch_[i].bytes;
      if (!served[i] && (other == bytes || (other->size() == bytes->size() && digestOf(*other) == digestOf(*bytes))))
        group.push_back(i);
    }
    WxPictureBudget::Session session(*budget_, *bytes, digestOf(*bytes), &stopping_);
    for (const std::size_t i : group) {
      if (stopping_) return;
      Job& job = batch_[i];
      served[i] = true;
      if (i == group.back()) session.lastRequestNext();
      WxPictureBudget::Decoded decoded;
      // An exception leaving the thread's function would end the program; here it refuses one job.
      try {
        decoded = session.picture(job.request, job.replaced);
      } catch (const std::exception& e) {
        decoded = {nullptr, job.request.role + " refused: " + e.what()};
      }
      job.bytes.reset();
      post(std::move(job.done), std::move(decoded));
    }
  }
}

void WxPictureWorker::post(Done done, WxPictureBudget::Decoded decoded) {
  wxAppConsole* app = wxAppConsole::GetInstance();
  if (app == nullptr) return;
  std::weak_ptr<int> alive = alive_;
  app->CallAfter([alive, done = std::move(done), decoded = std::move(decoded)]() mutable {
    if (!alive.expired() && done) done(std::move(decoded));
  });
}

}  // namespace kestrane
