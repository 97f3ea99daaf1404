/*
 * Shares one decoded picture per address and counts its holders. An entry without a picture is
 * still being decoded and collects waiters; decoded then hands them all the result, and from then
 * on acquire and acquireDecoded answer from the entry. Each reference taken has to be given back
 * through release.
 */
#include "kestrane/link/media/PictureCache.h"

#include "kestrane/core/messages/DebugLog.h"

namespace kestrane {

std::shared_ptr<DecodedPicture> PictureCache::acquire(const std::string& url) {
  auto it = entries_.find(url);
  if (it == entries_.end() || !it->second.picture) return nullptr;
  ++it->second.references;
  return it->second.picture;
}

void PictureCache::acquireDecoded(const std::string& url, std::string bytes, std::weak_ptr<void> waiter, Ready ready) {
  auto [it, made] = entries_.try_emplace(url);
  Entry& entry = it->second;
  if (entry.picture) {
    ++entry.references;
    ready(entry.picture);
    return;
  }
  entry.waiting.push_back({std::move(waiter), std::move(ready)});
  // Only the call that made the entry starts decoding; later ones have just joined its waiters,
  // and their bytes are not used.
  if (!made) return;
  entry.serial = nextSerial_++;
  pictureWindows().decode(std::move(bytes), [url, serial = entry.serial](std::shared_ptr<DecodedPicture> picture) {
    // The result may arrive after the cache is gone, so it is looked up without creating a new
    // one.
    if (PictureCache* cache = PictureCache::existing()) cache->decoded(url, serial, std::move(picture));
  });
}

void PictureCache::decoded(const std::string& url, std::uint64_t serial, std::shared_ptr<DecodedPicture> picture) {
  auto it = entries_.find(url);
  if (it == entries_.end() || it->second.serial != serial) return;
  if (picture && (picture->width() <= 0 || picture->height() <= 0)) picture.reset();
  // Moved out first: the entry may be erased below, and the callbacks may themselves change the
  // cache.
  std::vector<Waiter> waiting = std::move(it->second.waiting);
  std::vector<bool> counted(waiting.size(), false);
  if (!picture) {
    debugMessage(url + " is no picture");
    entries_.erase(it);
  } else {
    it->second.picture = picture;
    // All live waiters are counted before any is told. With two waiting the count is 2, so if the
    // first releases at once, the entry still stands for the second.
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      counted[i] = !waiting[i].alive.expired();
      if (counted[i]) ++it->second.references;
    }
    if (it->second.references == 0) entries_.erase(it);
  }
  // Each is told with its reference already taken; one that a waiter before it ended gives its
  // reference back.
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    if (!waiting[i].alive.expired()) {
      waiting[i].ready(picture);
    } else if (counted[i]) {
      // This waiter was alive when counted but went during an earlier callback. It never received
      // the picture, so it could not release the reference itself.
      release(url);
    }
  }
}

void PictureCache::release(const std::string& url) {
  auto it = entries_.find(url);
  if (it == entries_.end() || it->second.references <= 0) return;
  if (--it->second.references == 0 && it->second.waiting.empty()) entries_.erase(it);
}

int PictureCache::references(const std::string& url) const {
  auto it = entries_.find(url);
  return it == entries_.end() ? 0 : it->second.references;
}

}  // namespace kestrane
