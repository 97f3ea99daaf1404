#include "kestrane/platform/wx/SdlSounds.h"

#include <dlfcn.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>

#include "kestrane/platform/BoundedFile.h"
#include "kestrane/platform/MidiEvents.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/wx/SdlMixerCalls.h"

namespace kestrane::platform {
namespace {

void refuseSound(const std::string& file, const char* what, const std::string& why) {
  Services::instance().debugOutput().write(std::string("Not playing ") + what + " [" + file + "]: " + why + "\n");
}

// A sound or music file is named by the settings or the server: only a regular file of bounded
// size is read, whole and without waiting, and the mixer decodes it from memory. A debug line
// says why a file was refused.
BoundedRead readSoundFile(const std::string& file, const char* what) {
  BoundedRead read = readBoundedFile(file, SdlSounds::kMaxSoundFileBytes);
  if (!read.ok()) refuseSound(file, what, read.refusal);
  return read;
}

// The synthesizer the mixer plays MIDI with writes a warning to stderr for every note it drops,
// gigabytes of them for a dense piece: its log goes silent. It is the library the mixer loaded,
// reached by name only if it is there; its log levels run from panic (0) to debug (4).
void silenceSynthesizerLog() {
  void* synthesizer = dlopen("libfluidsynth.so.3", RTLD_LAZY | RTLD_NOLOAD);
  if (synthesizer == nullptr) return;
  using LogFunction = void (*)(int, const char*, void*);
  using SetLogFunction = LogFunction (*)(int, LogFunction, void*);
  if (auto set = reinterpret_cast<SetLogFunction>(dlsym(synthesizer, "fluid_set_log_function")); set != nullptr) {
    for (int level = 0; level <= 4; ++level) set(level, nullptr, nullptr);
  }
  dlclose(synthesizer);
}

}  // namespace

SdlSounds::~SdlSounds() {
  if (audio_ != Audio::Open) return;
  mix_->haltChannel(-1);
  mix_->haltMusic();
  for (Mix_Chunk* chunk : channels_)
    if (chunk != nullptr) mix_->freeChunk(chunk);
  if (music_ != nullptr) mix_->freeMusic(music_);
  mix_->closeAudio();
  mix_->quit();
  mix_->quitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSounds::openAudio(std::string& error) {
  if (audio_ == Audio::Closed) {
    audio_ = Audio::Failed;
    // Without the mixer's library, audioError_ says which library is missing.
    mix_ = sdlMixerCalls(audioError_);
    if (mix_ == nullptr) {
      audio_ = Audio::Failed;
    } else if (mix_->initSubSystem(SDL_INIT_AUDIO) != 0) {
      audioError_ = mix_->getError();
    } else if (mix_->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
      audioError_ = mix_->getError();
      mix_->quitSubSystem(SDL_INIT_AUDIO);
    } else {
      audio_ = Audio::Open;
      mix_->init(MIX_INIT_MID);
      silenceSynthesizerLog();
      std::error_code ec;
      if (std::getenv("SDL_SOUNDFONTS") == nullptr && std::filesystem::exists(kDefaultSoundFont, ec))
        mix_->setSoundFonts(kDefaultSoundFont);
      channels_.assign(static_cast<std::size_t>(mix_->allocateChannels(-1)), nullptr);
    }
  }
  if (audio_ == Audio::Failed) error = audioError_;
  return audio_ == Audio::Open;
}

void SdlSounds::releaseFinished() {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i] != nullptr && mix_->playing(static_cast<int>(i)) == 0) {
      mix_->freeChunk(channels_[i]);
      channels_[i] = nullptr;
    }
  }
}

bool SdlSounds::startWave(const std::string& file) {
  std::string error;
  if (!openAudio(error)) return false;
  releaseFinished();
  const BoundedRead read = readSoundFile(file, "sound");
  if (read.bytes.empty()) return false;
  Mix_Chunk* chunk = mix_->loadWav(mix_->rwFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1);
  if (chunk == nullptr) return false;
  const int channel = mix_->playChannel(-1, chunk, 0);
  if (channel < 0 || static_cast<std::size_t>(channel) >= channels_.size()) {
    if (channel >= 0) mix_->haltChannel(channel);
    mix_->freeChunk(chunk);
    return false;
  }
  channels_[static_cast<std::size_t>(channel)] = chunk;
  return true;
}

void SdlSounds::playWave(const std::string& file) { startWave(file); }

void SdlSounds::stopWaves() {
  if (audio_ != Audio::Open) return;
  mix_->haltChannel(-1);
  releaseFinished();
}

namespace {

std::string themeBell() {
  std::string dirs;
  if (const char* home = std::getenv("XDG_DATA_HOME"); home != nullptr && *home != '\0') dirs = std::string(home) + ":";
  const char* system = std::getenv("XDG_DATA_DIRS");
  dirs += system != nullptr && *system != '\0' ? system : "/usr/local/share:/usr/share";
  std::error_code ec;
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (end > start) {
      const std::filesystem::path file = std::filesystem::path(dirs.substr(start, end - start)) / SdlSounds::kThemeBell;
      if (std::filesystem::is_regular_file(file, ec)) return file.string();
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

void SdlSounds::ringBell() {
  // Looked up once: the theme does not change while the program runs.
  static const std::string bell = themeBell();  // cache
  if (bell.empty() || !startWave(bell)) wxBell();
}

bool SdlSounds::playMusic(const std::string& file, std::string& error) {
  if (!openAudio(error)) return false;
  stopMusic();
  BoundedRead read = readSoundFile(file, "music");
  if (!read.ok()) {
    error = std::move(read.refusal);
    return false;
  }
  // A piece beyond what the synthesizer can play in time would hold the audio, and the end, back.
  if (std::string refusal = midiRefusal(read.bytes); !refusal.empty()) {
    refuseSound(file, "music", refusal);
    error = std::move(refusal);
    return false;
  }
  musicBytes_ = std::move(read.bytes);
  // The mixer may read the piece while it plays: its bytes stay until it is freed.
  music_ = mix_->loadMusic(mix_->rwFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1);
  if (music_ == nullptr) {
    error = mix_->getError();
    return false;
  }
  // Once through, as the server's music is meant to play.
  if (mix_->playMusic(music_, 1) != 0) {
    error = mix_->getError();
    stopMusic();
    return false;
  }
  return true;
}

void SdlSounds::stopMusic() {
  if (audio_ != Audio::Open) return;
  mix_->haltMusic();
  if (music_ != nullptr) mix_->freeMusic(music_);
  music_ = nullptr;
  musicBytes_.clear();
}

bool SdlSounds::musicPlaying() const { return audio_ == Audio::Open && mix_->playingMusic() != 0; }

}  // namespace kestrane::platform
