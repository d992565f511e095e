// Audio clips and the sources that play them. Without an audio device the sources keep time silently.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace engine {

/// A decoded sound: its name (the file name without extension), length and samples.
class AudioClip : public Asset {
 public:
  std::string name;
  float length = 0;  // seconds
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved

  const std::string& Name() const { return name; }
  float Length() const { return length; }

  /// The audio device's converted copy of the samples, made on first play and released with the clip.
  mutable std::shared_ptr<void> deviceCopy;
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1.f;

  /// Plays the clip from its start, cutting off what this source was playing.
  void Play();
  void Stop();
  bool IsPlaying() const;
  /// How many times Play has started a clip (tests count sounds with it).
  int PlayCount() const { return playCount_; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  int playCount_ = 0;
  double startedAt_ = -1;  // unscaled seconds since start
  int channel_ = -1;
};

/// Where the platform backend plugs in real sound; without one, playing is silent.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Starts the clip; returns a voice id for Stop, or -1 when it cannot play.
  virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
  /// Stops the voice if it is still the one that Play returned; a finished voice is left alone.
  virtual void Stop(int voice) = 0;
  static void Set(AudioDevice* device);
  static AudioDevice* Get();
};

/// Opens the sound output (SDL2_mixer); nullptr after one error line when there is none.
std::unique_ptr<AudioDevice> OpenAudioDevice();

}  // namespace engine
