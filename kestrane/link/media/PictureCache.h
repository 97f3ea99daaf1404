#pragma once
// Decoded thumbnails shared by every picture that shows the same one: an entry per thumbnail
// address with its picture and the count of pictures holding it; the entry goes with the last
// holder. Bytes are decoded once per address even while several pictures wait for them; bytes
// that are no picture leave no entry.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/link/media/PictureWindows.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class PictureCache : public Singleton<PictureCache> {
 public:
  // Told once: the picture (a reference taken for the waiter) or null when it did not decode.
  using Ready = std::function<void(std::shared_ptr<DecodedPicture>)>;

  static PictureCache& instance() { return obtain(); }

  // The decoded picture of url with a reference taken, or null when there is none yet.
  std::shared_ptr<DecodedPicture> acquire(const std::string& url);
  // Decodes bytes for url, or joins the decoding on its way, or takes the picture already there
  // (ready runs at once then). ready is skipped when waiter has expired by then.
  void acquireDecoded(const std::string& url, std::string bytes, std::weak_ptr<void> waiter, Ready ready);
  // Gives a reference back; the entry goes with the last.
  void release(const std::string& url);

  std::size_t size() const { return entries_.size(); }
  int references(const std::string& url) const;

 private:
  friend class Singleton<PictureCache>;
  PictureCache() = default;

  struct Waiter {
    std::weak_ptr<void> alive;
    Ready ready;
  };
  struct Entry {
    std::shared_ptr<DecodedPicture> picture;
    int references = 0;
    std::uint64_t serial = 0;
    std::vector<Waiter> waiting;
  };
  void decoded(const std::string& url, std::uint64_t serial, std::shared_ptr<DecodedPicture> picture);

  std::map<std::string, Entry> entries_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace kestrane
