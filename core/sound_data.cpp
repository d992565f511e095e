#include "core/sound_data.h"

#include "engine/serialize/serialize.h"

std::shared_ptr<engine::AudioClip> SoundData::GetAudioClip(SoundType _soundType) const {
  auto it = AudioClips.find(_soundType);
  return it == AudioClips.end() ? nullptr : it->second;
}

CV_ASSET(SoundData) {
  f.Field("AudioClips", &SoundData::AudioClips);
}
