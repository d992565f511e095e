#include <gtest/gtest.h>

#include "service_fixture.h"

namespace server {
namespace {

const nlohmann::json kSample = {{"Atk", 100}, {"Hp", 1000}};

class EntityObjectsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    player_ = Login("device-player");
    stranger_ = Login("device-stranger");
  }

  // Without an expected version the write is unconditional; with one, it has to equal the current
  // version.
  Result<std::int64_t> Write(std::vector<EntityObject> objects,
                             std::optional<std::int64_t> expected = std::nullopt) {
    return service_->SetEntityObjects(player_.sessionTicket, player_.playerId, GameService::kPlayerEntityType,
                                      objects, expected);
  }

  LoginResult player_;
  LoginResult stranger_;
};

TEST_F(EntityObjectsTest, EachWriteOfTheOwnEntityRaisesItsVersion) {
  Result<std::int64_t> first = Write({{"MyPlayerData", kSample}});
  ASSERT_TRUE(first);
  EXPECT_EQ(first.Value(), 1);
  // The version belongs to the entity and not to the object: writing two objects in one call
  // raises it by one, from 1 to 2.
  Result<std::int64_t> second = Write({{"MyPlayerData", kSample}, {"Other", nlohmann::json::object()}});
  ASSERT_TRUE(second);
  EXPECT_EQ(second.Value(), 2);
}

// After one write the version is 1, so 0 is behind and 2 is ahead, and both are refused. Neither
// refusal raises it, which is why 1 still matches and gives 2.
TEST_F(EntityObjectsTest, ExpectedVersionMustMatch) {
  ASSERT_TRUE(Write({{"MyPlayerData", kSample}}));
  EXPECT_EQ(Outcome(Write({{"MyPlayerData", kSample}}, 0)), "VersionMismatch");
  EXPECT_EQ(Outcome(Write({{"MyPlayerData", kSample}}, 2)), "VersionMismatch");
  Result<std::int64_t> matched = Write({{"MyPlayerData", kSample}}, 1);
  ASSERT_TRUE(matched);
  EXPECT_EQ(matched.Value(), 2);
}

TEST_F(EntityObjectsTest, OnlyTheCallersOwnPlayerEntityMayBeWritten) {
  struct Case {
    const char* label;
    std::string id;
    std::string type;
  };
  const Case cases[] = {
      {"another player's entity", stranger_.playerId, "title_player_account"},
      {"own id under another type", player_.playerId, "character"},
      {"own id, type in another case", player_.playerId, "Title_Player_Account"},
      {"empty id", "", "title_player_account"},
  };
  // The ticket is valid in each case; only the target differs. The type is compared with its case,
  // and an empty id does not stand for the caller.
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(service_->SetEntityObjects(player_.sessionTicket, c.id, c.type,
                                                 {{"MyPlayerData", kSample}}, std::nullopt)),
              "NotAuthorized")
        << c.label;
  }
  // None of the refused writes touched the version of either entity.
  EXPECT_EQ(Write({{"MyPlayerData", kSample}}).Value(), 1);
}

// Builds from the inside out: depth 1 is {}, depth 3 is {"inner":{"inner":{}}}.
nlohmann::json NestedObject(int depth) {
  nlohmann::json object = nlohmann::json::object();
  for (int level = 1; level < depth; ++level) object = nlohmann::json{{"inner", std::move(object)}};
  return object;
}

TEST_F(EntityObjectsTest, ObjectsAreCheckedBeforeAnyIsWritten) {
  // The text alone fills the limit, so the key and punctuation around it push the object past.
  nlohmann::json big = {{"blob", std::string(GameService::kMaxObjectBytes, 'x')}};
  struct Case {
    const char* label;
    std::vector<EntityObject> objects;
    const char* outcome;
  };
  const Case cases[] = {
      {"no objects", {}, "InvalidParams"},
      {"six objects", std::vector<EntityObject>(6, {"x", kSample}), "InvalidParams"},
      {"duplicate names", {{"a", kSample}, {"a", kSample}}, "InvalidParams"},
      {"empty name", {{"", kSample}}, "InvalidParams"},
      {"array data", {{"a", nlohmann::json::array({1, 2})}}, "InvalidParams"},
      {"number data", {{"a", 5}}, "InvalidParams"},
      {"data past the size limit", {{"a", kSample}, {"b", big}}, "DataTooLarge"},
      {"data nested 33 deep", {{"a", NestedObject(33)}}, "InvalidParams"},
      {"data with text that is not UTF-8", {{"a", {{"text", "\xFF"}}}}, "InvalidParams"},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(Write(c.objects)), c.outcome) << c.label;
  // Depth 32 is the deepest accepted. Version 1 also shows that the good object "a", sent along
  // with the oversized "b", was not written.
  EXPECT_EQ(Write({{"a", NestedObject(32)}}).Value(), 1);
}

}  // namespace
}  // namespace server
