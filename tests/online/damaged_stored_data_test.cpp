// Stored values that the login cannot read whole: what can be used survives a login and a played game, and
// the stored text is copied aside (private, under the key with ".unreadable") before its first write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "gameplay/game_manager.h"
#include "online_fixture.h"
#include "server/database.h"

namespace online_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A database file of its own for each test, so that a stored text can also be one the service would refuse.
std::string FreshDatabase() {
  static std::atomic<int> next{0};
  fs::path path = fs::temp_directory_path() /
                  ("cv_damaged_" + std::to_string(::getpid()) + "_" + std::to_string(next++) + ".sqlite");
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
  return path.string();
}

class DamagedStoredData : public OnlineTest {
 protected:
  explicit DamagedStoredData(std::string path = FreshDatabase())
      : OnlineTest(path), database(std::move(path)) {}
  ~DamagedStoredData() override {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(database + suffix);
  }

  /// Replaces a stored value behind the service's back, as another program or version might have left it.
  void OverwriteStored(const std::string& playerId, const std::string& key, const std::string& text) {
    auto db = server::Database::Open(database);
    ASSERT_TRUE(db) << db.Error().message;
    db.Value()
        ->Prepare("UPDATE user_data SET value = ? WHERE player_id = ? AND data_key = ?")
        .Bind(1, text)
        .Bind(2, playerId)
        .Bind(3, key)
        .Run();
    ASSERT_EQ(db.Value()->Changes(), 1);
  }

  /// A game from start to end that scores fewer rows than the stored best; the give-up keeps a best it does
  /// not beat, and both the start and the end save the profile.
  void PlayAGame(BackendManager& service, int32_t score) {
    GameManager* game = GameManager::Instance();
    game->StartGame();
    ASSERT_TRUE(h.StepUntil([&] { return game->GameSceneObject() != nullptr; }, 10));
    if (score > service.UserData->最好成绩) service.UserData->最好成绩 = score;
    game->EndGame();
    h.Step(5);
  }

  std::vector<std::string> Warnings(const LogCapture& log) { return log.Texts(LogLevel::Warning); }

  std::string database;
};

struct DamagedProfile {
  const char* name;
  std::string stored;
  /// Stored straight into the database: the service would refuse the text.
  bool behindTheService;
  /// The profile the login reads from it, as its text.
  std::string read;
  /// The text kept under "UserData.unreadable".
  std::string kept;
};
void PrintTo(const DamagedProfile& c, std::ostream* os) {
  *os << c.name;
}

class DamagedProfileThroughAGame : public DamagedStoredData,
                                   public ::testing::WithParamInterface<DamagedProfile> {};

TEST_P(DamagedProfileThroughAGame, KeepsTheGoodMembersAndTheStoredText) {
  const DamagedProfile& c = GetParam();
  const std::string device = std::string("damaged-profile-") + c.name;
  Player before = OtherPlayer(device);
  Store(*before.client, {{"UserData", c.behindTheService ? "{}" : c.stored}}, DataPermission::Private);
  if (c.behindTheService) OverwriteStored(before.id, "UserData", c.stored);

  LogCapture log;
  BackendManager* service = LogIn(device);
  // A text that is no record gives the record the first save would have held.
  UserData fresh;
  fresh.DisplayName = before.id;
  EXPECT_EQ(service->UserData->ToJson(), c.read.empty() ? fresh.ToJson() : c.read);
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], HasSubstr("\"UserData\""));
  h.Step(3);
  EXPECT_EQ(StoredData(*before.client)["UserData"].Value, c.stored) << "the login writes nothing over it";

  PlayAGame(*service, 30);
  const int32_t best = std::max(service->UserData->最好成绩, 30);
  EXPECT_EQ(service->UserData->最好成绩, best);
  std::map<std::string, UserDataRecord> stored = StoredData(*before.client);
  EXPECT_EQ(stored["UserData"].Value, service->UserData->ToJson());
  EXPECT_EQ(stored["UserData.unreadable"].Value, c.kept);
  EXPECT_EQ(stored["UserData.unreadable"].Permission, DataPermission::Private);
  EXPECT_THAT(log.Errors(), SizeIs(1)) << "nothing more goes wrong";
  ASSERT_THAT(Warnings(log), SizeIs(1)) << "the copy is logged once";
  EXPECT_THAT(Warnings(log)[0], HasSubstr("\"UserData.unreadable\""));

  // The next start reads the saved profile whole, with the good members of the damaged one.
  const std::string saved = stored["UserData"].Value;
  LogCapture next;
  BackendManager* again = LogIn(device);
  EXPECT_EQ(again->UserData->ToJson(), saved);
  EXPECT_THAT(next.Errors(), IsEmpty());
}

