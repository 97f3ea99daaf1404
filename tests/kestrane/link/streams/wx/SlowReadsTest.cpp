// The pump on the toolkit's own timers and event loop while every read of the server takes longer
// than a tick (a sanitizer build on a loaded machine under a flood): the paints and the calls
// deferred to the loop still come between the reads, and the commands still go out on the ticks.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <memory>
#include <string>

#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/wx/WxTimers.h"
#include "support/kestrane/platform/FixedUserFolders.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

// Each pump of the library sleeps longer than a tick and brings a line; it ends the loop once the
// flood has lasted that many reads.
struct SlowReads {
  static constexpr int kReadMillis = ServerInterface::kPumpMillis * 3 / 2;
  static constexpr int kFloodReads = 120;
  static inline int reads = 0;
  static inline std::string sent;
  static inline wxEventLoopBase* loop = nullptr;

  static WirelaceApi api() {
    WirelaceApi a;
    a.createConnection = [](const char16_t*, const char16_t*, ConnectionEventCallback, ConnectionDataCallback) {
      return reinterpret_cast<ConnectionHandle>(&reads);
    };
    a.setConnectionWriteTimeout = [](ConnectionHandle, int32_t) { return uint32_t{WIRELACE_SUCCESS}; };
    a.writeToConnection = [](ConnectionHandle, const uint8_t* data, int32_t length) {
      sent.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
      return uint32_t{WIRELACE_SUCCESS};
    };
    a.pumpConnection = [](ConnectionHandle) {
      if (reads >= kFloodReads) {
        if (loop != nullptr) loop->Exit();
        return uint32_t{WIRELACE_SUCCESS};
      }
      ++reads;
      wxMilliSleep(kReadMillis);
      const std::string line = "flood line " + std::to_string(reads) + "\n";
      ServerInterface::instance().dataReceived(line.data(), line.size());
      return uint32_t{WIRELACE_SUCCESS};
    };
    return a;
  }
};

TEST(SlowReads, ReadsLongerThanATickLetPaintsAndDeferredCallsInAndCommandsOut) {
  if (!wxAvailable()) GTEST_SKIP() << "no display";
  platform::ServicesScope scope;
  platform::Services::instance().install(std::shared_ptr<platform::Clock>(std::make_shared<platform::SystemClock>()));
  platform::Services::instance().install(
      std::shared_ptr<platform::TimerService>(std::make_shared<platform::WxTimers>()));
  // The connection names its settings folder; nothing is written there.
  platform::Services::instance().install(
      std::shared_ptr<platform::UserFolders>(std::make_shared<platform::FixedUserFolders>(::testing::TempDir())));
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Slow reads", wxDefaultPosition, wxSize(300, 200));
  // The frame goes after the test, and may paint until then.
  auto paints = std::make_shared<int>(0);
  frame->Bind(wxEVT_PAINT, [frame, paints](wxPaintEvent&) {
    wxPaintDC dc(frame);
    ++*paints;
  });
  frame->Show();
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  SlowReads::loop = &loop;
  SlowReads::reads = 0;
  SlowReads::sent.clear();

  ServerInterface& server = ServerInterface::instance();
  server.reset();
  server.setWirelaceApi(SlowReads::api());
  server.connect("tcp:127.0.0.1:1");
  server.startPumpTimer();
  // Once the flood runs: a repaint and a deferred call, as a key typed then asks for, and two
  // commands, which go out on ticks. What the deferred call notes outlives the test: unfixed, it
  // runs in some later loop.
  struct Seen {
    int asked = -1, deferredRan = -1, paintedAt = -1, paintsBefore = 0;
  };
  auto seen = std::make_shared<Seen>();
  auto& timers = platform::Services::instance().timers();
  const auto ask = timers.startTimer(1, [&, seen] {
    if (SlowReads::reads < 5 || seen->asked >= 0) return;
    seen->asked = SlowReads::reads;
    seen->paintsBefore = *paints;
    frame->Refresh();
    wxTheApp->CallAfter([seen] {
      if (seen->deferredRan < 0) seen->deferredRan = SlowReads::reads;
    });
    server.sendCommand("look", false, true);
    server.sendCommand("again", false, true);
  });
  const auto watch = timers.startTimer(1, [&, seen] {
    if (seen->asked >= 0 && seen->paintedAt < 0 && *paints > seen->paintsBefore) seen->paintedAt = SlowReads::reads;
  });
  loop.Run();
  timers.stopTimer(ask);
  timers.stopTimer(watch);
  server.reset();
  SlowReads::loop = nullptr;
  frame->Destroy();

  ASSERT_GE(seen->asked, 0) << "the flood never let the asking timer run";
  // A read or two while the loop goes round; unfixed, the ticks ran back to back, and nothing but
  // timers and input came until the flood ended.
  EXPECT_GE(seen->deferredRan, 0) << "the deferred call waited for the whole flood";
  EXPECT_LE(seen->deferredRan - seen->asked, 4);
  EXPECT_GE(seen->paintedAt, 0) << "the paint waited for the whole flood";
  EXPECT_LE(seen->paintedAt - seen->asked, 6);
  EXPECT_EQ(SlowReads::sent.find("<c>look"), 0U) << SlowReads::sent;
  EXPECT_NE(SlowReads::sent.find("<c>again"), std::string::npos) << SlowReads::sent;
}

}  // namespace
}  // namespace kestrane::test
