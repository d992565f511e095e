// SoundManager: plays a sound kind once on a pooled audio source; one clip starts at most once every 0.05 s.
#pragma once

#include <map>
#include <string>

#include "core/instance_base.h"
#include "core/sound_type.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

class SoundManager : public InstanceBase<SoundManager> {
 public:
  /// Plays the kind's clip from the configuration's sound table on a "Sound" object from the pool, unless the
  /// manager's object is switched off, the kind has no clip, or the clip started less than 0.05 s ago. The
  /// object goes back to the pool 0.05 s plus the clip's length after the start.
  void PlaySound(SoundType soundType);

 protected:
  /// Makes the holder "SoundRoot" as the first child of the manager's object.
  void Initialize() override;

 private:
  /// Clip name -> may start again; a clip without an entry may start.
  std::map<std::string, bool> EffectDic;
  engine::Handle<engine::Transform> SoundRoot;
};
