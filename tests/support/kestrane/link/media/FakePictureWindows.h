#pragma once
// Test double for the picture windows: bytes "PICTURE <width>x<height>" decode to a picture of
// that size, anything else to nothing; decodings wait until the test finishes them, as a worker
// thread would. Thumbnails and pop-ups are fake windows with their picture and events; a pop-up
// is a window of its own, at a screen rect.
#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "kestrane/link/media/PictureWindows.h"
#include "support/kestrane/core/ui/FakeWindowPrimitives.h"

namespace kestrane::test {

class FakePicture : public DecodedPicture {
 public:
  FakePicture(int width, int height) : width_(width), height_(height) {}
  int width() const override { return width_; }
  int height() const override { return height_; }

 private:
  int width_;
  int height_;
};

struct FakePictureWindow : FakeWindow {
  std::shared_ptr<DecodedPicture> picture;
  PictureEvents* events = nullptr;
  bool popup = false;
  bool busy = false;
};

class FakePictureWindows : public PictureWindows, public FakeWindowPrimitives<FakePictureWindow> {
 public:
  FakePictureWindows() : FakeWindowPrimitives(9000) {}
  using FakeWindowPrimitives::records;

  static std::string bytesOf(int width, int height) {
    return "PICTURE " + std::to_string(width) + "x" + std::to_string(height);
  }

  void decode(std::string bytes, Decoded done) override {
    ++decodings;
    waiting_.push_back({std::move(bytes), std::move(done)});
  }
  // Finishes every decoding asked for so far; the number finished.
  int finishDecoding() {
    int finished = 0;
    while (!waiting_.empty()) {
      Job job = std::move(waiting_.front());
      waiting_.pop_front();
      int width = 0;
      int height = 0;
      std::shared_ptr<DecodedPicture> picture;
      if (std::sscanf(job.bytes.c_str(), "PICTURE %dx%d", &width, &height) == 2)
        picture = std::make_shared<FakePicture>(width, height);
      job.done(std::move(picture));
      ++finished;
    }
    return finished;
  }

  WindowId createThumbnail(WindowId parent, std::shared_ptr<DecodedPicture> picture, PictureEvents* events) override {
    const EdgeRect rect{0, 0, picture->width(), picture->height()};
    return makeWindow(parent, rect, std::move(picture), events, false);
  }
  // A window of its own, at a screen rect (its owner is not its parent).
  WindowId createPopup(WindowId /*owner*/, const EdgeRect& screenRect, std::shared_ptr<DecodedPicture> picture,
                       PictureEvents* events) override {
    return makeWindow(0, screenRect, std::move(picture), events, true);
  }
  EdgeRect workAreaAt(skin::Point /*screen*/) const override { return workArea; }
  void forgetEvents(WindowId window) override {
    if (FakePictureWindow* w = find(window)) w->events = nullptr;
  }
  void showBusyCursor(WindowId window) override {
    if (FakePictureWindow* w = find(window)) w->busy = true;
  }
  // Destroying a window tells its events, as the real one does.
  void destroyWindow(WindowId window) override {
    FakePictureWindow* w = find(window);
    PictureEvents* events = w != nullptr ? std::exchange(w->events, nullptr) : nullptr;
    const bool popup = w != nullptr && w->popup;
    FakeWindowPrimitives::destroyWindow(window);
    if (events == nullptr) return;
    if (popup) {
      events->onPopupDestroyed();
    } else {
      events->onThumbnailDestroyed();
    }
  }

  // The windows of one kind, in the order made.
  std::vector<WindowId> windowsOf(bool popup) const {
    std::vector<WindowId> out;
    for (const auto& [id, w] : records)
      if (w.popup == popup) out.push_back(id);
    return out;
  }

  int decodings = 0;
  // The monitor's work area (empty: not known).
  EdgeRect workArea;

 private:
  struct Job {
    std::string bytes;
    Decoded done;
  };
  WindowId makeWindow(WindowId parent, const EdgeRect& rect, std::shared_ptr<DecodedPicture> picture,
                      PictureEvents* events, bool popup) {
    const WindowId id = make(parent, rect);
    FakePictureWindow& w = records[id];
    w.shown = true;
    w.picture = std::move(picture);
    w.events = events;
    w.popup = popup;
    return id;
  }
  std::deque<Job> waiting_;
};

}  // namespace kestrane::test
