/*
 * Opens SDL and its mixer at run time and looks up each function by name, filling one table of
 * pointers that callers use in place of linked symbols. The first call of sdlMixerCalls does the
 * loading, and its outcome, table or error text, serves every later call. A failed load is
 * therefore not tried again while the program runs.
 */
#include "kestrane/platform/wx/SdlMixerCalls.h"

#include <memory>

#include "kestrane/platform/LoadedLibrary.h"

namespace kestrane::platform {
namespace {

// Keeps both libraries beside the table, as its pointers hold good only while the code they point
// into stays loaded.
struct LoadedMixer {
  std::unique_ptr<LoadedLibrary> sdl;
  std::unique_ptr<LoadedLibrary> mixer;
  SdlMixerCalls calls{};
  bool ok = false;
  std::string error;
};

LoadedMixer loadMixer() {
  LoadedMixer m;
  // SDL first: the mixer's own library needs it.
  m.sdl = std::make_unique<LoadedLibrary>(std::vector<std::string>{"libSDL2-2.0.so.0", "libSDL2.so"});
  m.mixer = std::make_unique<LoadedLibrary>(std::vector<std::string>{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
  if (!m.sdl->ok() || !m.mixer->ok()) {
    m.error = "no sound library: " + (m.sdl->ok() ? m.mixer->error() : m.sdl->error());
    return m;
  }
  LoadedLibrary& s = *m.sdl;
  LoadedLibrary& x = *m.mixer;
  SdlMixerCalls& c = m.calls;
  // The chain stops at the first function not found, so `ok` stays true only when all were; the
  // mixer's chain below works alike.
  m.ok = s.find(c.initSubSystem, "SDL_InitSubSystem") && s.find(c.quitSubSystem, "SDL_QuitSubSystem") &&
         s.find(c.getError, "SDL_GetError") && s.find(c.rwFromConstMem, "SDL_RWFromConstMem");
  if (!m.ok) {
    m.error = "sound library: " + s.error();
    return m;
  }
  m.ok = x.find(c.openAudio, "Mix_OpenAudio") && x.find(c.closeAudio, "Mix_CloseAudio") && x.find(c.init, "Mix_Init") &&
         x.find(c.quit, "Mix_Quit") && x.find(c.setSoundFonts, "Mix_SetSoundFonts") &&
         x.find(c.allocateChannels, "Mix_AllocateChannels") && x.find(c.playing, "Mix_Playing") &&
         x.find(c.loadWav, "Mix_LoadWAV_RW") && x.find(c.freeChunk, "Mix_FreeChunk") &&
         x.find(c.playChannel, "Mix_PlayChannel") && x.find(c.haltChannel, "Mix_HaltChannel") &&
         x.find(c.loadMusic, "Mix_LoadMUS_RW") && x.find(c.freeMusic, "Mix_FreeMusic") &&
         x.find(c.playMusic, "Mix_PlayMusic") && x.find(c.haltMusic, "Mix_HaltMusic") &&
         x.find(c.playingMusic, "Mix_PlayingMusic");
  if (!m.ok) m.error = "sound library: " + x.error();
  return m;
}

}  // namespace

const SdlMixerCalls* sdlMixerCalls(std::string& error) {
  // Loaded once and kept to the end: the mixer may still be called while the program ends.
  static const LoadedMixer* const loaded = new LoadedMixer(loadMixer());
  // `error` is written only on failure; a caller's text is left as it was on success.
  if (!loaded->ok) {
    error = loaded->error;
    return nullptr;
  }
  return &loaded->calls;
}

}  // namespace kestrane::platform
