#include <gtest/gtest.h>

#include "service_fixture.h"

namespace server {
namespace {

class UserDataTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    owner_ = Login("device-owner");
    other_ = Login("device-other");
    ASSERT_TRUE(service_->UpdateUserData(
        owner_.sessionTicket, {{"UserData", R"({"DisplayName":""})"}, {"已经解锁的颜色", "[4,0,9]"}},
        Permission::kPrivate));
    ASSERT_TRUE(service_->UpdateUserData(owner_.sessionTicket, {{"最好成绩用的颜色", "[300,7,15]"}},
                                         Permission::kPublic));
  }

  // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
  // failed read the caller gets empty data, so its own checks on size or keys fail as well.
  PlayerData OwnData() {
    Result<UserDataResult> read = service_->GetUserData(owner_.sessionTicket, std::nullopt, std::nullopt);
    EXPECT_TRUE(read);
    return read ? read.Value().data : PlayerData{};
  }

  LoginResult owner_;
  LoginResult other_;
};

TEST_F(UserDataTest, OwnerReadsEveryKeyWithItsPermission) {
  PlayerData data = OwnData();
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data.at("已经解锁的颜色").value, "[4,0,9]");
  EXPECT_EQ(data.at("已经解锁的颜色").permission, Permission::kPrivate);
  EXPECT_EQ(data.at("最好成绩用的颜色").value, "[300,7,15]");
  EXPECT_EQ(data.at("最好成绩用的颜色").permission, Permission::kPublic);
  // Reading oneself by id is the same as reading without one.
  Result<UserDataResult> byId = service_->GetUserData(owner_.sessionTicket, owner_.playerId, std::nullopt);
  ASSERT_TRUE(byId);
  EXPECT_EQ(byId.Value().data.size(), 3u);
}

TEST_F(UserDataTest, AnotherPlayerSeesOnlyPublicKeys) {
  // Without a key list the request asks for everything, yet one of the owner's three keys comes
  // back and the call still succeeds.
  Result<UserDataResult> all = service_->GetUserData(other_.sessionTicket, owner_.playerId, std::nullopt);
  ASSERT_TRUE(all);
  ASSERT_EQ(all.Value().data.size(), 1u);
  EXPECT_EQ(all.Value().data.at("最好成绩用的颜色").value, "[300,7,15]");

  // Naming a private key explicitly does not reveal it either.
  Result<UserDataResult> asked =
      service_->GetUserData(other_.sessionTicket, owner_.playerId,
                            std::vector<std::string>{"UserData", "最好成绩用的颜色", "missing"});
  ASSERT_TRUE(asked);
  // Of the three names one is private, one public and one absent. The private and the absent key
  // look the same to the caller: no entry and no error.
  ASSERT_EQ(asked.Value().data.size(), 1u);
  EXPECT_TRUE(asked.Value().data.contains("最好成绩用的颜色"));
}

TEST_F(UserDataTest, KeyListFiltersTheAnswer) {
  Result<UserDataResult> read = service_->GetUserData(owner_.sessionTicket, std::nullopt,
                                                      std::vector<std::string>{"UserData", "absent"});
  ASSERT_TRUE(read);
  ASSERT_EQ(read.Value().data.size(), 1u);
  EXPECT_TRUE(read.Value().data.contains("UserData"));
  // An empty list is not the same as no list: it selects nothing, while std::nullopt selects every
  // key the caller may read.
  Result<UserDataResult> none =
      service_->GetUserData(owner_.sessionTicket, std::nullopt, std::vector<std::string>{});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none.Value().data.empty());
}

TEST_F(UserDataTest, UnknownPlayerIsAccountNotFound) {
  for (std::string id : {"0000000000000000", "not an id", ""}) {
    EXPECT_EQ(Outcome(service_->GetUserData(other_.sessionTicket, id, std::nullopt)), "AccountNotFound")
        << id;
  }
  // Players of another title are strangers too.
  LoginResult elsewhere = Login("device-owner", "CV02");
  EXPECT_EQ(Outcome(service_->GetUserData(elsewhere.sessionTicket, owner_.playerId, std::nullopt)),
            "AccountNotFound");
}

