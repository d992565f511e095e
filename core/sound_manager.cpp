#include "core/sound_manager.h"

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

void SoundManager::PlaySound(SoundType soundType) {
  ConfigManager* config = ConfigManager::Instance();
  std::shared_ptr<engine::AudioClip> clip =
      config->SoundData ? config->SoundData->GetAudioClip(soundType) : nullptr;
  if (!GetGameObject().ActiveSelf()) return;
  if (!clip) return;
  const std::string name = clip->Name();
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
  std::weak_ptr<engine::AudioClip> weakClip = clip;
  engine::Handle<SoundManager> self = this;
  engine::Handle<engine::GameObject> object = go;
  FunctionLibrary::WaitSecondToDo(
      [weakClip, self, object] {
        std::shared_ptr<engine::AudioClip> played = weakClip.lock();
        SoundManager* manager = self.Get();
        if (!played || !manager) return;
        auto it = manager->EffectDic.find(played->Name());
        if (it == manager->EffectDic.end()) return;
        it->second = true;
        if (!object) return;
        FunctionLibrary::WaitSecondToDo(
            [object] {
              if (engine::GameObject* done = object.Get()) PoolManager::Instance()->AddGameObjectToPool(done);
            },
            played->Length());
      },
      kRestartBlock);
}

CV_COMPONENT(SoundManager) {}
