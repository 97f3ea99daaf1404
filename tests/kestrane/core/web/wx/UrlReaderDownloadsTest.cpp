// Readers of URLs over the real downloads (libcurl) against a web server on loopback. Time is the
// test's own: the downloads' timer ticks as the test advances it, so the stall time-out needs no
// waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/web/UrlReader.h"
#include "kestrane/platform/wx/CurlDownloads.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/LoopbackHttpServer.h"

namespace kestrane {
namespace {

using platform::LoopbackHttpServer;

// One callback as it arrived. A completion leaves error empty and a failure leaves data and
// contentType empty, so ok tells which fields count.
struct Outcome {
  bool ok = false;
  std::string data;
  std::string contentType;
  std::string error;
};

// Appends every callback instead of keeping the last one, so a check that outcomes has size 1 also
// catches a reader that is told twice.
class RecordingReader : public UrlReader {
 public:
  void onComplete(const std::string& data, const std::string& /*url*/, const std::string& contentType,
                  const std::string& /*fileName*/) override {
    outcomes.push_back({true, data, contentType, {}});
  }
  void onError(const std::string& /*url*/, const std::string& message) override {
    outcomes.push_back({false, {}, {}, message});
  }
  std::vector<Outcome> outcomes;
};

class UrlReaderDownloads : public ::testing::Test {
 protected:
  // Measured on the test clock, which moves only when settle() advances it, so the limit costs
  // little real time.
  static constexpr std::int64_t kStallMillis = 2000;

  // The initializer reads services.clock, so services must stay declared before downloads. The
  // same clock is passed for both of the first two arguments, which lets one advance() move
  // everything the downloads measure by.
  UrlReaderDownloads()
      : downloads(std::make_shared<platform::CurlDownloads>(*services.clock, *services.clock, kStallMillis)) {
    platform::Services::instance().install(std::shared_ptr<platform::DownloadService>(downloads));
  }
  // A destructor's body runs before the members are destroyed, so the client state is reset while
  // the server and the downloads still exist.
  ~UrlReaderDownloads() override { services.resetClientState(); }

