// The picture worker: what is asked on the UI thread is answered there on a later turn of the event
// loop, the requests of one turn for the same bytes are decoded once, bytes beyond the budget's are
// refused, and nothing answers once the worker has gone.
#include "kestrane/core/ui/wx/WxPictureWorker.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/kestrane/core/ui/PictureBytes.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane {
namespace {

PictureRequest dialogImage(int side) {
  PictureRequest request;
  request.role = "Dialog image";
  request.shownAt = wxSize(side, side);
  request.keepsProportions = false;
  return request;
}

class WxPictureWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  }
  // Runs the event loop until done says so, or for at most 10 s.
  static bool waitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      wxTheApp->ProcessPendingEvents();
      wxMilliSleep(1);
    }
    return done();
  }

  // The answers, by request, kept apart from the test's frame: one may come after it.
  struct Answers {
    std::vector<WxPictureBudget::Decoded> got;
    int count = 0;
  };
  WxPictureWorker::Done into(const std::shared_ptr<Answers>& answers, int index) {
    return [answers, index](WxPictureBudget::Decoded decoded) {
      answers->got[index] = std::move(decoded);
      ++answers->count;
    };
  }

  std::shared_ptr<WxPictureBudget> budget = std::make_shared<WxPictureBudget>();
};

TEST_F(WxPictureWorkerTest, TheRequestsOfOneTurnForTheSameBytesAreDecodedOnceAndAnsweredLater) {
  WxPictureWorker worker(budget);
  const auto bytes = std::make_shared<const std::string>(test::progressiveJpeg(400, 300));
  // The same bytes in a download of their own.
  const auto copy = std::make_shared<const std::string>(*bytes);
  auto answers = std::make_shared<Answers>();
  answers->got.resize(21);
  for (int k = 0; k < 20; ++k) worker.decode(bytes, dialogImage(21 + k), into(answers, k));
  worker.decode(copy, dialogImage(10), into(answers, 20));
  EXPECT_EQ(answers->count, 0) << "nothing is answered within the turn";
  EXPECT_EQ(budget->bytesKept(), 2 * 222);
  ASSERT_TRUE(waitFor([&] { return answers->count == 21; }));
  for (int k = 0; k < 20; ++k) {
    ASSERT_NE(answers->got[k].image, nullptr) << answers->got[k].refusal;
    EXPECT_EQ(answers->got[k].image->GetSize(), wxSize(21 + k, 21 + k));
  }
  ASSERT_NE(answers->got[20].image, nullptr);
  EXPECT_EQ(budget->decodes(), 1);
  EXPECT_TRUE(waitFor([&] { return budget->bytesKept() == 0; })) << "the bytes go once decoded";
}

TEST_F(WxPictureWorkerTest, BytesBeyondTheBudgetsAreRefusedUntilTheOnesKeptAreDecoded) {
  budget = std::make_shared<WxPictureBudget>(WxPictureBudget::kDefaultPixels, 1000);
  WxPictureWorker worker(budget);
  const auto a = std::make_shared<const std::string>(test::bmpBytes(10, 10, 24, 0, 540));
  const auto b = std::make_shared<const std::string>(test::bmpBytes(12, 10, 24, 0, 540));
  auto answers = std::make_shared<Answers>();
  answers->got.resize(3);
  worker.decode(a, dialogImage(5), into(answers, 0));
  worker.decode(b, dialogImage(5), into(answers, 1));
  ASSERT_TRUE(waitFor([&] { return answers->count == 2; }));
  EXPECT_NE(answers->got[0].image, nullptr);
  EXPECT_EQ(answers->got[1].image, nullptr);
  EXPECT_EQ(answers->got[1].refusal,
            "Dialog image refused: its 594 bytes would take the bytes kept for pictures waiting to be decoded beyond "
            "their budget of 1000 (594 kept)");
  ASSERT_TRUE(waitFor([&] { return budget->bytesKept() == 0; }));
  worker.decode(b, dialogImage(5), into(answers, 2));
  ASSERT_TRUE(waitFor([&] { return answers->count == 3; }));
  EXPECT_NE(answers->got[2].image, nullptr) << answers->got[2].refusal;
}

// The program ends while pictures wait and one is decoded: the end waits for that one only, and
// no answer comes after it; what was decoded gives its pixels and bytes back.
TEST_F(WxPictureWorkerTest, NothingIsAnsweredOnceTheWorkerHasGone) {
  auto answers = std::make_shared<Answers>();
  answers->got.resize(10);
  {
    WxPictureWorker worker(budget);
    for (int k = 0; k < 10; ++k) {
      worker.decode(std::make_shared<const std::string>(test::progressiveJpeg(800, 600 + k)), dialogImage(30),
                    into(answers, k));
    }
    // Handed to its thread, which may be decoding them when the worker goes.
    wxTheApp->ProcessPendingEvents();
  }
  // What it sent before it went.
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(answers->count, 0);
  EXPECT_EQ(budget->pixelsHeld(), 0);
  EXPECT_EQ(budget->bytesKept(), 0);
}

}  // namespace
}  // namespace kestrane
