/*
 * Carries out two server tags: one sets the music and decides whether its picture element stays in
 * the text, the other sets the title music.
 */
#include "kestrane/link/media/ResourceHandler.h"

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/media/MusicPlayer.h"
#include "kestrane/link/media/ResourceNames.h"

namespace kestrane {
namespace {

ResourceHandler resourceHandler;
VersionHandler versionHandler;

}  // namespace

TeskDomNode* ResourceHandler::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  // Music comes before the picture checks, so a tag with both attributes still sets it when images
  // are off or the picture is refused.
  if (auto music = element->queryAttribute("music")) MusicPlayer::instance().setMusic(*music);
  const auto picture = element->queryAttribute("picture");
  if (!picture || *picture == "0" || MediaSwitches::instance().imagesOff) return nullptr;
  if (!isPlainResourceName(*picture)) {
    debugMessage("Ignoring picture [" + *picture + "]: not a plain name");
    return nullptr;
  }
  return element;
}

void ResourceHandler::settingsChanged(std::uint32_t flags) {
  // A change without the options flag leaves the media switches as they are.
  if ((flags & kSettingsOptions) != 0) readMediaOptions();
}

TeskDomNode* VersionHandler::handle(TeskDomNode* /*element*/, TeskDomNode* /*root*/) {
  MusicPlayer::instance().setMusic(MusicPlayer::kTitleMusic);
  return nullptr;
}

}  // namespace kestrane
