/*
 * Keeps the switches in memory and the "options" entries in step. readMediaOptions copies the
 * entries into the switches; the toggles work the other way, announcing the change, setting the
 * flag, ending any sound concerned and storing the entry. The entries say whether something is on
 * while the flags say whether it is off, so each crossing inverts: toggleSound(true) stores "0",
 * which reads back as soundsOff = true.
 */
#include "kestrane/link/media/MediaSwitches.h"

#include <memory>

#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/media/MusicPlayer.h"
#include "kestrane/link/server/ClientNotice.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

const TeskDomNode* option(const char* id) {
  return Settings::exists() ? Settings::instance()->findEntry("options", id) : nullptr;
}

// Stores the switch in "options"; a missing entry is made within a recorded change of the whole
// section, so that it reaches the server's copy as an edited one does.
void storeOption(const char* id, bool off) {
  if (!Settings::exists()) return;
  Settings& settings = *Settings::instance();
  const char* checked = off ? "0" : "1";
  if (TeskDomNode* entry = settings.findEntry("options", id)) {
    // Opened before the attribute is written, so that the write falls within the change's scope.
    SettingsChange change(entry);
    entry->setAttribute("checked", checked);
    return;
  }
  TeskDomNode* section = settings.findSection("options");
  if (section == nullptr) return;
  SettingsChange change(section);
  auto entry = TeskDomNode::createElement("o");
  entry->setAttribute("id", id);
  entry->setAttribute("checked", checked);
  settings.addToSection("options", std::move(entry));
}

void say(bool& flag, bool off, const char* what) {
  if (flag == off) return;
  showClientNotice(std::string(what) + (off ? " off." : " on."));
  flag = off;
}

}  // namespace

void readMediaOptions() {
  MediaSwitches& switches = MediaSwitches::instance();
  // A missing entry leaves the switch as it was, and a value other than "0" means on. localEcho is
  // stricter: it needs exactly "1".
  if (const TeskDomNode* o = option("music")) switches.musicOff = o->getAttribute("checked") == "0";
  if (const TeskDomNode* o = option("sound")) switches.soundsOff = o->getAttribute("checked") == "0";
  if (const TeskDomNode* o = option("images")) switches.imagesOff = o->getAttribute("checked") == "0";
  if (const TeskDomNode* o = option("localEcho")) setGlobalOptionFlag(o->getAttribute("checked") == "1");
}

void toggleMusic(bool off) {
  bool& flag = MediaSwitches::instance().musicOff;
  if (flag == off) return;
  // say also sets the flag, through the reference. That has to happen before startMusic(false)
  // below, which returns at once while musicOff is still true.
  say(flag, off, "Music");
  if (off) platform::Services::instance().sounds().stopMusic();
  storeOption("music", off);
  // The server named the place's tune while music was off and will not name it again.
  if (!off) MusicPlayer::instance().startMusic(false);
}

void toggleSound(bool off) {
  bool& flag = MediaSwitches::instance().soundsOff;
  if (flag == off) return;
  say(flag, off, "Sound");
  if (off) platform::Services::instance().sounds().stopWaves();
  storeOption("sound", off);
}

// Pictures already in the text stay; the flag is looked at when a new one is to be shown.
void toggleImages(bool off) {
  bool& flag = MediaSwitches::instance().imagesOff;
  if (flag == off) return;
  say(flag, off, "Images");
  storeOption("images", off);
}

void playWaveFile(const std::string& file) {
  if (MediaSwitches::instance().soundsOff || file.empty()) return;
  platform::Services::instance().sounds().playWave(file);
}

}  // namespace kestrane