TEST_F(UserDataTest, WriteReplacesWholeValueAndPermissionAndBumpsVersion) {
  // Moves the time away from that of the SetUp writes, so the lastUpdated check below can tell a
  // new stamp from an old one.
  clock_.Advance(std::chrono::seconds(5));
  Result<std::int64_t> version =
      service_->UpdateUserData(owner_.sessionTicket, {{"最好成绩用的颜色", "[1,2,3]"}}, Permission::kPrivate);
  ASSERT_TRUE(version);
  // SetUp made two writes, so this is the third. The number returned is also the one stamped on
  // the written record.
  EXPECT_EQ(version.Value(), 3);
  PlayerData data = OwnData();
  const UserDataRecord& record = data.at("最好成绩用的颜色");
  EXPECT_EQ(record.value, "[1,2,3]");
  EXPECT_EQ(record.permission, Permission::kPrivate);
  EXPECT_EQ(record.version, 3);
  EXPECT_EQ(record.lastUpdated, clock_.Now());
  // Keys not named in the write stay as they were.
  EXPECT_EQ(data.at("已经解锁的颜色").version, 1);
  Result<UserDataResult> seen = service_->GetUserData(other_.sessionTicket, owner_.playerId, std::nullopt);
  ASSERT_TRUE(seen);
  // The only public key has become private, so the other player gets a successful but empty
  // answer.
  EXPECT_TRUE(seen.Value().data.empty());
}

TEST_F(UserDataTest, WritesPastTheLimitsAreRefusedAndChangeNothing) {
  std::map<std::string, std::string> tenKeys, elevenKeys;
  // The last turn, i = 10, goes to elevenKeys alone; tenKeys stays exactly at the limit.
  for (int i = 0; i < 11; ++i) {
    if (i < 10) tenKeys["k" + std::to_string(i)] = "v";
    elevenKeys["k" + std::to_string(i)] = "v";
  }
  struct Case {
    const char* label;
    std::map<std::string, std::string> data;
    const char* outcome;
  };
  // Most refused cases hold the valid key "fine", some beside a bad key, so a partial write would
  // show. No accepted case may use that key, or the check for its absence would fail in a later
  // case.
  const Case cases[] = {
      {"no keys", {}, "InvalidParams"},
      {"eleven keys", elevenKeys, "InvalidParams"},
      {"empty key", {{"", "v"}, {"fine", "v"}}, "InvalidParams"},
      {"key of 129 bytes", {{std::string(129, 'k'), "v"}, {"fine", "v"}}, "InvalidParams"},
      {"key with a newline", {{"a\nb", "v"}, {"fine", "v"}}, "InvalidParams"},
      {"value of 10001 bytes", {{"fine", std::string(10001, 'v')}}, "DataTooLarge"},
      {"value that is not UTF-8", {{"fine", "\xFF\xFE"}}, "InvalidParams"},
      {"ten keys", tenKeys, "ok"},
      {"key of 128 bytes and value of 10000", {{std::string(128, 'k'), std::string(10000, 'v')}}, "ok"},
  };
  // Stands at 2 after SetUp and rises with accepted writes alone: "ten keys" gets 3 and the last
  // case 4.
  std::int64_t expectedVersion = 2;
  for (const Case& c : cases) {
    // Read anew for each case, because accepted cases add keys of their own.
    PlayerData before = OwnData();
    Result<std::int64_t> write = service_->UpdateUserData(owner_.sessionTicket, c.data, Permission::kPrivate);
    EXPECT_EQ(Outcome(write), c.outcome) << c.label;
    if (write) {
      EXPECT_EQ(write.Value(), ++expectedVersion) << c.label;
    } else {
      PlayerData after = OwnData();
      EXPECT_EQ(after.size(), before.size()) << c.label;
      EXPECT_FALSE(after.contains("fine")) << c.label;
    }
  }
  Result<UserDataResult> read = service_->GetUserData(owner_.sessionTicket, std::nullopt, std::nullopt);
  ASSERT_TRUE(read);
  // Refused writes use up no version number, so the total is still 4.
  EXPECT_EQ(read.Value().dataVersion, expectedVersion);
}

