#include "kestrane/core/ui/wx/WxPictureBudget.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/ui/wx/WxPictureDecoding.h"

namespace kestrane {

struct WxPictureBudget::State {
  std::mutex mutex;
  // By role, showing and digest; an entry whose picture went is swept at the next look.
  std::unordered_map<std::string, std::weak_ptr<const wxImage>> entries;
  std::int64_t held = 0;
  // Reserved for the pictures being decoded (what their headers claim) and held by sessions.
  std::int64_t decoding = 0;
  // The bytes kept for decoding, by the copy they keep.
  std::unordered_map<const std::string*, std::weak_ptr<const std::string>> kept;
  std::int64_t keptBytes = 0;
  std::int64_t decodes = 0;
};

namespace {

std::int64_t pixelsOf(const wxImage& image) { return std::int64_t{image.GetWidth()} * image.GetHeight(); }
std::int64_t pixelsOf(wxSize size) { return std::int64_t{size.x} * size.y; }

std::string keyOf(const PictureDigest& digest, const PictureRequest& request) {
  std::string key = request.role;
  key += '\n';
  key += request.kind ? std::to_string(static_cast<int>(*request.kind)) : "-";
  key += ' ' + std::to_string(request.shownAt.x) + 'x' + std::to_string(request.shownAt.y) +
         (request.keepsProportions ? "p\n" : "s\n");
  key.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  return key;
}

}  // namespace

// Gives the pixels back as the last holder lets the picture go, wherever that happens; the budget
// may be gone by then.
struct WxPictureBudget::GiveBack {
  std::weak_ptr<State> state;
  std::int64_t pixels = 0;
  void operator()(const wxImage* image) const {
    delete image;
    if (auto s = state.lock()) {
      std::lock_guard lock(s->mutex);
      s->held -= pixels;
    }
  }
};

// Gives the kept bytes back as their last holder lets them go; the bytes themselves go with it.
struct WxPictureBudget::GiveBackBytes {
  std::weak_ptr<State> state;
  std::int64_t size = 0;
  std::shared_ptr<const std::string> bytes;
  void operator()(const std::string* kept) const {
    if (auto s = state.lock()) {
      std::lock_guard lock(s->mutex);
      s->keptBytes -= size;
      // Kept again meanwhile, by a holder of its own.
      if (auto it = s->kept.find(kept); it != s->kept.end() && it->second.expired()) s->kept.erase(it);
    }
  }
};

WxPictureBudget::WxPictureBudget(std::int64_t pixels, std::int64_t bytes)
    : pixels_(pixels), bytes_(bytes), state_(std::make_shared<State>()) {}

std::int64_t WxPictureBudget::pixelsHeld() const {
  std::lock_guard lock(state_->mutex);
  return state_->held;
}

std::int64_t WxPictureBudget::bytesKept() const {
  std::lock_guard lock(state_->mutex);
  return state_->keptBytes;
}

std::int64_t WxPictureBudget::decodes() const {
  std::lock_guard lock(state_->mutex);
  return state_->decodes;
}

wxSize WxPictureBudget::keptSize(wxSize natural, const PictureRequest& request) {
  const wxSize box = request.shownAt;
  if (box.x <= 0 || box.y <= 0 || natural.x <= 0 || natural.y <= 0) return natural;
  if (!request.keepsProportions) return wxSize(std::min(natural.x, box.x), std::min(natural.y, box.y));
  const double fit = std::min({1.0, static_cast<double>(box.x) / natural.x, static_cast<double>(box.y) / natural.y});
  if (fit >= 1.0) return natural;
  return wxSize(std::clamp(static_cast<int>(std::lround(natural.x * fit)), 1, box.x),
                std::clamp(static_cast<int>(std::lround(natural.y * fit)), 1, box.y));
}

WxPictureBudget::Session::Session(WxPictureBudget& budget, std::string_view bytes, std::optional<PictureDigest> digest,
                                  const std::atomic<bool>* stop)
    : budget_(budget),
      bytes_(bytes),
      stop_(stop),
      digest_(digest ? *digest : pictureDigest(bytes)),
      header_(readPictureHeader(bytes)) {}

WxPictureBudget::Session::~Session() {
  source_ = wxImage();
  if (reserved_ == 0) return;
  std::lock_guard lock(budget_.state_->mutex);
  budget_.state_->decoding -= reserved_;
}

wxImage WxPictureBudget::Session::keptCopy(const PictureRequest& request) {
  const wxSize kept = keptSize(source_.GetSize(), request);
  const wxImageResizeQuality quality = request.keepsProportions ? wxIMAGE_QUALITY_HIGH : wxIMAGE_QUALITY_NORMAL;
  wxImage copy;
  if (once_) {
    // Nothing else is made from it: no copy of the whole.
    copy = source_;
    source_ = wxImage();
    if (kept != copy.GetSize()) copy.Rescale(kept.x, kept.y, quality);
  } else {
    // A copy of its own, never sharing the source's data: the copy goes to another thread.
    copy = kept != source_.GetSize() ? source_.Scale(kept.x, kept.y, quality) : source_.Copy();
  }
  if (request.prepare) request.prepare(copy);
  return copy;
}

WxPictureBudget::Decoded WxPictureBudget::Session::picture(const PictureRequest& request,
                                                           const std::weak_ptr<const wxImage>& replaced) {
  State& state = *budget_.state_;
  std::string key = keyOf(digest_, request);
  const std::string refused = request.role + " refused: ";
  // Before the lock: if it is the last holder, the picture gives its pixels back as it goes.
  const std::shared_ptr<const wxImage> old = replaced.lock();
  bool decodeNow = false;
  {
    std::lock_guard lock(state.mutex);
    // Only looked at here: no picture is let go while the lock is held, as that takes it again.
    std::erase_if(state.entries, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = state.entries.find(key); it != state.entries.end()) {
      if (std::shared_ptr<const wxImage> shared = it->second.lock()) return {std::move(shared), {}};
    }
    if (!failure_.empty()) return {nullptr, refused + failure_};
    if (std::string why = pictureRefusal(header_, request.limits, request.kind); !why.empty())
      return {nullptr, refused + why};
    // A picture that only its replacer holds goes as the new one comes: its pixels are free for it.
    const std::int64_t freed = old && old.use_count() == 2 ? pixelsOf(*old) : 0;
    const std::int64_t room = std::max<std::int64_t>(0, budget_.pixels_ - state.held - state.decoding + freed);
    const std::string holding = " (pictures hold " + std::to_string(state.held + state.decoding) +
                                " of their budget of " + std::to_string(budget_.pixels_) + " pixels)";
    if (!source_.IsOk()) {
      // What the decoder makes must fit, however small it is kept.
      PictureLimits limits = request.limits;
      limits.maxPixels = std::min(limits.maxPixels, room);
      if (std::string why = pictureRefusal(header_, limits, request.kind); !why.empty())
        return {nullptr, refused + why + (room < request.limits.maxPixels ? holding : std::string())};
      reserved_ = header_->pixels;
      state.decoding += reserved_;
      ++state.decodes;
      decodeNow = true;
    } else if (const wxSize kept = keptSize(source_.GetSize(), request); pixelsOf(kept) > room) {
      return {nullptr, refused + "a copy of " + std::to_string(kept.x) + " x " + std::to_string(kept.y) + " has " +
                           std::to_string(pixelsOf(kept)) + " pixels, above " + std::to_string(room) + holding};
    }
  }
  if (decodeNow) {
    std::string why;
    source_ = decodeWxPicture(bytes_, request.limits, request.kind, &why, stop_);
    if (!source_.IsOk()) failure_ = why;
  }
  wxImage copy;
  if (source_.IsOk()) copy = keptCopy(request);
  std::lock_guard lock(state.mutex);
  if (!source_.IsOk() && reserved_ != 0) {
    // Failed, or given away as the one copy: only the copy counts from now on.
    state.decoding -= reserved_;
    reserved_ = 0;
  }
  if (!copy.IsOk()) return {nullptr, refused + (failure_.empty() ? "the picture did not decode" : failure_)};
  // The same picture may have been decoded elsewhere meanwhile: one copy is kept.
  std::weak_ptr<const wxImage>& entry = state.entries[std::move(key)];
  if (std::shared_ptr<const wxImage> shared = entry.lock()) return {std::move(shared), {}};
  const std::int64_t pixels = pixelsOf(copy);
  state.held += pixels;
  std::shared_ptr<const wxImage> shared(new wxImage(std::move(copy)), GiveBack{budget_.state_, pixels});
  entry = shared;
  return {std::move(shared), {}};
}

WxPictureBudget::Decoded WxPictureBudget::decode(std::string_view bytes, const PictureRequest& request,
                                                 const std::weak_ptr<const wxImage>& replaced) {
  Session session(*this, bytes);
  session.lastRequestNext();
  return session.picture(request, replaced);
}

std::shared_ptr<const wxImage> WxPictureBudget::picture(std::string_view bytes, const PictureRequest& request,
                                                        const std::weak_ptr<const wxImage>& replaced) {
  Decoded decoded = decode(bytes, request, replaced);
  if (!decoded.refusal.empty()) debugMessage(decoded.refusal);
  return std::move(decoded.image);
}

WxPictureBudget::KeptBytes WxPictureBudget::keepBytes(std::shared_ptr<const std::string> bytes,
                                                      const std::string& role) {
  if (!bytes) return {nullptr, role + " refused: no bytes"};
  const std::string* copy = bytes.get();
  const auto size = static_cast<std::int64_t>(bytes->size());
  std::lock_guard lock(state_->mutex);
  if (auto it = state_->kept.find(copy); it != state_->kept.end()) {
    if (std::shared_ptr<const std::string> kept = it->second.lock()) return {std::move(kept), {}};
  }
  if (state_->keptBytes + size > bytes_)
    return {nullptr, role + " refused: its " + std::to_string(size) + " bytes would take the bytes kept for pictures " +
                         "waiting to be decoded beyond their budget of " + std::to_string(bytes_) + " (" +
                         std::to_string(state_->keptBytes) + " kept)"};
  state_->keptBytes += size;
  std::shared_ptr<const std::string> kept(copy, GiveBackBytes{state_, size, std::move(bytes)});
  state_->kept[copy] = kept;
  return {std::move(kept), {}};
}

}  // namespace kestrane
