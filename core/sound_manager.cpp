#include "core/sound_manager.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "core/config_manager.h"
#include "core/function_library.h"
#include "core/pool_manager.h"
#include "core/sound_data.h"
#include "engine/audio/audio.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/serialize/serialize.h"

namespace {
constexpr float kRestartBlock = 0.05f;
}

void SoundManager::Initialize() {
  engine::GameObject* root = engine::CreateGameObject("SoundRoot");
  root->GetTransform().SetParent(&GetTransform(), true);
  root->GetTransform().SetAsFirstSibling();
  SoundRoot = &root->GetTransform();
}

namespace {
// What the delayed release and return of one start need. The delayed actions carry only a slot and its
// generation, small enough to be held without an allocation; the slots are reused.
struct Started {
  engine::Handle<SoundManager> manager;
  std::weak_ptr<engine::AudioClip> clip;
  engine::Handle<engine::GameObject> object;
  uint32_t generation = 0;
  bool inUse = false;
};

std::vector<Started>& StartedSounds() {
  static std::vector<Started> slots;
  return slots;
}

std::vector<uint32_t>& FreeStartedSounds() {
  static std::vector<uint32_t> free;
  return free;
}

struct Ticket {
  uint32_t slot;
  uint32_t generation;
  Started* Get() const {
    auto& slots = StartedSounds();
    if (slot >= slots.size() || !slots[slot].inUse || slots[slot].generation != generation) return nullptr;
    return &slots[slot];
  }
  void Release() const {
    if (Started* s = Get()) {
      *s = Started{{}, {}, {}, s->generation, false};
      FreeStartedSounds().push_back(slot);
    }
  }
};

Ticket Keep(SoundManager* manager, const std::shared_ptr<engine::AudioClip>& clip,
            engine::GameObject* object) {
  auto& slots = StartedSounds();
  auto& free = FreeStartedSounds();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  Started& s = slots[slot];
  s = Started{manager, clip, object, s.generation + 1, true};
  return {slot, s.generation};
}
}  // namespace

void SoundManager::PlaySound(SoundType soundType) {
  ConfigManager* config = ConfigManager::Instance();
  std::shared_ptr<engine::AudioClip> clip =
      config->SoundData ? config->SoundData->GetAudioClip(soundType) : nullptr;
  if (!GetGameObject().ActiveSelf()) return;
  if (!clip) return;
  const std::string& name = clip->Name();
  if (auto it = EffectDic.find(name); it != EffectDic.end() && !it->second) return;

  engine::GameObject* go = PoolManager::Instance()->GetGameObject("Sound", nullptr, SoundRoot.Get(),
                                                                  {0, 0, 0}, engine::Quat::Identity(), 1.f);
  auto* source = go->GetComponent<engine::AudioSource>();
  if (!source) source = go->AddComponent<engine::AudioSource>();
  source->clip = clip;
  source->loop = false;
  EffectDic[name] = false;
  source->Play();

  // The delayed steps hold only weak references: the clip, the manager or the object may be gone by then.
  const Ticket ticket = Keep(this, clip, go);
  FunctionLibrary::WaitSecondToDo(
      [ticket] {
        Started* started = ticket.Get();
        if (!started) return;
        std::shared_ptr<engine::AudioClip> played = started->clip.lock();
        SoundManager* manager = started->manager.Get();
        if (!played || !manager) return ticket.Release();
        auto it = manager->EffectDic.find(played->Name());
        if (it == manager->EffectDic.end()) return ticket.Release();
        it->second = true;
        if (!started->object) return ticket.Release();
        FunctionLibrary::WaitSecondToDo(
            [ticket] {
              Started* waiting = ticket.Get();
              if (!waiting) return;
              engine::GameObject* done = waiting->object.Get();
              ticket.Release();
              if (done) PoolManager::Instance()->AddGameObjectToPool(done);
            },
            played->Length());
      },
      kRestartBlock);
}

CV_COMPONENT(SoundManager) {}
