#include "fuzz/support/FuzzStandIns.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "kestrane/platform/Services.h"
#include "support/kestrane/platform/FakeClock.h"
#include "support/kestrane/platform/FixedUserFolders.h"
#include "support/kestrane/platform/RecordingProcessControl.h"

namespace kestrane::fuzz {
namespace {

using namespace kestrane::platform;

class SilentBoxes : public MessageBoxService {
 protected:
  BoxAnswer present(const BoxRequest&) override { return BoxAnswer::Yes; }
};

class DroppedDebugLines : public DebugOutput {
 public:
  void write(std::string_view) override {}
};

// Opens nothing and keeps nothing (a long run opens many).
class UnopenedWebPages : public WebPageService {
 public:
  bool open(const std::string&, std::function<void()>) override { return true; }
};

// The run's own folder, gone when the run ends.
class RunFolder {
 public:
  RunFolder()
      : path_((std::filesystem::temp_directory_path() / ("kestrane-fuzz-" + std::to_string(::getpid()))).string() +
              "/") {
    std::filesystem::create_directories(path_);
  }
  ~RunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

void installStandIns() {
  static RunFolder folder;
  Services::requireStandIns();
  Services& services = Services::instance();
  services.install(std::shared_ptr<MessageBoxService>(std::make_shared<SilentBoxes>()));
  services.install(std::shared_ptr<DebugOutput>(std::make_shared<DroppedDebugLines>()));
  services.installClockAndTimers(std::make_shared<FakeClock>());
  services.install(std::shared_ptr<UserFolders>(
      std::make_shared<FixedUserFolders>(folder.path() + "config/", folder.path() + "data/")));
  services.install(std::shared_ptr<ProcessControl>(std::make_shared<RecordingProcessControl>()));
  services.install(std::shared_ptr<WebPageService>(std::make_shared<UnopenedWebPages>()));
}

}  // namespace kestrane::fuzz

// libFuzzer calls this once before the first input: every target that links these stand-ins has
// them in place before anything of its own runs.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  kestrane::fuzz::installStandIns();
  return 0;
}