TEST_F(UserDataTest, APlayerKeepsAtMostAHundredKeys) {
  // The owner already holds three keys.
  for (int batch = 0; batch < 97; batch += 10) {
    std::map<std::string, std::string> data;
    // One write takes at most ten keys, hence the batches. The last starts at 90 and holds the
    // seven keys key90 to key96; 3 + 97 makes 100.
    for (int i = batch; i < std::min(batch + 10, 97); ++i) data["key" + std::to_string(i)] = "v";
    ASSERT_TRUE(service_->UpdateUserData(owner_.sessionTicket, data, Permission::kPrivate)) << batch;
  }
  EXPECT_EQ(OwnData().size(), 100u);
  EXPECT_EQ(
      Outcome(service_->UpdateUserData(owner_.sessionTicket, {{"one more", "v"}}, Permission::kPrivate)),
      "DataTooLarge");
  // The store is full, but rewriting a key it already holds adds none, so the limit applies to the
  // resulting number of keys.
  EXPECT_TRUE(service_->UpdateUserData(owner_.sessionTicket, {{"key5", "rewritten"}}, Permission::kPublic));
  EXPECT_EQ(OwnData().at("key5").value, "rewritten");
}

class DisplayNameTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    alice_ = Login("device-alice");
    bob_ = Login("device-bob");
    ASSERT_TRUE(service_->UpdateDisplayName(alice_.sessionTicket, "Alice"));
    ASSERT_TRUE(service_->UpdateDisplayName(bob_.sessionTicket, "Bob"));
  }

  // The LoginResult kept from SetUp was taken before the name was set, so the stored name has to
  // come from a new login. The tests go on using the older ticket afterwards, so a further login
  // must leave it valid.
  std::string NameOf(const std::string& device) {
    LoginResult login = Login(device);
    return login.profile ? login.profile->displayName : "<no profile>";
  }

  LoginResult alice_;
  LoginResult bob_;
};

TEST_F(DisplayNameTest, LengthCountsCharactersAndControlsAreRefused) {
  struct Case {
    const char* label;
    std::string name;
    bool accepted;
  };
  std::string cjk25, cjk26;
  for (int i = 0; i < 25; ++i) cjk25 += "玩";
  cjk26 = cjk25 + "玩";
  const Case cases[] = {
      {"two characters", "ab", false},
      {"three characters", "abc", true},
      {"twenty-five characters", std::string(25, 'x'), true},
      {"twenty-six characters", std::string(26, 'x'), false},
      {"three Chinese characters in nine bytes", "玩家一", true},
      {"twenty-five Chinese characters in 75 bytes", cjk25, true},
      {"twenty-six Chinese characters", cjk26, false},
      {"two characters of four bytes each", "\xF0\x9F\x8E\xAE\xF0\x9F\x8E\xAE", false},
      {"line feed", "ab\ncd", false},
      {"delete", "abc\x7F", false},
      {"C1 next line",
       "ab\xC2\x85"
       "cd",
       false},
      {"invalid UTF-8", "abc\xFF", false},
      {"overlong slash", "ab\xC0\xAF", false},
      {"the player id", alice_.playerId, true},
  };
  std::string current = "Alice";
  for (const Case& c : cases) {
    Result<std::string> update = service_->UpdateDisplayName(alice_.sessionTicket, c.name);
    EXPECT_EQ(Outcome(update), c.accepted ? "ok" : "InvalidParams") << c.label;
    if (update) current = update.Value();
    EXPECT_EQ(NameOf("device-alice"), current) << c.label;
  }
}

TEST_F(DisplayNameTest, ANameIsUniqueWithinTheTitleIgnoringAsciiCase) {
  for (const char* taken : {"Alice", "alice", "ALICE"}) {
    EXPECT_EQ(Outcome(service_->UpdateDisplayName(bob_.sessionTicket, taken)), "NameNotAvailable") << taken;
  }
  EXPECT_EQ(NameOf("device-bob"), "Bob");
  EXPECT_EQ(NameOf("device-alice"), "Alice");
  // Setting one's own name again, or changing only its case, is no clash.
  EXPECT_TRUE(service_->UpdateDisplayName(alice_.sessionTicket, "Alice"));
  EXPECT_TRUE(service_->UpdateDisplayName(alice_.sessionTicket, "ALICE"));
  EXPECT_EQ(NameOf("device-alice"), "ALICE");
  // A freed name can be taken.
  EXPECT_TRUE(service_->UpdateDisplayName(alice_.sessionTicket, "Alicia"));
  EXPECT_TRUE(service_->UpdateDisplayName(bob_.sessionTicket, "Alice"));
}