const std::string kStored =
    R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[1,0,2]})";
const std::string kRead = kStored;

std::string Many(const std::string& item, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += (i ? "," : "") + item;
  return out;
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "hex:";
  for (unsigned char b : bytes) out += {kDigits[b >> 4], kDigits[b & 15]};
  return out;
}

const std::string kBrokenName = R"({"DisplayName":")" + std::string("\xff\xfe") +
                                R"(","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[1,0,2]})";

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedProfileThroughAGame,
    ::testing::Values(
        DamagedProfile{"CutOff", kStored.substr(0, kStored.size() - 8), false,
                       R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[]})",
                       kStored.substr(0, kStored.size() - 8)},
        DamagedProfile{"LanguageOutOfRange",
                       R"({"DisplayName":"小明","语言枚举":8,"玩过":true,"最好成绩":57})", false,
                       R"({"DisplayName":"小明","语言枚举":0,"玩过":true,"最好成绩":57,"初始加成":[]})",
                       R"({"DisplayName":"小明","语言枚举":8,"玩过":true,"最好成绩":57})"},
        DamagedProfile{"NumberForTheName", R"({"DisplayName":5,"语言枚举":2,"玩过":true,"最好成绩":57})",
                       false, R"({"DisplayName":"","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[]})",
                       R"({"DisplayName":5,"语言枚举":2,"玩过":true,"最好成绩":57})"},
        DamagedProfile{"FractionForTheBestScore", R"({"DisplayName":"小明","玩过":true,"最好成绩":5.0})",
                       false, R"({"DisplayName":"小明","语言枚举":0,"玩过":true,"最好成绩":0,"初始加成":[]})",
                       R"({"DisplayName":"小明","玩过":true,"最好成绩":5.0})"},
        DamagedProfile{"BeyondTheDoubleRange",
                       R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[1e400]})",
                       false,
                       R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[]})",
                       R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[1e400]})"},
        DamagedProfile{"NameNotUtf8", kBrokenName, true,
                       R"({"DisplayName":"","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[1,0,2]})",
                       Hex(kBrokenName)},
        DamagedProfile{"HugeBonusArrayOfText",
                       R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[)" +
                           Many(R"("x")", 2000) + "]}",
                       false,
                       R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[]})",
                       R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":57,"初始加成":[)" +
                           Many(R"("x")", 2000) + "]}"},
        DamagedProfile{"ExtraMembersThatCannotBeRead",
                       kStored.substr(0, kStored.size() - 1) + R"(,"旧的":1e400,"别的":[1,})", false, kRead,
                       kStored.substr(0, kStored.size() - 1) + R"(,"旧的":1e400,"别的":[1,})"},
        DamagedProfile{"NotARecordAtAll", R"(["小明",57])", false, "", R"(["小明",57])"}),
    [](const auto& p) { return std::string(p.param.name); });

AchievementsStruct Colour(uint8_t r, uint8_t g, uint8_t b) {
  return {Color32{r, g, b, 255}, {{语言枚举::English, "Colour"}}};
}

