// A web page inside a dialog: the web view shows a page from a web server on loopback; without a
// web view the page goes to the browser.
#include "kestrane/core/web/wx/BrowserControl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <chrono>
#include <string>
#include <thread>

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
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!(loaded && browser->webView()->GetCurrentTitle() == "Tip One") && std::chrono::steady_clock::now() < end) {
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(browser->webView()->GetCurrentTitle(), "Tip One");
  EXPECT_EQ(server.requestsFor("/tip1.html"), 1u);
  EXPECT_TRUE(services.webPages->opened.empty()) << "shown in place, not in the browser";
}

TEST_F(BrowserControlTest, WithoutAWebViewPagesOpenInTheBrowser) {
  auto* browser = new BrowserControl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, false);
  EXPECT_EQ(browser->webView(), nullptr);
  EXPECT_TRUE(browser->navigate("https://portal.example/tips/1"));
  EXPECT_EQ(services.webPages->opened, std::vector<std::string>{"https://portal.example/tips/1"});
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