TEST_F(DisplayNameTest, AnotherTitleMayReuseAName) {
  LoginResult elsewhere = Login("device-carol", "CV02");
  EXPECT_TRUE(service_->UpdateDisplayName(elsewhere.sessionTicket, "Alice"));
}

}  // namespace
}  // namespace server

namespace server {
namespace {

// Names that look alike on the leaderboard are one name, whichever of the two comes first.
struct LookAlike {
  const char* label;
  std::string first;
  std::string second;
};

class LookAlikeNames : public DisplayNameTest, public ::testing::WithParamInterface<LookAlike> {};

TEST_P(LookAlikeNames, TheSecondIsNotAvailable) {
  const LookAlike& pair = GetParam();
  ASSERT_TRUE(service_->UpdateDisplayName(alice_.sessionTicket, pair.first));
  Result<std::string> second = service_->UpdateDisplayName(bob_.sessionTicket, pair.second);
  // A name with an invisible character is refused for itself; any other look-alike is taken.
  EXPECT_NE(Outcome(second), "ok");
  EXPECT_EQ(NameOf("device-bob"), "Bob");
  // The owner may write its own name in another form.
  EXPECT_TRUE(service_->UpdateDisplayName(alice_.sessionTicket, pair.first));
}

INSTANTIATE_TEST_SUITE_P(Pairs, LookAlikeNames,
                         ::testing::Values(LookAlike{"AsciiCase", "Player", "PLAYER"},
                                           LookAlike{"UmlautCase", "Jäger", "JÄGER"},
                                           LookAlike{"FullWidth", "Player", "\xEF\xBC\xB0layer"},
                                           LookAlike{"ComposedAndDecomposed", "Caf\xC3\xA9", "Cafe\xCC\x81"},
                                           LookAlike{"TrailingSpace", "Player", "Player "},
                                           LookAlike{"ZeroWidthSpace", "Player", "Pla\xE2\x80\x8Byer"},
                                           LookAlike{"CyrillicEr", "Player", "\xD0\xA0layer"}),
                         [](const ::testing::TestParamInfo<LookAlike>& p) { return p.param.label; });

TEST_F(DisplayNameTest, NamesWithoutAVisibleCharacterOrWithHiddenOnesAreRefusedWithTheReason) {
  struct Case {
    const char* label;
    std::string name;
    const char* reason;
  };
  const Case cases[] = {
      {"three spaces", "   ", "3 to 25 characters"},
      {"three ideographic spaces", "\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80", "3 to 25 characters"},
      {"zero-width spaces only", "\xE2\x80\x8B\xE2\x80\x8B\xE2\x80\x8B", "format or text-direction"},
      {"combining marks only", "\xCC\x81\xCC\x81\xCC\x81", "visible character"},
      {"Hangul fillers only", "\xE3\x85\xA4\xE3\x85\xA4\xE3\x85\xA4", "visible character"},
      {"right-to-left override",
       "abc\xE2\x80\xAE"
       "def",
       "format or text-direction"},
      {"right-to-left isolate",
       "abc\xE2\x81\xA7"
       "def",
       "format or text-direction"},
      {"line separator",
       "abc\xE2\x80\xA8"
       "def",
       "control characters"},
      {"tab inside", "ab\tcd", "control characters"},
  };
  for (const Case& c : cases) {
    Result<std::string> update = service_->UpdateDisplayName(alice_.sessionTicket, c.name);
    ASSERT_FALSE(update) << c.label;
    EXPECT_EQ(update.Error().name, "InvalidParams") << c.label;
    EXPECT_NE(update.Error().message.find(c.reason), std::string::npos)
        << c.label << ": " << update.Error().message;
    EXPECT_EQ(NameOf("device-alice"), "Alice") << c.label;
  }
}

TEST_F(DisplayNameTest, WhiteSpaceAroundTheNameIsTrimmedAndOtherScriptsStayAllowed) {
  ASSERT_TRUE(service_->UpdateDisplayName(alice_.sessionTicket, "  Alice Liddell \xE3\x80\x80"));
  EXPECT_EQ(NameOf("device-alice"), "Alice Liddell");
  for (const char* name : {"Игрок", "玩家一号", "플레이어", "Ärger-Kaiser", "عازف"}) {
    EXPECT_TRUE(service_->UpdateDisplayName(bob_.sessionTicket, name)) << name;
    EXPECT_EQ(NameOf("device-bob"), name);
  }
}

}  // namespace
}  // namespace server
