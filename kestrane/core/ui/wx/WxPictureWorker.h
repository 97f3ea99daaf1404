#pragma once
// Decodes pictures through the budget of decoded pictures on a thread of its own, so that no
// decoding holds the event loop, however long it takes. A request is made on the UI thread and its
// result comes back there on a later turn of the event loop, unless the worker has gone first.
// The requests made in one turn for the same bytes that their caller shares (a dialog's controls
// showing one download at many sizes) are decoded once; the bytes wait kept in the budget's bytes,
// one copy for all. Its end drops what waits and stops the picture being decoded.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kestrane/core/ui/wx/WxPictureBudget.h"

namespace kestrane {

class WxPictureWorker {
 public:
  using Done = std::function<void(WxPictureBudget::Decoded)>;

  // On the UI thread, which the results come back to.
  explicit WxPictureWorker(std::shared_ptr<WxPictureBudget> budget);
  ~WxPictureWorker();
  WxPictureWorker(const WxPictureWorker&) = delete;
  WxPictureWorker& operator=(const WxPictureWorker&) = delete;

  // The picture of the bytes for the request, to done (a refusal too, the bytes beyond the budget's
  // among them); replaced as the budget takes it. Bytes the caller holds elsewhere wait for the end
  // of the turn, as more requests for them may come in it; others go to the thread at once.
  void decode(std::shared_ptr<const std::string> bytes, PictureRequest request, Done done,
              std::weak_ptr<const wxImage> replaced = {});

 private:
  struct Job {
    std::shared_ptr<const std::string> bytes;
    PictureRequest request;
    std::weak_ptr<const wxImage> replaced;
    Done done;
  };
  // Hands the turn's requests to the thread.
  void release();
  void work();
  void serveBatch();
  // Sends the result to the UI thread.
  void post(Done done, WxPictureBudget::Decoded decoded);

  std::shared_ptr<WxPictureBudget> budget_;
  // The UI thread's: the requests of this turn that wait for its end, and whether their release is
  // on its way.
  std::vector<Job> incoming_;
  bool releasing_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> jobs_;
  // The thread's, while it serves them; their callbacks end on the UI thread, with the worker.
  std::vector<Job> batch_;
  std::atomic<bool> stopping_ = false;
  // Expires with this object, so that results arriving later are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::thread thread_;
};

}  // namespace kestrane
