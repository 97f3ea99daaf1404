// The tip of the day in the real program: the portal's redirect page is declined as a tip
// address, and a tip page that sends its view to another host (a refresh to "localhost", which is
// not the portal's "127.0.0.1") stays where it is.
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Tips : public EndToEnd {};

TEST_F(Tips, TheRedirectPageIsDeclinedAndATipPageLeadsNowhereElse) {
  const std::string address = startPortal(folder() + "/portal");
  const std::string host = address.substr(std::string("http://").size(), address.size() - 8);
  const std::string elsewhere = "http://localhost:" + host.substr(host.find(':') + 1) + "/elsewhere.html";
  std::filesystem::create_directories(folder() + "/portal/tips");
  std::ofstream(folder() + "/portal/tips/tip1.html")
      << "<html><head><title>Tip One</title><meta http-equiv='refresh' content='0;url=" << elsewhere
      << "'></head><body>Look north.</body></html>";
  std::ofstream(folder() + "/portal/elsewhere.html") << "<html><head><title>Elsewhere</title></head></html>";
  const int port = startServer("tips.scn", {{"PORTAL", host}});
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)}, {{"KESTRANE_PORTAL_URL", address}});
  ASSERT_TRUE(x.waitForWindow("Tip Sent", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(x.waitForWindow("Tip of the Day", kPatience).has_value()) << clientErrors();

  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (portalLog().find("GET /tips/tip1.html") == std::string::npos && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(100ms);
  ASSERT_NE(portalLog().find("GET /tips/tip1.html"), std::string::npos) << portalLog() << clientErrors();
  // Time for the page's refresh to be tried.
  std::this_thread::sleep_for(3s);
  screenshot("tip-stays");
  EXPECT_EQ(portalLog().find("elsewhere.html"), std::string::npos) << portalLog();
  EXPECT_EQ(portalLog().find("bounce"), std::string::npos) << portalLog();

  // A quiet terminal: the web view that showed the tip said nothing of its graphics.
  EXPECT_EQ(clientErrors().find("WARNING"), std::string::npos) << clientErrors();
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