  // Ticks the downloads (in steps of their poll interval, a little real time each) until nothing
  // is in flight; false when that takes too long.
  bool settle() {
    // At most 2000 steps of at least 2 ms each, so a download that never ends fails the test after
    // roughly four seconds or more instead of hanging it.
    for (int step = 0; step < 2000; ++step) {
      if (UrlReader::requestsInFlight() == 0) return true;
      services.clock->advance(platform::CurlDownloads::kPollMillis);
      // The sockets and the loopback server work in real time, which advancing the clock does not
      // give them. With a shorter sleep the stall time could run out before a healthy answer
      // arrives.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Counts a download that ended during the very last step as settled.
    return UrlReader::requestsInFlight() == 0;
  }

  test::ClientTestServices services;
  std::shared_ptr<platform::CurlDownloads> downloads;
  LoopbackHttpServer server;
};

// Both requests are made before settle() first advances the clock, so the second finds the first
// still in flight and joins it.
TEST_F(UrlReaderDownloads, TwoReadersOfOneUrlMakeOneGetAndBothComplete) {
  server.serve("/pic.png", "PICTURE", "image/png");
  RecordingReader a;
  RecordingReader b;
  a.request(server.url("/pic.png"));
  b.request(server.url("/pic.png"));
  ASSERT_TRUE(settle());
  for (const RecordingReader* reader : {&a, &b}) {
    ASSERT_EQ(reader->outcomes.size(), 1u);
    EXPECT_TRUE(reader->outcomes[0].ok);
    EXPECT_EQ(reader->outcomes[0].data, "PICTURE");
    EXPECT_EQ(reader->outcomes[0].contentType, "image/png");
  }
  const auto received = server.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "GET");
  EXPECT_EQ(received[0].userAgent, "ZidivUdi");
}

// What the web server answers, and whether the reader gets it as content.
TEST_F(UrlReaderDownloads, OnlyA2xxAnswerIsContent) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    // When false the server sends no length of its own: the body then runs to the end of the
    // connection, or the extra header line supplies the length.
    bool contentLength;
    const char* header;                  // one more header line, or none
    std::optional<std::string> content;  // none: an error
  };
  const std::vector<Case> cases = {
      {"ok", 200, "body", true, nullptr, "body"},
      {"no Content-Length", 200, "to the end", false, nullptr, "to the end"},
      {"empty body", 204, "", true, nullptr, ""},
      {"not found", 404, "<html>missing</html>", true, nullptr, std::nullopt},
      {"server error", 500, "oops", true, nullptr, std::nullopt},
      {"redirect, not followed", 302, "moved", true, "Location: /ok", std::nullopt},
      {"absurd length", 200, "short", false, "Content-Length: 99999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path is the element's index, "/0" for the first case and "/6" for the last, so no case
    // shares a URL with another. This needs c to be a reference into the vector; a copy would have
    // an unrelated address.
    const std::string path = std::string("/") + std::to_string(&c - cases.data());
    LoopbackHttpServer::Answer answer;
    answer.status = c.status;
    answer.body = c.body;
    answer.contentLength = c.contentLength;
    if (c.header != nullptr) answer.headers.push_back(c.header);
    server.serve(path, answer);
    RecordingReader reader;
    reader.request(server.url(path));
    ASSERT_TRUE(settle());
    ASSERT_EQ(reader.outcomes.size(), 1u);
    // Tests whether content is expected, not whether it is non-empty: the 204 case holds an empty
    // string and must still complete.
    if (c.content) {
      EXPECT_TRUE(reader.outcomes[0].ok) << reader.outcomes[0].error;
      EXPECT_EQ(reader.outcomes[0].data, *c.content);
    } else {
      EXPECT_FALSE(reader.outcomes[0].ok);
      EXPECT_EQ(reader.outcomes[0].error, "http request failed");
    }
  }
  // The 302 case pointed here; no request for it shows that the redirect was not followed.
  EXPECT_EQ(server.requestsFor("/ok"), 0u);
}

TEST_F(UrlReaderDownloads, AStalledDownloadEndsInAnErrorAfterTheStallTime) {
  // The reader is given only the general failure text, so the stall is told apart from other
  // failures by its line in the debug text.
  clientFlags().debugOutput = true;
  LoopbackHttpServer::Answer stalling;
  stalling.body = "0123456789";
  stalling.stall = true;
  server.serve("/stall", stalling);
  RecordingReader reader;
  reader.request(server.url("/stall"));
  ASSERT_TRUE(settle());
  ASSERT_EQ(reader.outcomes.size(), 1u);
  EXPECT_FALSE(reader.outcomes[0].ok);
  EXPECT_EQ(reader.outcomes[0].error, "http request failed");
  EXPECT_NE(services.debug->text().find("no data for"), std::string::npos) << services.debug->text();
  EXPECT_EQ(downloads->pending(), 0u);
}

TEST_F(UrlReaderDownloads, AnUnreachableServerIsAnError) {
  RecordingReader reader;
  // Nothing is expected to listen on port 1 of loopback, so the connection fails without needing
  // an outside network.
  reader.request("http://127.0.0.1:1/nothing");
  ASSERT_TRUE(settle());
  ASSERT_EQ(reader.outcomes.size(), 1u);
  EXPECT_EQ(reader.outcomes[0].error, "http request failed");
}

TEST_F(UrlReaderDownloads, AReaderDestroyedEarlyGetsNoCallAndTheOtherStillCompletes) {
  server.serve("/pic.png", "PICTURE", "image/png");
  auto early = std::make_unique<RecordingReader>();
  RecordingReader stays;
  early->request(server.url("/pic.png"));
  stays.request(server.url("/pic.png"));
  // Leaves before the first tick, while the shared download is still in flight; the remaining
  // reader must keep it alive.
  early.reset();
  ASSERT_TRUE(settle());
  ASSERT_EQ(stays.outcomes.size(), 1u);
  EXPECT_TRUE(stays.outcomes[0].ok);

  // Alone, it takes the download with it.
  auto alone = std::make_unique<RecordingReader>();
  alone->request(server.url("/pic.png"));
  alone.reset();
  // Checked without settle(): the cancellation has to take effect inside the reader's destructor,
  // not at a later tick.
  EXPECT_EQ(downloads->pending(), 0u);
  EXPECT_EQ(UrlReader::requestsInFlight(), 0u);
}

}  // namespace
}  // namespace kestrane
