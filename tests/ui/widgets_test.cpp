// The click widget and the localised label.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/language_data.h"
#include "core/language_manager.h"
#include "core/main_manager.h"
#include "engine/assets/prefab_reader.h"
#include "engine/loop/harness.h"
#include "online/backend_manager.h"
#include "online/user_data.h"
#include "ui/custom_button.h"
#include "ui/language_text.h"

using namespace engine;

namespace {

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    clip->name = "click";
    clip->length = 0.3f;
    GameObject* go = h.GetScene().CreateGameObject("button");
    // The rest scale is 2, not 1, so a widget that settled at a fixed scale of 1 would fail the
    // scale checks.
    go->GetTransform().SetLocalScale({2, 2, 2});
    // Authored fields are in place before the widget wakes, as they are for content.
    Scene::WakeBatch batch(h.GetScene());
    button = go->AddComponent<CustomButton>();
    button->audioClip = clip;
    button->ClickEvent.AddListener([this] { ++runs; });
  }
  void Click() { button->OnPointerClick({}); }
  // The fixture adds no audio source itself, so the tests rely on the widget to provide one on its
  // own object.
  AudioSource* Source() { return button->GetGameObject().GetComponent<AudioSource>(); }

  Harness h{1, 0.02f};
  std::shared_ptr<AudioClip> clip = std::make_shared<AudioClip>();
  CustomButton* button = nullptr;
  int runs = 0;
};

// At 0.02 s a frame, the 0.1 s delay lasts five frames: nothing after four (0.08 s), one run after
// the fifth. The sound does not wait for the delay and is counted before any frame.
TEST_F(ButtonTest, WithoutAnimationAClickStillSoundsAndRunsItsEventAfterTheDelay) {
  button->bAnimation = false;
  button->延迟 = 0.1f;
  Click();
  EXPECT_EQ(Source()->PlayCount(), 1);
  EXPECT_EQ(runs, 0);
  h.Step(4);
  EXPECT_EQ(runs, 0);
  h.Step(1);
  EXPECT_EQ(runs, 1);
  EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 2.f);
}

// The fixture leaves 延迟 untouched, so this test depends on its default being zero.
TEST_F(ButtonTest, AZeroDelayRunsInTheNextPassNeverInsideTheClick) {
  Click();
  EXPECT_EQ(runs, 0);
  h.Step(1);
  EXPECT_EQ(runs, 1);
}

// The clicks fall at 0, 0.04 and 0.06 s, so their animations overlap. If a click took the current,
// shrunken scale as its rest scale, the button would end below 2. Each click must also keep its
// own sound and its own run of the event.
TEST_F(ButtonTest, ThreeQuickClicksRunThreeTimesAndSettleAtTheRestScale) {
  Click();
  h.Step(2);
  Click();
  h.Step(1);
  Click();
  EXPECT_LT(button->GetTransform().LocalScale().x, 2.f);
  // Twenty frames, 0.4 s, leave the last animation time to finish.
  h.Step(20);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(Source()->PlayCount(), 3);
  EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 2.f);
}

TEST_F(ButtonTest, ACloneRunsTheListenerAddedInCodeAndTheAuthoredOnes) {
  struct Target : Component {
    int calls = 0;
    void Hit() { ++calls; }
  };
  static bool registered = RegisterComponentType<Target>(
      "WidgetsTestTarget", [](FieldList<Target>& f) { f.Method("Hit", &Target::Hit); });
  ASSERT_TRUE(registered);
  GameObject* root = PrefabReader::Build(
      h.GetScene(), Json::parse(R"({"id": "t", "components": [{"$type": "WidgetsTestTarget"},
                    {"$type": "CustomButton", "ClickEvent": [{"target": {"ref": "t"}, "method": "Hit"}]}]})"),
      nullptr);
  GameObject* copy = Instantiate(*root);
  int added = 0;
  copy->GetComponent<CustomButton>()->ClickEvent.AddListener([&] { ++added; });
  copy->GetComponent<CustomButton>()->OnPointerClick({});
  h.Step(1);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(copy->GetComponent<Target>()->calls, 1);
  EXPECT_EQ(root->GetComponent<Target>()->calls, 0);
}

class LabelTest : public ::testing::Test {
 protected:
  LabelTest() {
    GameObject* services = h.GetScene().CreateGameObject("services");
    backend = services->AddComponent<BackendManager>();
    backend->UserData = std::make_shared<UserData>();
    auto table = std::make_shared<LanguageData>();
    table->Languages["开始"] = {
        {语言枚举::中文, "开始"}, {语言枚举::English, "Start"}, {语言枚举::日本語, "スタート"}};
    Scene::WakeBatch batch(h.GetScene());
    services->AddComponent<LanguageManager>()->LanguageData = table;
    services->AddComponent<MainManager>();
  }
  Text* Label(const char* key, bool active = true) {
    GameObject* go = h.GetScene().CreateGameObject(key);
    go->SetActive(active);
    Text* text = go->AddComponent<Text>();
    go->AddComponent<LanguageText>()->要显示的文字 = key;
    return text;
  }

  Harness h{1};
  BackendManager* backend = nullptr;
};

TEST_F(LabelTest, LabelsFollowEveryLanguageChangeAlsoWhileHidden) {
  Text* shown = Label("开始");
  Text* missing = Label("没有");
  h.Step(1);
  EXPECT_EQ(shown->text, "开始");  // None reads as 中文
  EXPECT_EQ(missing->text, "noText");

  shown->GetGameObject().SetActive(false);
  MainManager::Instance()->SetLanguage(语言枚举::日本語);
  EXPECT_EQ(shown->text, "スタート");
}

TEST_F(LabelTest, ALabelThatNeverWokeIsNotCalledAndOneDestroyedIsNotEither) {
  Text* never = Label("开始", false);
  Text* doomed = Label("开始");
  h.Step(1);
  Destroy(&doomed->GetGameObject());
  h.Step(1);
  MainManager::Instance()->SetLanguage(语言枚举::English);
  EXPECT_EQ(never->text, "");
  never->GetGameObject().SetActive(true);
  h.Step(1);
  EXPECT_EQ(never->text, "Start") << "it gets its text before its first frame";
}

}  // namespace
