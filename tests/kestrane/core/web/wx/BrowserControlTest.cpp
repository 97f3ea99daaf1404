// A web page inside a dialog: the web view shows a page from a web server on loopback; without a
// web view the page goes to the browser.
#include "kestrane/core/web/wx/BrowserControl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <chrono>
#include <string>
#include <thread>

#include "kestrane/core/messages/ClientFlags.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/LoopbackHttpServer.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane {
namespace {

class BrowserControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::wxAvailable()) GTEST_SKIP() << "no display";
    frame = new wxFrame(nullptr, wxID_ANY, "browser", wxDefaultPosition, wxSize(500, 400));
  }
  void TearDown() override {
    if (frame != nullptr) frame->Destroy();
    wxYield();
  }
  // Runs the toolkit's loop until done() or half a minute has passed.
  template <typename Done>
  static void waitFor(const Done& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end) {
      wxYield();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  test::ClientTestServices services;
  platform::LoopbackHttpServer server;
  wxFrame* frame = nullptr;
};

TEST_F(BrowserControlTest, TheWebViewShowsAPageFromTheWeb) {
  if (!BrowserControl::webViewAvailable()) GTEST_SKIP() << "no web view on this system";
  server.serve("/tip1.html", "<html><head><title>Tip One</title></head><body>Look north.</body></html>", "text/html");
  auto* browser = new BrowserControl(frame, wxID_ANY);
  ASSERT_NE(browser->webView(), nullptr);
  frame->Show();
  bool loaded = false;
  browser->webView()->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent&) { loaded = true; });
  ASSERT_TRUE(browser->navigate(server.url("/tip1.html")));
  waitFor([&] { return loaded && browser->webView()->GetCurrentTitle() == "Tip One"; });
  EXPECT_EQ(browser->webView()->GetCurrentTitle(), "Tip One");
  EXPECT_EQ(server.requestsFor("/tip1.html"), 1u);
  EXPECT_TRUE(services.webPages->opened.empty()) << "shown in place, not in the browser";
}

// A page the filter allows may not take the view elsewhere: its redirect to another host is
// vetoed before the request, while the allowed page shows.
TEST_F(BrowserControlTest, TheFilterVetoesEveryNavigationItRefuses) {
  if (!BrowserControl::webViewAvailable()) GTEST_SKIP() << "no web view on this system";
  clientFlags().debugOutput = true;
  // The same loopback server under another host name: "localhost" is not "127.0.0.1".
  const std::string elsewhere = "http://localhost:" + std::to_string(server.port()) + "/elsewhere.html";
  server.serve("/tip.html",
               "<html><head><title>Tip</title><meta http-equiv='refresh' content='0;url=" + elsewhere +
                   "'></head><body>Look north.</body></html>",
               "text/html");
  server.serve("/elsewhere.html", "<html><head><title>Elsewhere</title></head></html>", "text/html");
  platform::LoopbackHttpServer::Answer redirect;
  redirect.status = 302;
  redirect.headers = {"Location: " + elsewhere};
  server.serve("/bounce.html", redirect);
  auto* browser = new BrowserControl(frame, wxID_ANY);
  ASSERT_NE(browser->webView(), nullptr);
  browser->setNavigationFilter(
      [](const std::string& url) { return url == "about:blank" || url.rfind("http://127.0.0.1:", 0) == 0; });
  frame->Show();
  // Each refusal writes a line: the page's refresh is refused once it has shown, the redirect
  // when it comes. The test waits for those lines, not for a time.
  const std::string refusal = "refused to go to page: " + elsewhere;
  const auto refusals = [&] {
    std::size_t count = 0;
    for (auto at = services.debug->text().find(refusal); at != std::string::npos;
         at = services.debug->text().find(refusal, at + 1))
      ++count;
    return count;
  };
  ASSERT_TRUE(browser->navigate(server.url("/tip.html")));
  waitFor([&] { return browser->webView()->GetCurrentTitle() == "Tip" && refusals() >= 1; });
  EXPECT_EQ(browser->webView()->GetCurrentTitle(), "Tip");
  EXPECT_EQ(refusals(), 1u) << "the page's refresh was not refused\n" << services.debug->text();
  ASSERT_TRUE(browser->navigate(server.url("/bounce.html")));
  waitFor([&] { return refusals() >= 2; });
  EXPECT_EQ(refusals(), 2u) << "the redirect was not refused\n" << services.debug->text();
  EXPECT_EQ(server.requestsFor("/elsewhere.html"), 0u);
  // Asked for directly, it is refused as well.
  EXPECT_FALSE(browser->navigate(elsewhere));
}

TEST_F(BrowserControlTest, WithoutAWebViewPagesOpenInTheBrowser) {
  auto* browser = new BrowserControl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, false);
  EXPECT_EQ(browser->webView(), nullptr);
  EXPECT_TRUE(browser->navigate("https://portal.example/tips/1"));
  EXPECT_EQ(services.webPages->opened, std::vector<std::string>{"https://portal.example/tips/1"});
  // What the filter refuses goes to no browser either.
  browser->setNavigationFilter([](const std::string& url) { return url.find("/tips/") != std::string::npos; });
  EXPECT_FALSE(browser->navigate("https://portal.example/bounce/redirect.asp"));
  EXPECT_EQ(services.webPages->opened.size(), 1u);
}

TEST_F(BrowserControlTest, OnlyWebAddressesAreShown) {
  for (bool useWebView : {true, false}) {
    auto* browser = new BrowserControl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, useWebView);
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", ""})
      EXPECT_FALSE(browser->navigate(url)) << url;
    EXPECT_TRUE(browser->currentUrl().empty());
  }
  EXPECT_TRUE(services.webPages->opened.empty());
}

}  // namespace
}  // namespace kestrane
