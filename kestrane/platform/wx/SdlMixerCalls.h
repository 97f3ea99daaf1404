#pragma once
// The sound mixer's functions, from its library opened on the first sound: most sessions play
// none, and the mixer with SDL under it would otherwise load at every start.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace kestrane::platform {

struct SdlMixerCalls {
  decltype(&SDL_InitSubSystem) initSubSystem;
  decltype(&SDL_QuitSubSystem) quitSubSystem;
  decltype(&SDL_GetError) getError;
  decltype(&SDL_RWFromConstMem) rwFromConstMem;
  decltype(&Mix_OpenAudio) openAudio;
  decltype(&Mix_CloseAudio) closeAudio;
  decltype(&Mix_Init) init;
  decltype(&Mix_Quit) quit;
  decltype(&Mix_SetSoundFonts) setSoundFonts;
  decltype(&Mix_AllocateChannels) allocateChannels;
  decltype(&Mix_Playing) playing;
  decltype(&Mix_LoadWAV_RW) loadWav;
  decltype(&Mix_FreeChunk) freeChunk;
  decltype(&Mix_PlayChannel) playChannel;
  decltype(&Mix_HaltChannel) haltChannel;
  decltype(&Mix_LoadMUS_RW) loadMusic;
  decltype(&Mix_FreeMusic) freeMusic;
  decltype(&Mix_PlayMusic) playMusic;
  decltype(&Mix_HaltMusic) haltMusic;
  decltype(&Mix_PlayingMusic) playingMusic;
};

// The mixer's functions, loaded on the first call; null when its library (or SDL's) cannot be
// loaded or lacks one of them, and `error` then says why.
const SdlMixerCalls* sdlMixerCalls(std::string& error);

}  // namespace kestrane::platform