TEST_F(DamagedStoredData, DamagedColourValuesAreCopiedBeforeTheUnlockAndTheHighScoreWriteThem) {
  const std::string device = "damaged-colours";
  Player before = OtherPlayer(device);
  const std::string unlocked = R"([1,"x",0)";
  const std::string bestRun = "[300,1e400,15]";
  Store(*before.client, {{"UserData", kStored}, {"已经解锁的颜色", unlocked}}, DataPermission::Private);
  Store(*before.client, {{"最好成绩用的颜色", bestRun}}, DataPermission::Public);

  LogCapture log;
  BackendManager* service = LogIn(device);
  EXPECT_THAT(service->已经解锁的颜色, ElementsAre(1)) << "the 0 at the cut-off end may have lost digits";
  EXPECT_EQ(service->最好成绩用的颜色, Color(300.f / 255.f, 0, 15.f / 255.f, 1));
  ASSERT_THAT(log.Errors(), SizeIs(2));
  EXPECT_THAT(log.Errors()[0], HasSubstr("\"最好成绩用的颜色\""));
  EXPECT_THAT(log.Errors()[1], HasSubstr("\"已经解锁的颜色\""));
  h.Step(3);

  MakeColourTable({Colour(10, 20, 30), Colour(44, 7, 15), Colour(5, 5, 5)});
  MakeGameScene(44, 7, 15.f);
  recorder->sent.clear();
  service->UnlockColor(5, 5, 5);
  service->SubmitHighScore(80);
  h.Step(5);
  std::vector<std::string> keys;
  for (const json& write : recorder->Of("UpdateUserData")) {
    ASSERT_THAT(write["data"], SizeIs(1));
    const std::string key = write["data"].begin().key();
    keys.push_back(key);
    EXPECT_EQ(write["permission"], key == "最好成绩用的颜色" ? "public" : "private") << key;
  }
  EXPECT_THAT(keys, ElementsAre("已经解锁的颜色.unreadable", "最好成绩用的颜色.unreadable", "已经解锁的颜色",
                                "最好成绩用的颜色"));
  std::map<std::string, UserDataRecord> stored = StoredData(*before.client);
  EXPECT_EQ(stored["已经解锁的颜色"].Value, "[1,2]");
  EXPECT_EQ(stored["已经解锁的颜色.unreadable"].Value, unlocked);
  EXPECT_EQ(stored["最好成绩用的颜色"].Value, "[44,7,15]");
  EXPECT_EQ(stored["最好成绩用的颜色.unreadable"].Value, bestRun);
  EXPECT_EQ(stored["最好成绩用的颜色.unreadable"].Permission, DataPermission::Private)
      << "only the player reads it";
  EXPECT_THAT(Warnings(log), SizeIs(2));
}

TEST_F(DamagedStoredData, ACopyTheBackendRefusesHoldsTheWriteBackUntilALaterWriteCanCopy) {
  const std::string device = "damaged-no-room";
  Player before = OtherPlayer(device);
  const std::string damaged = R"({"DisplayName":"小明","最好成绩":57,"玩过":"yes"})";
  Store(*before.client, {{"UserData", damaged}}, DataPermission::Private);
  // The backend keeps at most 100 keys for a player: no room is left for the copy.
  for (int batch = 0; batch < 10; ++batch) {
    std::map<std::string, std::string> filler;
    for (int i = 0; i < 10 && batch * 10 + i < 99; ++i)
      filler["filler-" + std::to_string(batch * 10 + i)] = "1";
    Store(*before.client, filler, DataPermission::Private);
  }
  BackendManager* service = LogIn(device);
  h.Step(3);

  LogCapture log;
  PlayAGame(*service, 30);
  EXPECT_EQ(StoredData(*before.client)["UserData"].Value, damaged) << "not written over without its copy";
  // Each of the two saves tries the copy again.
  ASSERT_THAT(log.Errors(), SizeIs(2));
  for (const std::string& line : log.Errors()) {
    EXPECT_THAT(line, HasSubstr("could not be kept under \"UserData.unreadable\""));
    EXPECT_THAT(line, HasSubstr("DataTooLarge"));
  }

  // Once there is room, the next save copies the text and then writes the profile.
  auto db = server::Database::Open(database);
  ASSERT_TRUE(db);
  db.Value()->Prepare("DELETE FROM user_data WHERE data_key = 'filler-0'").Run();
  service->SendUserDataToBackend("UserData", *service->UserData, DataPermission::Private);
  h.Step(5);
  std::map<std::string, UserDataRecord> stored = StoredData(*before.client);
  EXPECT_EQ(stored["UserData.unreadable"].Value, damaged);
  EXPECT_EQ(stored["UserData"].Value,
            R"({"DisplayName":"小明","语言枚举":0,"玩过":false,"最好成绩":57,"初始加成":[]})");
}

}  // namespace
}  // namespace online_test
