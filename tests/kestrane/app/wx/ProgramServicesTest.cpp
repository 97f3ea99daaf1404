// The program's real services: sounds and music end with them, in the program's orderly end,
// not in a static destructor once the program has ended.
#include "kestrane/app/wx/ProgramServices.h"

#include <gtest/gtest.h>

#include "kestrane/platform/Services.h"
#include "kestrane/platform/wx/SdlSounds.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

TEST(ProgramServices, TheAudioEndsWithThem) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  const platform::ServicesScope scope;
  std::weak_ptr<platform::SoundService> sounds;
  {
    const ProgramServices services([]() -> wxWindow* { return nullptr; });
    sounds = platform::Services::instance().current().sounds;
    EXPECT_NE(dynamic_cast<platform::SdlSounds*>(sounds.lock().get()), nullptr);
  }
  EXPECT_TRUE(sounds.expired()) << "the mixer is left to close after the program's end";
  EXPECT_EQ(dynamic_cast<platform::SdlSounds*>(&platform::Services::instance().sounds()), nullptr);
}

}  // namespace
}  // namespace kestrane::test
