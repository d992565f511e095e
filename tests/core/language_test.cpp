// LanguageData, LanguageManager and 语言枚举: lookups in the profile's language, the table fix-up, names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/event_manager.h"
#include "core/language_data.h"
#include "core/language_manager.h"
#include "core/main_manager.h"
#include "engine/assets/prefab_reader.h"
#include "engine/loop/harness.h"
#include "online/backend_manager.h"
#include "test_names.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

namespace {

// Builds LanguageData tables from inline JSON and checks the texts they give, the Chinese text
// filled in while reading, and the conversion between languages, names and numbers. The reference
// resolver returns null because these tables refer to no other assets, and the cast gives null if
// the JSON describes another asset type. The fixture puts a profile on a BackendManager, and
// GetLanguage reads the language from it at the time of the call, so a change of profile shows in
// the next lookup on the same table. The last test needs no table and follows
// LanguageManager::Instance as managers wake and are destroyed.
std::shared_ptr<LanguageData> ReadTable(const std::string& json) {
  auto asset = ReadDataAsset(Json::parse(json), [](const std::string&) { return nullptr; });
  return std::dynamic_pointer_cast<LanguageData>(asset);
}

class LanguageTest : public ::testing::Test {
 protected:
  LanguageTest() {
    backend = CreateGameObject("Backend")->AddComponent<BackendManager>();
    backend->UserData = std::make_shared<UserData>();
    table = ReadTable(R"({"$type": "LanguageData", "Languages": {
      "开始游戏": {"中文": "开始游戏", "English": "Start game", "日本語": "ゲームスタート"},
      "OK": {"中文": "好", "English": "OK"},
      "ok": {"中文": "好的", "English": "okay"},
      "只有中文": {"中文": "只有中文"}}})");
  }
  // The events are static and outlive the harness, so they are cleared here. The body runs while h
  // still exists, since members are destroyed after it.
  ~LanguageTest() override { EventManager::RemoveAllEvents(); }

  // Declared first so that the engine exists when the constructor body creates objects.
  Harness h{1, 1.f / 64};
  BackendManager* backend;
  std::shared_ptr<LanguageData> table;
};

struct LookupCase {
  const char* name;
  语言枚举 language;
  const char* key;
  const char* text;
};
// GoogleTest finds this through the argument's namespace and uses it to show the language and key
// of a failing case.
void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << LanguageName(c.language) << " '" << c.key << "'";
}

class Lookup : public LanguageTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Lookup, GivesTheKeysTextInTheProfilesLanguage) {
  backend->UserData->语言枚举 = GetParam().language;
  EXPECT_EQ(table->GetLanguage(GetParam().key), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Lookup,
    ::testing::Values(LookupCase{"NoLanguageReadsAsChinese", 语言枚举::None, "开始游戏", "开始游戏"},
                      LookupCase{"English", 语言枚举::English, "开始游戏", "Start game"},
                      LookupCase{"MissingKey", 语言枚举::English, "没有这个", "noText"},
                      LookupCase{"EmptyKey", 语言枚举::None, "", "noText"},
                      LookupCase{"UpperCaseKey", 语言枚举::English, "OK", "OK"},
                      LookupCase{"LowerCaseKeyIsAnother", 语言枚举::English, "ok", "okay"},
                      LookupCase{"MixedCaseKeyIsNone", 语言枚举::English, "Ok", "noText"},
                      // A missing translation shows the Chinese text rather than nothing.
                      LookupCase{"MissingTranslationShowsChinese", 语言枚举::Español, "只有中文",
                                 "只有中文"}),
    test_names::ByName());

TEST_F(LanguageTest, TheNextLookupFollowsSetLanguage) {
  GameObject* go = CreateGameObject("Main");
  MainManager* main = go->AddComponent<MainManager>();
  // This changes the profile and leaves the table as it is; the lookup below picks up the new
  // language by itself.
  main->SetLanguage(语言枚举::日本語);
  EXPECT_EQ(table->GetLanguage("开始游戏"), "ゲームスタート");
}

TEST_F(LanguageTest, WithoutAProfileTextsAreChinese) {
  backend->UserData.reset();
  EXPECT_EQ(table->GetLanguage("OK"), "好");
}

TEST(LanguageTable, TheFixUpGivesEveryEntryItsChineseTextInOnePass) {
  // The entries cover a null value, an empty object, one without Chinese, one keyed by number and
  // one that already has Chinese. Where 中文 is missing, the entry's own key becomes its text.
  auto t = ReadTable(R"({"$type": "LanguageData", "Languages": {
      "无文本": null, "空表": {}, "只有英文": {"English": "English only"}, "二号": {"2": "by number"},
      "齐全": {"中文": "已有", "English": "complete"}}})");
  ASSERT_NE(t, nullptr);
  EXPECT_THAT(t->Languages["无文本"], ElementsAre(Pair(语言枚举::中文, "无文本")));
  EXPECT_THAT(t->Languages["空表"], ElementsAre(Pair(语言枚举::中文, "空表")));
  EXPECT_THAT(t->Languages["只有英文"],
              ElementsAre(Pair(语言枚举::中文, "只有英文"), Pair(语言枚举::English, "English only")));
  // The key "2" is read as the number of English, so numbers and names can both be used in a
  // table.
  EXPECT_THAT(t->Languages["二号"],
              ElementsAre(Pair(语言枚举::中文, "二号"), Pair(语言枚举::English, "by number")));
  // The existing Chinese text stays although it differs from the key "齐全".
  EXPECT_THAT(t->Languages["齐全"],
              ElementsAre(Pair(语言枚举::中文, "已有"), Pair(语言枚举::English, "complete")));
  EXPECT_THAT(t->MissingTexts(), ::testing::Contains("齐全: 日本語"));
}

TEST(LanguageTable, AnUnknownLanguageIsAContentErrorNamingThePlace) {
  try {
    ReadTable(R"({"$type": "LanguageData", "Languages": {"好": {"Deutsch": "gut"}}})");
    // Reached only if reading did not throw; the message is checked in the handler, which a plain
    // throw check could not do.
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Languages.好.Deutsch"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("unknown language 'Deutsch'"));
  }
}

TEST(LanguageNames, EveryLanguageReadsBackFromItsNameAndNumber) {
  for (语言枚举 l : kLanguages) {
    EXPECT_EQ(LanguageFromName(LanguageName(l)), l);
    EXPECT_EQ(LanguageFromName(std::to_string(static_cast<int>(l))), l);
  }
  EXPECT_EQ(LanguageName(语言枚举::Русский), "Русский");
  EXPECT_EQ(LanguageFromName("english"), std::nullopt);
  // No language has the number 8, so a numeric string is checked against the known values and not
  // simply cast.
  EXPECT_EQ(LanguageFromName("8"), std::nullopt);
  EXPECT_EQ(LanguageName(static_cast<语言枚举>(42)), "");
}

TEST(LanguageManagerInstance, TheLastOneToWakeIsReachedAndOnlyItsDestructionClearsIt) {
  Harness h(1, 1.f / 64);
  auto* first = CreateGameObject("A")->AddComponent<LanguageManager>();
  EXPECT_EQ(LanguageManager::Instance(), first);
  auto* second = CreateGameObject("B")->AddComponent<LanguageManager>();
  EXPECT_EQ(LanguageManager::Instance(), second);
  Destroy(first);
  h.Step();
  EXPECT_EQ(LanguageManager::Instance(), second);
  Destroy(second);
  h.Step();
  EXPECT_FALSE(LanguageManager::Instance());
}

}  // namespace
