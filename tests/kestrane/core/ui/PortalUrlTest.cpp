// Addresses on the game's web portal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "kestrane/core/ui/PortalUrl.h"
#include "support/kestrane/core/messages/ClientTestServices.h"

namespace kestrane {
namespace {

// Sets KESTRANE_PORTAL_URL for a test and puts it back.
class PortalVariable {
 public:
  // A null value removes the variable, which differs from setting it to empty text.
  explicit PortalVariable(const char* value) {
    // Copied before the change, since setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv("KESTRANE_PORTAL_URL")) saved_ = old;
    if (value != nullptr)
      ::setenv("KESTRANE_PORTAL_URL", value, 1);
    else
      ::unsetenv("KESTRANE_PORTAL_URL");
  }
  ~PortalVariable() {
    if (saved_)
      ::setenv("KESTRANE_PORTAL_URL", saved_->c_str(), 1);
    else
      ::unsetenv("KESTRANE_PORTAL_URL");
  }

 private:
  // Empty when the variable was not set, so that the destructor removes it again.
  std::optional<std::string> saved_;
};

TEST(PortalUrl, OneByteOfAPath) {
  EXPECT_EQ(urlEncode('a'), "a");
  EXPECT_EQ(urlEncode('/'), "/");
  // A percent sign passes unchanged, so a path that is already escaped is not escaped twice.
  EXPECT_EQ(urlEncode('%'), "%");
  EXPECT_EQ(urlEncode(' '), "+");
  EXPECT_EQ(urlEncode('#'), "%23");
  EXPECT_EQ(urlEncode('\x7f'), "%7f");
  EXPECT_EQ(urlEncode('\xe9'), "") << "bytes above 0x7F are dropped";
  EXPECT_EQ(urlEncode('\n'), "") << "control bytes below 0x10 are dropped";
  EXPECT_EQ(urlEncode('\x1c'), "%1c");
}

TEST(PortalUrl, TheBaseComesFromTheEnvironmentWhenItIsAWebAddress) {
  test::ClientTestServices services;
  // Needed for the launch messages read below to be written.
  clientFlags().debugOutput = true;
  {
    PortalVariable portal("http://127.0.0.1:8080");
    // The base gains its closing slash, and the path's own leading slash is not doubled.
    EXPECT_EQ(portalBaseUrl(), "http://127.0.0.1:8080/");
    EXPECT_EQ(makePortalUrl("/play now#x"), "http://127.0.0.1:8080/play+now%23x");
    EXPECT_EQ(makePortalUrl(""), "http://127.0.0.1:8080/");
    EXPECT_NE(services.debug->text().find("No leading slash in URL: \nLaunching URL: http://127.0.0.1:8080/\n"),
              std::string::npos);
  }
  // Neither another scheme nor an empty value replaces the built-in https address.
  for (const char* ignored : {"file:///etc/passwd", "javascript:alert(1)", ""}) {
    PortalVariable portal(ignored);
    EXPECT_TRUE(portalBaseUrl().starts_with("https://")) << ignored;
  }
}

}  // namespace
}  // namespace kestrane
