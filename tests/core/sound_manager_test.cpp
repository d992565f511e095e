// SoundManager: the 0.05 s restart block per clip name, pooled "Sound" objects and their return.
#include "core/sound_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config_manager.h"
#include "core/pool_manager.h"
#include "core/sound_data.h"
#include "engine/audio/audio.h"
#include "engine/loop/harness.h"
#include "engine/scene/layers.h"

using namespace engine;

namespace {

// Plays sounds through SoundManager in steps of 1/64 s and reads the results from the AudioSource
// objects under "SoundRoot". A kind is looked up in the ConfigManager's SoundData; its clip then
// takes a pooled object and blocks its name for 0.05 s, and the object goes back after the block
// and the clip's length. The fixture's clips last 8 and 4 whole frames, and 1/64 is exact in
// binary, so tests can name the frame in which something happens.
constexpr float kFrame = 1.f / 64;

std::shared_ptr<AudioClip> Clip(const std::string& name, float length) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = length;
  return clip;
}

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    // The table is filled before the first sound is played; kinds left out of it have no clip.
    auto* config = CreateGameObject("Config")->AddComponent<ConfigManager>();
    config->SoundData = std::make_shared<SoundData>();
    config->SoundData->AudioClips[SoundType::撞击] = impact;
    config->SoundData->AudioClips[SoundType::UI点击] = click;
    sound = SoundManager::Instance();
  }
  std::vector<GameObject*> Sources() {
    std::vector<GameObject*> out;
    for (Transform* t : sound->GetTransform().Find("SoundRoot")->Children())
      out.push_back(&t->GetGameObject());
    return out;
  }
  // Returned sources stay under "SoundRoot" and are counted too, so this is the number of starts
  // so far, not of sounds now playing. A destroyed source takes its count with it.
  int Plays() {
    int n = 0;
    for (GameObject* go : Sources()) n += go->GetComponent<AudioSource>()->PlayCount();
    return n;
  }

  Harness h{1, kFrame};
  std::shared_ptr<AudioClip> impact = Clip("impact", 0.125f);
  std::shared_ptr<AudioClip> click = Clip("click", 0.0625f);
  SoundManager* sound;
};

TEST_F(SoundTest, AClipIsBlockedForAFiftiethOfASecondThenPlaysOnAnotherSource) {
  sound->PlaySound(SoundType::撞击);
  ASSERT_EQ(Sources().size(), 1u);
  GameObject* first = Sources()[0];
  auto* source = first->GetComponent<AudioSource>();
  EXPECT_EQ(first->Name(), "Sound");
  EXPECT_EQ(source->clip, impact);
  EXPECT_FALSE(source->loop);
  EXPECT_TRUE(source->IsPlaying());

  sound->PlaySound(SoundType::撞击);
  EXPECT_EQ(Sources().size(), 1u) << "blocked: no object taken";
  EXPECT_EQ(Plays(), 1);
  h.Step(3);  // 3/64 s < 0.05 s
  sound->PlaySound(SoundType::撞击);
  EXPECT_EQ(Plays(), 1);
  h.Step();  // 4/64 s: released
  sound->PlaySound(SoundType::撞击);
  EXPECT_EQ(Plays(), 2);
  ASSERT_EQ(Sources().size(), 2u) << "the first source is still busy with its clip";
}

TEST_F(SoundTest, DifferentClipsInTheSameFrameBothPlay) {
  sound->PlaySound(SoundType::撞击);
  sound->PlaySound(SoundType::UI点击);
  EXPECT_EQ(Plays(), 2);
}

TEST_F(SoundTest, KindsThatShareAClipNameShareTheBlock) {
  // This is a different clip object of another length with the same name, which shows that the
  // block goes by name and not by kind or clip.
  ConfigManager::Instance()->SoundData->AudioClips[SoundType::UI点击] = Clip("impact", 0.1f);
  sound->PlaySound(SoundType::撞击);
  sound->PlaySound(SoundType::UI点击);
  EXPECT_EQ(Plays(), 1);
}

TEST_F(SoundTest, NothingPlaysForAKindWithoutAClipOrWhileTheManagersObjectIsOff) {
  sound->PlaySound(SoundType::None);
  EXPECT_TRUE(Sources().empty());
  sound->GetGameObject().SetActive(false);
  sound->PlaySound(SoundType::撞击);
  sound->GetGameObject().SetActive(true);
  EXPECT_TRUE(Sources().empty());
  // No block was entered while it was off.
  sound->PlaySound(SoundType::撞击);
  EXPECT_EQ(Plays(), 1);
}

TEST_F(SoundTest, ASourceReturnsToThePoolAfterTheBlockAndTheClipAndIsReusedEarliestFirst) {
  sound->PlaySound(SoundType::撞击);
  GameObject* first = Sources()[0];
  // Four frames are needed to get past the block; a play after three would be ignored and there
  // would be no second source.
  h.Step(4);
  sound->PlaySound(SoundType::撞击);
  GameObject* second = Sources()[1];
  // The first goes back 0.05 s (4 frames) + 0.125 s (8 frames) after its start.
  h.Step(7);
  EXPECT_TRUE(first->ActiveSelf());
  h.Step();
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(first->Layer(), LayerMask::NameToLayer("InPool"));
  EXPECT_EQ(first->GetTransform().Parent(), sound->GetTransform().Find("SoundRoot"));
  // The second source started at frame 4, so it goes back at 4 + 12 = 16, four frames after the
  // first.
  h.Step(4);
  EXPECT_FALSE(second->ActiveSelf());
  sound->PlaySound(SoundType::撞击);
  EXPECT_TRUE(first->ActiveSelf()) << "the one returned earliest is handed out first";
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(first->GetComponent<AudioSource>()->PlayCount(), 2);
}

TEST_F(SoundTest, TheReleaseAndTheReturnTolerateASourceObjectThatIsGone) {
  sound->PlaySound(SoundType::撞击);
  // The object goes while both the release of the block and the return to the pool are still due.
  // The 20 frames below run past both, at frames 4 and 12.
  Destroy(Sources()[0]);
  h.Step(20);
  sound->PlaySound(SoundType::撞击);
  // The count is 1 because the first play disappeared with its source; this one proves that the
  // block was still released.
  EXPECT_EQ(Plays(), 1);
  ASSERT_EQ(Sources().size(), 1u);
}

}  // namespace
