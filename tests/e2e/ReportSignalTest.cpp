// The window report's signal in the real program once the web view has shown the tip of the day
// (its script engine then holds SIGUSR1 for itself): with the report off the signal does nothing,
// and with it on the report still comes, and the program's start says nothing on its error output.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"
#include "e2e/support/SignalMask.h"
#include "kestrane/app/wx/WindowReport.h"

namespace kestrane::e2e {
namespace {

class ReportSignal : public EndToEnd {
 protected:
  // The program on a server that sends a tip of the day, until the web view has shown the tip and
  // its script engine has taken SIGUSR1; false when that does not come.
  bool startWithTheTipShown(const Environment& environment) {
    const std::string address = startPortal(folder() + "/portal");
    std::filesystem::create_directories(folder() + "/portal/tips");
    std::ofstream(folder() + "/portal/tips/tip1.html")
        << "<html><head><title>Tip One</title></head><body>Look north.</body></html>";
    const std::string host = address.substr(std::string("http://").size(), address.size() - 8);
    const int port = startServer("tip.scn", {{"PORTAL", host}});
    if (port == 0) return false;
    Environment all = environment;
    all.emplace_back("KESTRANE_PORTAL_URL", address);
    startClient({switchesFor(port)}, all);
    if (!x.waitForWindow("Tip of the Day", kPatience)) return false;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!(portalLog().find("GET /tips/tip1.html") != std::string::npos &&
             inSignalMask(client->pid(), "SigCgt", SIGUSR1)) &&
           client->running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(50ms);
    return inSignalMask(client->pid(), "SigCgt", SIGUSR1);
  }

  // Sends the report signal and waits until the program has taken it; false when it stays pending.
  bool sendReportSignal() {
    const int signal = WindowReport::signal();
    ::kill(client->pid(), signal);
    const auto end = std::chrono::steady_clock::now() + kPatience;
    const auto pending = [&] {
      return inSignalMask(client->pid(), "ShdPnd", signal) || inSignalMask(client->pid(), "SigPnd", signal);
    };
    while (pending() && client->running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    return !pending();
  }
};

TEST_F(ReportSignal, WithTheReportOffTheSignalDoesNothing) {
  ASSERT_TRUE(startWithTheTipShown({{"KESTRANE_WINDOW_REPORT", ""}})) << clientErrors() << portalLog();
  ASSERT_TRUE(sendReportSignal());
  EXPECT_TRUE(client->running()) << "the report signal ended the program: "
                                 << client->waitForExit(kPatience).value_or(-1);
  EXPECT_FALSE(std::filesystem::exists(folder() + "/windows.txt"));
  expectEndedInOrder();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(ReportSignal, WithTheReportOnItComesAndTheStartSaysNothing) {
  ASSERT_TRUE(startWithTheTipShown({})) << clientErrors() << portalLog();
  const auto r = report();
  ASSERT_TRUE(r.has_value()) << clientErrors();
  EXPECT_NE(r->window("DefaultDialog", "Tip of the Day"), nullptr) << r->text();
  EXPECT_EQ(clientErrors(), "");
  expectEndedInOrder();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
