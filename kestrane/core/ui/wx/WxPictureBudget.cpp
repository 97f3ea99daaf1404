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
  struct Entry {
    std::weak_ptr<const wxImage> image;
  };
  std::mutex mutex;
  // By role, showing and bytes; an entry whose picture went is swept at the next decoding.
  std::unordered_map<std::string, Entry> entries;
  std::int64_t held = 0;
  // Reserved for the pictures being decoded: what their headers claim.
  std::int64_t decoding = 0;
};

namespace {

std::int64_t pixelsOf(const wxImage& image) { return std::int64_t{image.GetWidth()} * image.GetHeight(); }

std::string keyOf(std::string_view bytes, const PictureRequest& request) {
  std::string key = request.role;
  key += '\n';
  key += request.kind ? std::to_string(static_cast<int>(*request.kind)) : "-";
  key += ' ' + std::to_string(request.shownAt.x) + 'x' + std::to_string(request.shownAt.y) +
         (request.keepsProportions ? "p\n" : "s\n");
  key.append(bytes);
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

WxPictureBudget::WxPictureBudget(std::int64_t pixels) : pixels_(pixels), state_(std::make_shared<State>()) {}

std::int64_t WxPictureBudget::pixelsHeld() const {
  std::lock_guard lock(state_->mutex);
  return state_->held;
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

WxPictureBudget::Decoded WxPictureBudget::decode(std::string_view bytes, const PictureRequest& request,
                                                 const std::shared_ptr<const wxImage>& replaced) {
  std::string key = keyOf(bytes, request);
  const std::optional<PictureHeader> header = readPictureHeader(bytes);
  std::int64_t reserved = 0;
  {
    std::lock_guard lock(state_->mutex);
    // Only looked at here: no picture is let go while the lock is held, as that takes it again.
    std::erase_if(state_->entries, [](const auto& entry) { return entry.second.image.expired(); });
    if (auto it = state_->entries.find(key); it != state_->entries.end()) {
      if (std::shared_ptr<const wxImage> shared = it->second.image.lock()) return {std::move(shared), {}};
    }
    // A picture that only its replacer holds goes as the new one comes: its pixels are free for it.
    const std::int64_t freed = replaced && replaced.use_count() == 1 ? pixelsOf(*replaced) : 0;
    const std::int64_t room = std::max<std::int64_t>(0, pixels_ - state_->held - state_->decoding + freed);
    PictureLimits limits = request.limits;
    limits.maxPixels = std::min(limits.maxPixels, room);
    if (std::string why = pictureRefusal(header, limits, request.kind); !why.empty()) {
      if (room < request.limits.maxPixels)
        why += " (pictures hold " + std::to_string(state_->held + state_->decoding) + " of their budget of " +
               std::to_string(pixels_) + " pixels)";
      return {nullptr, request.role + " refused: " + why};
    }
    reserved = header->pixels;
    state_->decoding += reserved;
  }
  std::string why;
  wxImage image = decodeWxPicture(bytes, request.limits, request.kind, &why);
  if (image.IsOk()) {
    const wxSize kept = keptSize(image.GetSize(), request);
    if (kept != image.GetSize())
      image.Rescale(kept.x, kept.y, request.keepsProportions ? wxIMAGE_QUALITY_HIGH : wxIMAGE_QUALITY_NORMAL);
    if (request.prepare) request.prepare(image);
  }
  std::lock_guard lock(state_->mutex);
  state_->decoding -= reserved;
  if (!image.IsOk()) return {nullptr, request.role + " refused: " + why};
  // The same picture may have been decoded elsewhere meanwhile: one copy is kept.
  State::Entry& entry = state_->entries[std::move(key)];
  if (std::shared_ptr<const wxImage> shared = entry.image.lock()) return {std::move(shared), {}};
  const std::int64_t pixels = pixelsOf(image);
  state_->held += pixels;
  std::shared_ptr<const wxImage> shared(new wxImage(std::move(image)), GiveBack{state_, pixels});
  entry.image = shared;
  return {std::move(shared), {}};
}

std::shared_ptr<const wxImage> WxPictureBudget::picture(std::string_view bytes, const PictureRequest& request,
                                                        const std::shared_ptr<const wxImage>& replaced) {
  Decoded decoded = decode(bytes, request, replaced);
  if (!decoded.refusal.empty()) debugMessage(decoded.refusal);
  return std::move(decoded.image);
}

}  // namespace kestrane
