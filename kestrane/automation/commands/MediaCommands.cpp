/*
 * Flips the music, sound and image switches: each command reads the current off flag and passes
 * its opposite to the matching toggle function, so false is passed on as true.
 */
#include "kestrane/automation/commands/MediaCommands.h"

#include "kestrane/link/media/MediaSwitches.h"

namespace kestrane {
namespace {

ToggleMusicMacro toggleMusicMacro;
ToggleSoundEffectsMacro toggleSoundEffectsMacro;
ToggleImagesMacro toggleImagesMacro;

}  // namespace

void ToggleMusicMacro::execute(std::string) { toggleMusic(!MediaSwitches::instance().musicOff); }

void ToggleSoundEffectsMacro::execute(std::string) { toggleSound(!MediaSwitches::instance().soundsOff); }

void ToggleImagesMacro::execute(std::string) { toggleImages(!MediaSwitches::instance().imagesOff); }

}  // namespace kestrane
