#include <gtest/gtest.h>

#include "kestrane/app/StartupTexts.h"

namespace kestrane {
namespace {

TEST(StartupTexts, TheConnectionAndTheIdentificationLine) {
  EXPECT_EQ(connectionSpec("127.0.0.1", "4901"), "tcp:127.0.0.1:4901");
  EXPECT_EQ(identificationLine("1.1.0.0", "UNKNOWN"), "/FE:KESTRANE /VERSION:1.1.0.0 /P:WIN_UNKNOWN /XML");
  // Without a version the line still goes, with nothing after "/VERSION:".
  EXPECT_EQ(identificationLine("", "XP"), "/FE:KESTRANE /VERSION: /P:WIN_XP /XML");
}

TEST(StartupTexts, OnlyTheTmwGameCodeHasASplashOfItsOwn) {
  EXPECT_EQ(splashFormName("TMW"), "TMWSplash");
  EXPECT_EQ(splashFormName("tmw"), "TMWSplash");
  // Mixed case and a leading blank both give the general splash, so the code is neither trimmed
  // nor folded to one case.
  for (const char* code : {"Tmw", "DR", "", " TMW"}) EXPECT_EQ(splashFormName(code), "Splash") << code;
}

TEST(StartupTexts, EveryYYYYOfTheCopyrightBecomesTheYear) {
  EXPECT_EQ(copyrightText("(c) YYYY-YYYY Kestrane", 2031), "(c) 2031-2031 Kestrane");
  EXPECT_EQ(copyrightText("no year", 2031), "no year");
  EXPECT_EQ(versionLabel("1.1.0.0"), "v1.1.0.0");
}

}  // namespace
}  // namespace kestrane
