#include "engine/audio/audio.h"

#include "engine/loop/engine.h"
#include "engine/scene/game_object.h"
#include "engine/serialize/serialize.h"
#include "serialize/engine_types.h"

namespace engine {

namespace {
AudioDevice* g_device = nullptr;

double Now() { return Engine::Exists() ? Engine::Current().TimeSinceStart() : 0.0; }
}  // namespace

void AudioDevice::Set(AudioDevice* device) { g_device = device; }
AudioDevice* AudioDevice::Get() { return g_device; }

void AudioSource::Play() {
  if (!clip) return;
  Stop();
  ++playCount_;
  startedAt_ = Now();
  if (g_device) channel_ = g_device->Play(*clip, volume, loop);
}

void AudioSource::Stop() {
  if (channel_ >= 0 && g_device) g_device->Stop(channel_);
  channel_ = -1;
  startedAt_ = -1;
}

bool AudioSource::IsPlaying() const {
  if (startedAt_ < 0 || !clip) return false;
  return loop || Now() - startedAt_ < clip->length;
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void detail::LinkAudioTypes() {}

CV_COMPONENT(AudioSource) {
  f.Field("clip", &AudioSource::clip);
  f.Field("loop", &AudioSource::loop);
  f.Field("playOnAwake", &AudioSource::playOnAwake);
  f.Field("volume", &AudioSource::volume);
}

}  // namespace engine
