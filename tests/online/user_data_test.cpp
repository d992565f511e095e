// UserData: the exact stored JSON text, and reads of stored texts, each judged by Python's json module.
#include "online/user_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "python_oracle.h"
#include "test_names.h"

using ::testing::ElementsAre;
using ::testing::SizeIs;

namespace {

// Python builds the record from the raw name bytes and the other fields itself.
std::string PythonRecord(const std::string& name, int language, bool played, int best,
                         const std::string& bonus) {
  return oracle::RunPython(std::string("import json, sys\n") +
                               "name = open(sys.argv[1], encoding='utf-8').read()\n"
                               "value = {'DisplayName': name, '语言枚举': " +
                               std::to_string(language) + ", '玩过': " + (played ? "True" : "False") +
                               ", '最好成绩': " + std::to_string(best) + ", '初始加成': " + bonus + "}\n" +
                               "print(" + oracle::kDump + ")\n",
                           {name});
}

TEST(UserDataJson, ANewRecordIsExactlyTheDocumentedText) {
  const std::string text = UserData{}.ToJson();
  EXPECT_EQ(text, R"({"DisplayName":"","语言枚举":0,"玩过":false,"最好成绩":0,"初始加成":[]})");
  EXPECT_EQ(text, PythonRecord("", 0, false, 0, "[]"));
}

struct WriteCase {
  const char* name;
  std::string displayName;
  语言枚举 language;
  bool played;
  int32_t best;
  std::optional<std::vector<int32_t>> bonus;
  const char* pythonBonus;
};
void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class UserDataWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(UserDataWrite, MatchesPythonsText) {
  const auto& c = GetParam();
  UserData record;
  record.DisplayName = c.displayName;
  record.语言枚举 = c.language;
  record.玩过 = c.played;
  record.最好成绩 = c.best;
  record.初始加成 = c.bonus;
  EXPECT_EQ(record.ToJson(),
            PythonRecord(c.displayName, static_cast<int>(c.language), c.played, c.best, c.pythonBonus));
}

INSTANTIATE_TEST_SUITE_P(
    Records, UserDataWrite,
    ::testing::Values(WriteCase{"PlayerId", "5F3A9C1E2B7D4F60", 语言枚举::English, true, 37,
                                std::vector<int32_t>{2, 0, 1}, "[2, 0, 1]"},
                      WriteCase{"NonAsciiName", "小明 ビル Юля ñandú 😀", 语言枚举::Español, false, 2147483647,
                                std::vector<int32_t>{}, "[]"},
                      WriteCase{"EscapedCharacters", "quote\" back\\slash\nnew\ttab\x01\x1f/",
                                语言枚举::한국어, true, -5, std::vector<int32_t>{-2147483647 - 1},
                                "[-2147483648]"},
                      WriteCase{"NoBonusList", "n", 语言枚举::None, false, 0, std::nullopt, "None"}),
    [](const auto& param) { return std::string(param.param.name); });

// What a reader with default settings gives: the new record's values, overwritten by the members present.
std::string PythonRead(const std::string& stored) {
  return oracle::RunPython(
      std::string("import json, sys\n") +
          "value = {'DisplayName': '', '语言枚举': 0, '玩过': False, '最好成绩': 0, '初始加成': []}\n"
          "stored = json.loads(open(sys.argv[1], encoding='utf-8').read())\n"
          "for key in value:\n"
          "    if key in stored: value[key] = stored[key]\n"
          "print(" +
          oracle::kDump + ")\n",
      {stored});
}

struct ReadCase {
  const char* name;
  std::string stored;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.stored;
}

class UserDataRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(UserDataRead, GivesTheRecordPythonReads) {
  engine::LogCapture log;
  auto record = UserData::FromJson(GetParam().stored);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->ToJson(), PythonRead(GetParam().stored));
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    StoredTexts, UserDataRead,
    ::testing::Values(
        ReadCase{"EveryField",
                 R"({"DisplayName":"a","语言枚举":4,"玩过":true,"最好成绩":12,"初始加成":[1,2,0]})"},
        ReadCase{"NoBonus", R"({"DisplayName":"old player","语言枚举":2,"玩过":true,"最好成绩":9})"},
        ReadCase{"NullBonus", R"({"DisplayName":"b","初始加成":null})"},
        ReadCase{"UnknownMembers", R"({"最好成绩":3,"旧的字段":{"x":[1]},"Extra":null})"},
        ReadCase{"EmptyObject", R"({})"},
        ReadCase{"SpacesAndEscapes", " {\n  \"DisplayName\" : \"\\u5c0f\\u660e\\n\" , \"玩过\" : false }\n"},
        ReadCase{"RepeatedMember", R"({"初始加成":[],"初始加成":[5,5,5]})"}),
    test_names::ByName());

