// Readers of URLs: one download per URL, every waiting reader told once, readers that leave
// never called.
#include "kestrane/core/web/UrlReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/ScriptedDownloads.h"

namespace kestrane {
namespace {

// Writes down what it was told, and runs an action when told.
class LoggingReader : public UrlReader {
 public:
  LoggingReader(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void onComplete(const std::string& data, const std::string& url, const std::string& contentType,
                  const std::string& fileName) override {
    log_.push_back(name_ + " complete " + url + " [" + data + "] " + contentType + " file=" + fileName);
    if (then) then();
  }
  void onError(const std::string& url, const std::string& message) override {
    log_.push_back(name_ + " error " + url + " " + message);
    if (then) then();
  }
  std::function<void()> then;
  using UrlReader::sharedBody;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class UrlReaderTest : public ::testing::Test {
 protected:
  UrlReaderTest() : downloads(std::make_shared<platform::ScriptedDownloads>()) {
    platform::Services::instance().install(std::shared_ptr<platform::DownloadService>(downloads));
  }
  std::unique_ptr<LoggingReader> reader(const std::string& name) { return std::make_unique<LoggingReader>(log, name); }

  test::ClientTestServices services;
  std::shared_ptr<platform::ScriptedDownloads> downloads;
  std::vector<std::string> log;
  const std::string url = "http://example.test/a.png";
};

TEST_F(UrlReaderTest, ReadersOfOneUrlShareOneDownloadAndAreToldInTurn) {
  auto a = reader("a");
  auto b = reader("b");
  a->request(url);
  b->request(url);
  a->request(url);  // asking again while it is on its way changes nothing
  EXPECT_EQ(downloads->urls.size(), 1u);
  EXPECT_TRUE(log.empty()) << "nothing arrives inside request()";
  ASSERT_TRUE(downloads->complete(url, "PNG", "image/png"));
  EXPECT_EQ(log, (std::vector<std::string>{"a complete " + url + " [PNG] image/png file=",
                                           "b complete " + url + " [PNG] image/png file="}));
  EXPECT_FALSE(a->pending());
  EXPECT_EQ(UrlReader::requestsInFlight(), 0u);
}

// Readers that keep the body past their call (twenty image controls of one picture) take one
// copy between them; none is handed out after the call.
TEST_F(UrlReaderTest, ReadersThatKeepTheBodyShareOneCopyOfIt) {
  auto a = reader("a");
  auto b = reader("b");
  auto c = reader("c");
  std::shared_ptr<const std::string> keptByA;
  std::shared_ptr<const std::string> keptByC;
  a->then = [&] { keptByA = LoggingReader::sharedBody(); };
  c->then = [&] { keptByC = LoggingReader::sharedBody(); };
  for (auto* r : {a.get(), b.get(), c.get()}) r->request(url);
  ASSERT_TRUE(downloads->complete(url, "PNG", "image/png"));
  ASSERT_NE(keptByA, nullptr);
  EXPECT_EQ(*keptByA, "PNG");
  EXPECT_EQ(keptByA, keptByC);
  EXPECT_EQ(LoggingReader::sharedBody(), nullptr);
  // The next download's body is a copy of its own.
  a->request(url);
  ASSERT_TRUE(downloads->complete(url, "GIF", "image/gif"));
  ASSERT_NE(keptByA, keptByC);
  EXPECT_EQ(*keptByA, "GIF");
  EXPECT_EQ(*keptByC, "PNG");
}

TEST_F(UrlReaderTest, AFailureReachesEveryWaitingReaderAsAFailedRequest) {
  clientFlags().debugOutput = true;
  auto a = reader("a");
  auto b = reader("b");
  a->request(url);
  b->request(url);
  ASSERT_TRUE(downloads->fail(url, "HTTP status 404"));
  EXPECT_EQ(log, (std::vector<std::string>{"a error " + url + " http request failed",
                                           "b error " + url + " http request failed"}));
  EXPECT_NE(services.debug->text().find("HTTP status 404"), std::string::npos) << "the detail is in the debug line";
}

TEST_F(UrlReaderTest, ARequestThatCannotStartFailsAtOnce) {
  downloads->refuse = true;
  auto a = reader("a");
  a->request("file:///etc/passwd");
  EXPECT_EQ(log, std::vector<std::string>{"a error file:///etc/passwd http request failed"});
  EXPECT_FALSE(a->pending());
  EXPECT_EQ(UrlReader::requestsInFlight(), 0u);
}

TEST_F(UrlReaderTest, AReaderThatLeftIsNeverCalled) {
  auto a = reader("a");
  auto b = reader("b");
  a->request(url);
  b->request(url);
  a.reset();
  ASSERT_TRUE(downloads->complete(url, "x", "text/plain"));
  EXPECT_EQ(log, std::vector<std::string>{"b complete " + url + " [x] text/plain file="});
}

TEST_F(UrlReaderTest, TheLastReaderLeavingStopsTheDownloadAndTheNextReaderStartsAfresh) {
  auto a = reader("a");
  a->request(url);
  a->cancelRequest();
  EXPECT_TRUE(downloads->pending.empty()) << "the download was cancelled";
  EXPECT_EQ(UrlReader::requestsInFlight(), 0u) << "and its record removed";
  auto b = reader("b");
  b->request(url);
  EXPECT_EQ(downloads->urls.size(), 2u) << "a new download, not a join of the dead one";
  ASSERT_TRUE(downloads->complete(url, "x", "text/plain"));
  EXPECT_EQ(log, std::vector<std::string>{"b complete " + url + " [x] text/plain file="});
}

TEST_F(UrlReaderTest, AskingForAnotherUrlLeavesTheFirst) {
  auto a = reader("a");
  a->request(url);
  a->request("http://example.test/b.png");
  EXPECT_EQ(downloads->pending.size(), 1u);
  EXPECT_EQ(downloads->pending.front().url, "http://example.test/b.png");
}

// What a reader may do from inside its call, and what the other readers then see.
TEST_F(UrlReaderTest, ReadersMayDestroyOthersOrThemselvesOrAskAgainWhileBeingTold) {
  auto a = reader("a");
  auto b = reader("b");
  auto c = reader("c");
  a->then = [&] { b.reset(); };  // the next one in line goes away
  bool askedAgain = false;
  c->then = [&] {
    if (askedAgain) return;
    askedAgain = true;
    c->request(url);  // a new download of the same URL, not the finished one
  };
  a->request(url);
  b->request(url);
  c->request(url);
  ASSERT_TRUE(downloads->complete(url, "1", "t"));
  EXPECT_EQ(log,
            (std::vector<std::string>{"a complete " + url + " [1] t file=", "c complete " + url + " [1] t file="}));
  EXPECT_TRUE(c->pending());
  ASSERT_EQ(downloads->pending.size(), 1u);
  c->then = [&] { c.reset(); };
  ASSERT_TRUE(downloads->complete(url, "2", "t"));
  EXPECT_EQ(log.back(), "c complete " + url + " [2] t file=");
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(UrlReader::requestsInFlight(), 0u);
}

// Services promise to end a download later; one that ends it inside request() still tells the
// reader once and leaves nothing behind.
TEST_F(UrlReaderTest, AServiceThatEndsTheDownloadAtOnceLeavesNothingBehind) {
  class AtOnce : public platform::DownloadService {
   public:
    RequestId request(const std::string& /*url*/, Completion done) override {
      platform::DownloadResult result;
      result.ok = true;
      result.data = "now";
      done(result);
      return 7;
    }
    void cancel(RequestId /*id*/) override {}
  };
  platform::Services::instance().install(std::shared_ptr<platform::DownloadService>(std::make_shared<AtOnce>()));
  auto a = reader("a");
  a->request(url);
  EXPECT_EQ(log, std::vector<std::string>{"a complete " + url + " [now]  file="});
  EXPECT_FALSE(a->pending());
  EXPECT_EQ(UrlReader::requestsInFlight(), 0u);
}

TEST_F(UrlReaderTest, ReadersOutliveTheRegistryTornDownUnderThem) {
  auto a = reader("a");
  a->request(url);
  services.resetClientState();
  EXPECT_FALSE(a->pending());
  EXPECT_TRUE(downloads->pending.empty());
  a.reset();  // no touch of the torn-down registry
}

}  // namespace
}  // namespace kestrane
