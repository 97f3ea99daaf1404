// What the server and the portal send for media: the input is decoded as a downloaded picture,
// then read as server markup whose "resource" and "FEVersion" tags go to their handlers, and each
// "music" value is offered to the music cache as the name of a file holding the input. Nothing may
// crash or hang, a picture is either refused or of a sensible size, and no file is written
// outside the music folder.
#include <stdlib.h>
#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/servertags/ServerCommandRegistry.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/media/MusicCache.h"
#include "kestrane/link/media/wx/WxPictureWindows.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/UserFolders.h"

namespace {

class ScratchFolders : public kestrane::platform::UserFolders {
 public:
  explicit ScratchFolders(std::string folder) : folder_(std::move(folder)) {}
  std::string configFolder() const override { return folder_; }
  std::string dataFolder() const override { return folder_; }

 private:
  std::string folder_;
};

const std::string& scratch() {
  static const std::string folder = [] {
    static wxInitializer wx;
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-resource-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    kestrane::platform::Services::instance().install(
        std::shared_ptr<kestrane::platform::UserFolders>(std::make_shared<ScratchFolders>(pattern + "/")));
    return pattern + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = scratch();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The program's picture side, with its budget of decoded pixels.
  static kestrane::WxPictureWindows pictures;
  if (auto picture = pictures.decodeNow(bytes)) {
    if (picture->width() <= 0 || picture->height() <= 0 || picture->width() > kestrane::WxPictureWindows::kMaxSide ||
        picture->height() > kestrane::WxPictureWindows::kMaxSide)
      std::abort();
  }

  kestrane::MediaSwitches::instance().musicOff = false;
  auto root = kestrane::TeskDomNode::createElement("root");
  root->parse(bytes);
  for (kestrane::TeskDomNode* c = root->firstChild(); c != nullptr;) {
    kestrane::TeskDomNode* next = c->nextSibling();
    if (c->isElement()) {
      if (kestrane::ServerCommandHandler* handler = kestrane::ServerCommandRegistry::find(c->getName()))
        handler->handle(c, root.get());
      if (auto music = c->queryAttribute("music")) {
        const std::string file = kestrane::musicFile(*music);
        if (!file.empty() && file.rfind(kestrane::musicFolder(), 0) != 0) std::abort();
        std::string error;
        if (kestrane::storeMusic(*music, bytes, error)) {
          std::error_code ec;
          if (std::filesystem::weakly_canonical(file, ec).string().rfind(folder, 0) != 0) std::abort();
          std::filesystem::remove(file, ec);
        }
      }
    }
    c = next;
  }
  return 0;
}
