// Sound output on SDL2_mixer: clips converted once to the device's format, played on mixer channels.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "sdl_library.h"

namespace engine {

namespace {

// SDL_mixer's functions, from the library opened when sound is first opened.
struct MixerFunctions {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_GetChunk) GetChunk = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  std::string why;  // why they are not there; empty when they all are
};

const MixerFunctions& Mixer() {
  static const MixerFunctions functions = [] {
    MixerFunctions f;
    void* library = SdlLibrary::Open("libSDL2_mixer-2.0.so.0", f.why);
    if (library && SdlLibrary::Find(library, "Mix_OpenAudio", f.OpenAudio, f.why) &&
        SdlLibrary::Find(library, "Mix_QuerySpec", f.QuerySpec, f.why) &&
        SdlLibrary::Find(library, "Mix_AllocateChannels", f.AllocateChannels, f.why) &&
        SdlLibrary::Find(library, "Mix_PlayChannel", f.PlayChannel, f.why) &&
        SdlLibrary::Find(library, "Mix_Volume", f.Volume, f.why) &&
        SdlLibrary::Find(library, "Mix_HaltChannel", f.HaltChannel, f.why) &&
        SdlLibrary::Find(library, "Mix_Playing", f.Playing, f.why) &&
        SdlLibrary::Find(library, "Mix_GetChunk", f.GetChunk, f.why) &&
        SdlLibrary::Find(library, "Mix_CloseAudio", f.CloseAudio, f.why)) {
      f.why.clear();
    } else if (f.why.empty()) {
      f.why = "SDL_mixer is not complete";
    }
    return f;
  }();
  return functions;
}

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 64;

// Shared by the device and the converted clips, so that a clip freed later knows whether sound is still open.
struct MixerState {
  bool open = false;
};

// A clip in the device's format; it stops its own playback before its samples go.
struct Converted {
  std::shared_ptr<MixerState> mixer;
  std::vector<Uint8> data;
  Mix_Chunk chunk{};
  ~Converted() {
    if (!mixer || !mixer->open) return;
    int channels = Mixer().AllocateChannels(-1);
    for (int ch = 0; ch < channels; ++ch) {
      if (Mixer().GetChunk(ch) == &chunk) Mixer().HaltChannel(ch);
    }
  }
};

class SdlAudioDevice : public AudioDevice {
 public:
  ~SdlAudioDevice() override {
    if (state_->open) {
      Mixer().HaltChannel(-1);
      Mixer().CloseAudio();
      state_->open = false;
    }
    if (sdlReady_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    if (!Mixer().why.empty()) {
      Log::Error("audio: no sound output (SDL_mixer cannot be loaded: " + Mixer().why +
                 "); sounds are silent");
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Error(std::string("audio: no sound output (") + SDL_GetError() + "); sounds are silent");
      return false;
    }
    sdlReady_ = true;
    if (Mixer().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      Log::Error(std::string("audio: no sound output (") + Mix_GetError() + "); sounds are silent");
      return false;
    }
    Mixer().QuerySpec(&rate_, &format_, &channels_);
    Mixer().AllocateChannels(kFirstChannels);
    generations_.assign(kMaxChannels, 0);
    state_->open = true;
    return true;
  }

  int Play(const AudioClip& clip, float volume, bool loop) override {
    Converted* c = Convert(clip);
    if (!c) return -1;
    int ch = Mixer().PlayChannel(-1, &c->chunk, loop ? -1 : 0);
    if (ch < 0) {
      // Every channel is busy: open more, up to the limit.
      int have = Mixer().AllocateChannels(-1);
      if (have < kMaxChannels) {
        Mixer().AllocateChannels(std::min(have * 2, kMaxChannels));
        ch = Mixer().PlayChannel(-1, &c->chunk, loop ? -1 : 0);
      }
    }
    if (ch < 0 || ch >= kMaxChannels) return -1;
    float v = volume < 0 ? 0.f : volume > 1 ? 1.f : volume;
    Mixer().Volume(ch, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
    // The voice id names the channel and this use of it, so a stale Stop leaves a later sound alone.
    generations_[static_cast<size_t>(ch)] =
        (generations_[static_cast<size_t>(ch)] + 1) % (INT_MAX / kMaxChannels);
    return generations_[static_cast<size_t>(ch)] * kMaxChannels + ch;
  }

  void Stop(int voice) override {
    if (voice < 0) return;
    int ch = voice % kMaxChannels;
    if (generations_[static_cast<size_t>(ch)] != voice / kMaxChannels) return;
    if (ch < Mixer().AllocateChannels(-1) && Mixer().Playing(ch)) Mixer().HaltChannel(ch);
  }

 private:
  Converted* Convert(const AudioClip& clip) {
    // A copy made by an earlier device may be in another format: it is made again.
    if (auto* c = static_cast<Converted*>(clip.deviceCopy.get()); c && c->mixer == state_) return c;
    if (clip.samples.empty() || clip.channels <= 0 || clip.sampleRate <= 0) return nullptr;
    size_t bytes = clip.samples.size() * sizeof(int16_t);
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(std::min(clip.channels, 8)),
                                  clip.sampleRate, format_, static_cast<Uint8>(channels_), rate_);
    if (built < 0 || bytes > static_cast<size_t>(INT_MAX / std::max(cvt.len_mult, 1) / 2)) {
      Log::Error("audio: cannot convert '" + clip.Name() + "' for the sound output");
      return nullptr;
    }
    auto c = std::make_shared<Converted>();
    c->mixer = state_;
    c->data.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c->data.data(), clip.samples.data(), bytes);
    size_t length = bytes;
    if (built > 0) {
      cvt.buf = c->data.data();
      cvt.len = static_cast<int>(bytes);
      if (SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("audio: cannot convert '" + clip.Name() + "': " + SDL_GetError());
        return nullptr;
      }
      length = static_cast<size_t>(cvt.len_cvt);
    }
    c->chunk.allocated = 0;
    c->chunk.abuf = c->data.data();
    c->chunk.alen = static_cast<Uint32>(length);
    c->chunk.volume = MIX_MAX_VOLUME;
    clip.deviceCopy = c;
    return c.get();
  }

  std::shared_ptr<MixerState> state_ = std::make_shared<MixerState>();
  int rate_ = 44100;
  Uint16 format_ = AUDIO_S16SYS;
  int channels_ = 2;
  std::vector<int> generations_;
  bool sdlReady_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice() {
  auto device = std::make_unique<SdlAudioDevice>();
  if (!device->Open()) return nullptr;
  return device;
}

}  // namespace engine
