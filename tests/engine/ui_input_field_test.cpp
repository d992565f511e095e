// The text input field: focus, typing in any script, backspace, the end of edit and its authored binding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/prefab_reader.h"
#include "engine/base/log.h"
#include "engine/loop/harness.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "ui_test_scene.h"

using namespace engine;
using namespace engine::testing;
using ::testing::ElementsAre;

namespace {

// A screen operation bound to a field's end of edit in content.
class NameSink : public Component {
 public:
  // One entry per call, so a binding that fires twice or not at all shows up in the list.
  std::vector<std::string> names;
  void ChangeUserName(const std::string& name) { names.push_back(name); }
};

// Registration lets content name the component by "$type" and bind the method by its string. An
// event bound to a name that isn't registered here makes the prefab build fail.
CV_COMPONENT(NameSink) {
  f.Method("ChangeUserName", &NameSink::ChangeUserName);
}

class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Centred at (540, 1260), the field spans x 240 to 840 and y 1210 to 1310.
    GameObject* go = MakeImage(scene, "Field", canvas, {.size = {600, 100}, .position = {0, 300}});
    field = go->AddComponent<InputField>();
    // Anchors at opposite corners with zero size make the label fill the field's rectangle.
    GameObject* label =
        MakeRect(scene, "Text", go, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    auto* text = label->AddComponent<Text>();
    // With the label out of the hit test, a press lands on the field's own image.
    text->raycastTarget = false;
    // Switched on so that the typing test can tell that the field turns it off.
    text->richText = true;
    placeholder =
        MakeRect(scene, "Placeholder", go, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    field->textComponent = text;
    field->placeholder = placeholder;
    // The listeners capture the fixture and append to its lists, so those lists must outlive the
    // field.
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    // An image without a handler, spanning y 460 to 660, gives presses somewhere to land away from
    // the field.
    MakeImage(scene, "Elsewhere", canvas, {.size = {200, 200}, .position = {0, -400}});
  }
  // Both events are only queued. Text queued after a Click is handled after it in the same Step,
  // so no frame is needed in between.
  void Click(Vec2 p) {
    events.PointerDown(0, p);
    events.PointerUp(0, p);
  }

  // Declared before the harness: the focused field still ends its edit when the scene is torn down.
  std::vector<std::string> ended, changes;
  Harness h;
  Scene& scene = h.GetScene();
  GameObject* canvas = MakeCanvas(scene);
  EventSystem& events = EventSystem::Current();
  InputField* field = nullptr;
  GameObject* placeholder = nullptr;
  static constexpr Vec2 kOnField{540, 1260};
  static constexpr Vec2 kElsewhere{540, 560};
};

// Text sent while nothing has the focus is dropped, not kept for the field that is focused next.
TEST_F(InputFieldTest, TypingNeedsFocusAndEnterEndsTheEdit) {
  events.TextInput("lost");
  h.Step();
  EXPECT_EQ(field->GetText(), "");
  Click(kOnField);
  events.TextInput("김");
  events.TextInput("Игрок");
  events.TextInput("名");
  h.Step();
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(field->GetText(), "김Игрок名");
  EXPECT_EQ(field->textComponent->text, "김Игрок名");
  EXPECT_FALSE(field->textComponent->richText) << "typed tags stay text";
  EXPECT_FALSE(placeholder->ActiveSelf());
  events.Key(KeyCode::Backspace);
  events.Key(KeyCode::Backspace);
  events.Key(KeyCode::Enter);
  h.Step();
  EXPECT_FALSE(field->IsFocused());
  // Each backspace takes off a whole character, though 名 has three bytes in UTF-8 and к has two.
  EXPECT_EQ(field->GetText(), "김Игро");
  EXPECT_THAT(ended, ElementsAre("김Игро"));
  // One entry for each text input and each backspace; Enter adds none, as it leaves the text
  // alone.
  EXPECT_THAT(changes, ElementsAre("김", "김Игрок", "김Игрок名", "김Игрок", "김Игро"));
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditOnce) {
  Click(kOnField);
  events.TextInput("Ana");
  // The press takes the focus away and ends the edit. The second one finds no edit in progress, so
  // "Ana" is reported once.
  Click(kElsewhere);
  Click(kElsewhere);
  h.Step();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_THAT(ended, ElementsAre("Ana"));
}

TEST_F(InputFieldTest, ClicksOnTheFieldKeepTheFocus) {
  Click(kOnField);
  events.TextInput("a");
  // A second press on the focused field must not count as a press elsewhere; that would end the
  // edit with "a".
  Click(kOnField);
  events.TextInput("b");
  h.Step();
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(field->GetText(), "ab");
  EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, LimitControlCharactersAndComposition) {
  field->characterLimit = 4;
  Click(kOnField);
  // The newline is dropped without counting towards the limit of 4, so a, b, c and d fit and the
  // rest is cut.
  events.TextInput("ab\ncdef");
  h.Step();
  EXPECT_EQ(field->GetText(), "abcd");
  // Clearing the text from code keeps the focus: the composition below arrives without another
  // click.
  field->SetText("");
  events.TextEditing("한");
  h.Step();
  EXPECT_EQ(field->textComponent->text, "한") << "the composition shows after the text";
  events.Key(KeyCode::Backspace);  // the input method handles it while composing
  events.TextInput("한");
  h.Step();
  // The committed character replaces the composition. If both were kept, it would show twice.
  EXPECT_EQ(field->GetText(), "한");
  EXPECT_EQ(field->Composition(), "");
}

// No Step is run: SetText updates the label and the placeholder at once.
TEST_F(InputFieldTest, SetTextShowsWithoutEndingAnEdit) {
  field->SetText("Player_1234");
  EXPECT_EQ(field->textComponent->text, "Player_1234");
  EXPECT_FALSE(placeholder->ActiveSelf());
  field->SetText("");
  EXPECT_TRUE(placeholder->ActiveSelf());
  EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, HidingTheFocusedFieldEndsItsEdit) {
  Click(kOnField);
  events.TextInput("x");
  h.Step();
  field->GetGameObject().SetActive(false);
  // The edit ends inside SetActive, with no frame in between. The event system lets go of the
  // field too, so later keys don't go to a hidden object.
  EXPECT_THAT(ended, ElementsAre("x"));
  EXPECT_EQ(events.Focused(), nullptr);
}

// Covers the path from content to code: the build resolves the "ref" ids and binds the method by
// name, then Enter passes the typed text to it.
TEST(InputFieldContent, EndOfEditCallsTheAuthoredStringMethod) {
  Harness h;
  Json prefab = Json::parse(R"({
    "name": "Start", "id": "start",
    "components": [ { "$type": "Canvas" }, { "$type": "NameSink", "$id": "sink" } ],
    "children": [ { "name": "Name", "id": "name",
      "components": [ { "$type": "RectTransform", "sizeDelta": [600, 100] }, { "$type": "Image" },
                      { "$type": "InputField", "textComponent": {"ref": "label"},
                        "onEndEdit": [ { "target": {"ref": "sink"}, "method": "ChangeUserName" } ] } ],
      "children": [ { "name": "Label", "id": "label",
        "components": [ { "$type": "RectTransform" }, { "$type": "Text", "raycastTarget": false } ] } ] } ]
  })");
  GameObject* root = PrefabReader::Build(h.GetScene(), prefab, [](const std::string&) { return nullptr; });
  auto* sink = root->GetComponent<NameSink>();
  auto& events = EventSystem::Current();
  events.PointerDown(0, {540, 960});
  events.PointerUp(0, {540, 960});
  events.TextInput("Zoé");
  events.Key(KeyCode::Enter);
  // One frame handles the whole queue in order: the press gives the focus, the text goes in, and
  // Enter ends the edit.
  h.Step();
  EXPECT_THAT(sink->names, ElementsAre("Zoé"));

  // A clone's binding goes to the clone's own target.
  GameObject* copy = Instantiate(*root);
  // Focus and EndEdit are called directly, so the clone's event can be checked without the
  // pointer, which could also hit the original.
  copy->GetComponentInChildren<InputField>()->Focus();
  copy->GetComponentInChildren<InputField>()->EndEdit();
  EXPECT_THAT(copy->GetComponent<NameSink>()->names, ElementsAre("Zoé"))
      << "the text is copied with the field";
  // Still one entry. A binding copied with its old target would have added a second name here.
  EXPECT_THAT(sink->names, ElementsAre("Zoé"));
}

TEST(InputFieldContent, BindingToAMissingStringMethodIsAContentError) {
  Harness h;
  Json prefab = Json::parse(R"({
    "name": "Start", "components": [ { "$type": "NameSink", "$id": "sink" },
      { "$type": "InputField", "onEndEdit": [ { "target": {"ref": "sink"}, "method": "Nope" } ] } ] })");
  // The bad name is reported when the prefab is built, not later when a player ends an edit.
  EXPECT_THROW(PrefabReader::Build(h.GetScene(), prefab, [](const std::string&) { return nullptr; }),
               ContentError);
}

}  // namespace
