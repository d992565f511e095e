// Audio sources: silent headless playback with the same objects, and the SDL2_mixer device on the dummy
// driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/loop/harness.h"
#include "engine/base/log.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Clip(float seconds, int rate = 22050, int channels = 1) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "click";
  clip->sampleRate = rate;
  clip->channels = channels;
  clip->length = seconds;
  clip->samples.assign(
      static_cast<size_t>(seconds * static_cast<float>(rate)) * static_cast<size_t>(channels), 1000);
  return clip;
}

TEST(AudioHeadless, SourcesPlayOnceOrAgainFromTheStartSilently) {
  Harness h(1, 0.1f);
  ASSERT_EQ(AudioDevice::Get(), nullptr);
  auto* source = h.GetScene().CreateGameObject("Button")->AddComponent<AudioSource>();
  source->clip = Clip(0.25f);
  EXPECT_EQ(source->clip->Name(), "click");
  EXPECT_FLOAT_EQ(source->clip->Length(), 0.25f);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  h.Step(2);
  EXPECT_TRUE(source->IsPlaying());
  source->Play();  // again from the start: a full length from now
  h.Step(2);
  EXPECT_TRUE(source->IsPlaying());
  h.Step(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlayCount(), 2);
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No sound card is needed: SDL's dummy driver mixes into nowhere at the real pace.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device = OpenAudioDevice();
    ASSERT_TRUE(device);
    AudioDevice::Set(device.get());
  }
  void TearDown() override { AudioDevice::Set(nullptr); }

  std::unique_ptr<AudioDevice> device;
};

TEST_F(AudioDeviceTest, PlaysClipsConvertedOnceForTheOutput) {
  auto clip = Clip(2.f);
  int first = device->Play(*clip, 1.f, false);
  EXPECT_GE(first, 0);
  auto* copy = clip->deviceCopy.get();
  EXPECT_NE(copy, nullptr);
  int second = device->Play(*clip, 0.5f, false);
  EXPECT_GE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(clip->deviceCopy.get(), copy);
  device->Stop(first);
  device->Stop(second);
  device->Stop(second);  // a stale voice is ignored
}

TEST_F(AudioDeviceTest, SourcesPlayThroughTheDeviceAndStopWhenHidden) {
  Harness h(1, 0.1f);
  GameObject* button = h.GetScene().CreateGameObject("Button");
  auto* source = button->AddComponent<AudioSource>();
  source->clip = Clip(1.f, 44100, 2);
  source->Play();
  source->Play();
  EXPECT_EQ(source->PlayCount(), 2);
  EXPECT_TRUE(source->IsPlaying());
  button->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  // More sounds at once than the first channels: the device opens more.
  auto clip = Clip(1.f);
  for (int i = 0; i < 40; ++i) EXPECT_GE(device->Play(*clip, 1.f, false), 0) << i;
}

TEST_F(AudioDeviceTest, ClipsWithoutSamplesDoNotPlay) {
  AudioClip empty;
  EXPECT_EQ(device->Play(empty, 1.f, false), -1);
}

}  // namespace
