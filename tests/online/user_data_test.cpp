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
  // The name goes through a file, so quotes, backslashes and control characters need no escaping
  // in the script. The other fields are pasted in as Python source: booleans as True or False, and
  // the bonus as a literal such as [2, 0, 1] or None.
  return oracle::RunPython(std::string("import json, sys\n") +
                               "name = open(sys.argv[1], encoding='utf-8').read()\n"
                               "value = {'DisplayName': name, '语言枚举': " +
                               std::to_string(language) + ", '玩过': " + (played ? "True" : "False") +
                               ", '最好成绩': " + std::to_string(best) + ", '初始加成': " + bonus + "}\n" +
                               "print(" + oracle::kDump + ")\n",
                           {name});
}

// The literal pins field order, spacing and defaults; the comparison with Python shows that the
// literal itself is what a JSON writer gives.
TEST(UserDataJson, ANewRecordIsExactlyTheDocumentedText) {
  const std::string text = UserData{}.ToJson();
  EXPECT_EQ(text, R"({"DisplayName":"","语言枚举":0,"玩过":false,"最好成绩":0,"初始加成":[]})");
  EXPECT_EQ(text, PythonRecord("", 0, false, 0, "[]"));
}

// The bonus is given twice, as the C++ value and as Python source, and the two must describe the
// same list. An absent optional pairs with None, which both sides write as null.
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

// Compares whole texts, so a change in key order, white space or escaping fails even where the
// JSON would mean the same.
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

// The numbers reach both ends of int32_t. The lower end is written -2147483647 - 1 because
// 2147483648 does not fit an int, and its negation would be a wider type that the braced list
// refuses to narrow.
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
  // The loop runs over the keys of the default record, not over the stored ones. That drops
  // unknown members and keeps the output in the order of ToJson, whatever the order of the stored
  // text.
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
  ASSERT_TRUE(record.value.has_value());
  EXPECT_TRUE(record.intact);
  EXPECT_EQ(record.value->ToJson(), PythonRead(GetParam().stored));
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
  auto nulled = UserData::FromJson(R"({"初始加成":null})").value;
  ASSERT_TRUE(nulled);
  EXPECT_FALSE(nulled->初始加成.has_value());
  auto missing = UserData::FromJson(R"({"DisplayName":"x"})").value;
  ASSERT_TRUE(missing);
  ASSERT_TRUE(missing->初始加成.has_value());
  EXPECT_TRUE(missing->初始加成->empty());
}

// A damaged stored record: every member that can be used is kept, the others take a new record's values,
// and one error line names them.
struct DamagedCase {
  const char* name;
  std::string text;
  /// The record read, as its text; empty when the text is no record at all.
  std::string record;
  /// What the error line names.
  const char* names;
};
void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

class UserDataDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(UserDataDamaged, KeepsTheGoodMembersAndNamesTheOthersInOneErrorLine) {
  const DamagedCase& c = GetParam();
  engine::LogCapture log;
  StoredJson::Salvaged<UserData> read = UserData::FromJson(c.text);
  EXPECT_FALSE(read.intact) << "its stored text must be kept before it is written over";
  if (c.record.empty()) {
    EXPECT_FALSE(read.value.has_value());
  } else {
    ASSERT_TRUE(read.value.has_value());
    EXPECT_EQ(read.value->ToJson(), c.record);
  }
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("\"UserData\""));
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr(c.names));
  EXPECT_LT(log.Errors()[0].size(), 600u) << "one readable line, however much is wrong";
}

// The stored record of a player who has played, with one member spoilt in each case below.
const std::string kGood =
    R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[1,0,2]})";

std::string Spoilt(const std::string& member, const std::string& value) {
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(kGood);
  std::string text = j.dump();
  const std::string key = "\"" + member + "\":";
  const size_t at = text.find(key) + key.size();
  const size_t end = text.find_first_of(",}", text[at] == '[' ? text.find(']', at) : at);
  return text.substr(0, at) + value + text.substr(end);
}