TEST(UserDataRead, NullBonusReadsAsNoListAndAMissingOneAsAnEmptyList) {
  auto nulled = UserData::FromJson(R"({"初始加成":null})");
  ASSERT_TRUE(nulled);
  EXPECT_FALSE(nulled->初始加成.has_value());
  auto missing = UserData::FromJson(R"({"DisplayName":"x"})");
  ASSERT_TRUE(missing);
  ASSERT_TRUE(missing->初始加成.has_value());
  EXPECT_TRUE(missing->初始加成->empty());
}

struct BadCase {
  const char* name;
  std::string text;
  const char* why;
};
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class UserDataRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(UserDataRefused, IsOneErrorLineAndNoRecord) {
  engine::LogCapture log;
  EXPECT_FALSE(UserData::FromJson(GetParam().text).has_value());
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("\"UserData\""));
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr(GetParam().why));
}

INSTANTIATE_TEST_SUITE_P(
    StoredTexts, UserDataRefused,
    ::testing::Values(
        BadCase{"NotJson", "{\"DisplayName\":", "not JSON"}, BadCase{"Empty", "", "not JSON"},
        BadCase{"AnArray", "[1,2]", "not a JSON object"},
        BadCase{"TextForANumber", R"({"最好成绩":"12"})", "\"最好成绩\" is not a 32-bit integer"},
        BadCase{"FractionForANumber", R"({"最好成绩":1.5})", "\"最好成绩\" is not a 32-bit integer"},
        BadCase{"BeyondInt32", R"({"最好成绩":2147483648})", "\"最好成绩\" is not a 32-bit integer"},
        BadCase{"NumberForABool", R"({"玩过":1})", "\"玩过\" is not true or false"},
        BadCase{"NumberForAName", R"({"DisplayName":5})", "\"DisplayName\" is not a string"},
        BadCase{"UnknownLanguage", R"({"语言枚举":8})", "\"语言枚举\" is not a language"},
        BadCase{"BonusNotAList", R"({"初始加成":{"0":1}})", "\"初始加成\" is not an array"},
        BadCase{"BonusElementNotANumber", R"({"初始加成":[1,"2"]})", "\"初始加成\" is not a 32-bit"},
        BadCase{"BrokenUtf8", "{\"DisplayName\":\"\xff\"}", "not JSON"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(UserDataRoundTrip, AWrittenRecordReadsBackTheSame) {
  UserData record;
  record.DisplayName = "名字 \"quoted\"";
  record.语言枚举 = 语言枚举::Русский;
  record.玩过 = true;
  record.最好成绩 = 120;
  record.初始加成 = std::vector<int32_t>{3, 1, 1};
  auto back = UserData::FromJson(record.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToJson(), record.ToJson());
}

TEST(UserDataWrite, ANameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  UserData record;
  record.DisplayName = "a\xff";
  EXPECT_EQ(
      record.ToJson(),
      "{\"DisplayName\":\"a\xEF\xBF\xBD\",\"语言枚举\":0,\"玩过\":false,\"最好成绩\":0,\"初始加成\":[]}");
}

}  // namespace
