// SoundData: the authored table of the clip for each sound kind.
#pragma once

#include <map>
#include <memory>

#include "core/sound_type.h"
#include "engine/assets/asset.h"
#include "engine/audio/audio.h"

class SoundData : public engine::Asset {
 public:
  /// Authored as {"1": {"asset": "sounds/impact.wav"}}, keyed by the kind's number.
  std::map<SoundType, std::shared_ptr<engine::AudioClip>> AudioClips;

  /// The kind's clip, or none when the table has no entry for it.
  std::shared_ptr<engine::AudioClip> GetAudioClip(SoundType _soundType) const;
};