std::string Repeated(const std::string& item, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += (i ? "," : "") + item;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    StoredTexts, UserDataDamaged,
    ::testing::Values(
        DamagedCase{"Empty", "", "", "empty"}, DamagedCase{"NotJson", "garbage", "", "not JSON"},
        DamagedCase{"AnArray", "[1,2]", "", "not a JSON object"},
        DamagedCase{"CutOffInTheLastMember", kGood.substr(0, kGood.size() - 6),
                    R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[]})",
                    "\"初始加成\""},
        DamagedCase{"CutOffAfterANumber", R"({"DisplayName":"小明","玩过":true,"最好成绩":57)",
                    R"({"DisplayName":"小明","语言枚举":0,"玩过":true,"最好成绩":0,"初始加成":[]})",
                    "\"最好成绩\""},
        DamagedCase{"TextForTheBestScore", Spoilt("最好成绩", R"("12")"),
                    R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":0,"初始加成":[1,0,2]})",
                    "\"最好成绩\" is not a 32-bit integer"},
        DamagedCase{"FractionForTheBestScore", Spoilt("最好成绩", "5.0"),
                    R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":0,"初始加成":[1,0,2]})",
                    "\"最好成绩\" is not a 32-bit integer"},
        DamagedCase{"BestScoreBeyondInt32", Spoilt("最好成绩", "2147483648"),
                    R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":0,"初始加成":[1,0,2]})",
                    "\"最好成绩\""},
        DamagedCase{"BestScoreBeyondDouble", Spoilt("最好成绩", "1e400"),
                    R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":0,"初始加成":[1,0,2]})",
                    "\"最好成绩\" cannot be read (a number beyond the range of a double)"},
        DamagedCase{"UnknownLanguage", Spoilt("语言枚举", "8"),
                    R"({"DisplayName":"小明","语言枚举":0,"玩过":true,"最好成绩":57,"初始加成":[1,0,2]})",
                    "\"语言枚举\" is not a language"},
        DamagedCase{"NumberForThePlayedFlag", Spoilt("玩过", "1"),
                    R"({"DisplayName":"小明","语言枚举":2,"玩过":false,"最好成绩":57,"初始加成":[1,0,2]})",
                    "\"玩过\" is not true or false"},
        DamagedCase{"NumberForTheName", Spoilt("DisplayName", "5"),
                    R"({"DisplayName":"","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[1,0,2]})",
                    "\"DisplayName\" is not a string"},
        DamagedCase{"NameNotUtf8", Spoilt("DisplayName", "\"\xff\xfe\""),
                    R"({"DisplayName":"","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[1,0,2]})",
                    "\"DisplayName\" cannot be read (text that is not valid UTF-8)"},
        DamagedCase{"BonusNotAList", Spoilt("初始加成", R"({"0":1})"),
                    R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[]})",
                    "\"初始加成\" is not an array"},
        DamagedCase{"BonusBeyondDouble", Spoilt("初始加成", "[1,1e400,2]"),
                    R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[]})",
                    "\"初始加成\" cannot be read"},
        DamagedCase{"HugeBonusOfText", Spoilt("初始加成", "[" + Repeated(R"("x")", 3000) + "]"),
                    R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[]})",
                    "\"初始加成\" is not an array of 32-bit integers"},
        DamagedCase{"ManyUnreadableExtraMembers",
                    kGood.substr(0, kGood.size() - 1) + "," + Repeated(R"("x":1e400)", 2000) + "}", kGood,
                    "and 1995 more"},
        DamagedCase{"TextAfterTheEnd", kGood + "}", kGood, "the text is damaged"},
        DamagedCase{"UnreadableMemberName", R"({"最好成绩":57,"\q":1})",
                    R"({"DisplayName":"","语言枚举":0,"玩过":false,"最好成绩":57,"初始加成":[]})",
                    "a member"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(UserDataRead, ExtraMembersAndAHugeBonusListOfNumbersAreNoDamage) {
  engine::LogCapture log;
  const std::string bonus = "[" + Repeated("1", 4000) + "]";
  auto read = UserData::FromJson(R"({"最好成绩":9,"旧的字段":[)" + Repeated("[1,2]", 500) +
                                 R"(],"初始加成":)" + bonus + "}");
  ASSERT_TRUE(read.value);
  EXPECT_TRUE(read.intact);
  EXPECT_EQ(read.value->最好成绩, 9);
  EXPECT_THAT(read.value->初始加成.value(), SizeIs(4000));
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

TEST(UserDataRoundTrip, AWrittenRecordReadsBackTheSame) {
  UserData record;
  record.DisplayName = "名字 \"quoted\"";
  record.语言枚举 = 语言枚举::Русский;
  record.玩过 = true;
  record.最好成绩 = 120;
  record.初始加成 = std::vector<int32_t>{3, 1, 1};
  auto back = UserData::FromJson(record.ToJson());
  ASSERT_TRUE(back.value);
  EXPECT_TRUE(back.intact);
  EXPECT_EQ(back.value->ToJson(), record.ToJson());
}

// The single byte 0xFF becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD. The
// write goes on with the rest of the record instead of failing.
TEST(UserDataWrite, ANameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  UserData record;
  record.DisplayName = "a\xff";
  EXPECT_EQ(
      record.ToJson(),
      "{\"DisplayName\":\"a\xEF\xBF\xBD\",\"语言枚举\":0,\"玩过\":false,\"最好成绩\":0,\"初始加成\":[]}");
}

}  // namespace
