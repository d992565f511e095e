// The leaderboard screen against the backend stand-in: the refresh loop, the list rows with their colours,
// the own row, replies in any order, failures, and the end of it all when the screen goes.
#include "ui/rank_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "engine/assets/prefab_reader.h"
#include "engine/loop/harness.h"
#include "engine/loop/time.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "online/backend_client.h"
#include "online/backend_manager.h"
#include "test_server.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Passes requests to the stand-in and lets a test count them, fail them, shorten leaderboard replies and hold
// the colour replies back to release them in any order.
class SpyTransport : public BackendTransport {
 public:
  // The inner transport is shared with the setup client, so both clients work on the same stored
  // players.
  explicit SpyTransport(std::shared_ptr<BackendTransport> inner) : inner_(std::move(inner)) {}

  void Send(const std::string& operation, nlohmann::json request,
            std::function<void(nlohmann::json)> done) override {
    // Counted before the failure check, so a request that is made to fail still counts as sent.
    ++sent[operation];
    if (auto f = failing.find(operation); f != failing.end()) {
      done({{"error", {{"name", "ServiceUnavailable"}, {"message", f->second}}}});
      return;
    }
    // cutTo and holdColours are read when the reply arrives, not when the request goes out, so
    // changing them also affects requests under way. The callback uses this object, which
    // therefore has to outlive the replies.
    inner_->Send(operation, std::move(request), [this, operation, done](nlohmann::json response) {
      // An error reply has no data and passes through uncut.
      if (operation == "GetLeaderboard" && cutTo && response.contains("data")) {
        // A reference, so the entries are cut from the reply itself. They go from the end, which
        // leaves the top ranks as they were.
        auto& board = response["data"]["leaderboard"];
        while (board.size() > *cutTo) board.erase(board.size() - 1);
      }
      if (operation == "GetUserData" && holdColours) {
        // Holds its own copies of the callback and the reply, so it can run at a later time and in
        // another order than the requests. Running one does not take it off the list, so the
        // indices stay valid for a whole test.
        held.push_back([done, response] { done(response); });
      } else {
        done(response);
      }
    });
  }

  // Reading an operation that was not sent inserts it with 0, so tests can compare counts without
  // looking it up first.
  std::map<std::string, int> sent;
  // Operation name to error message; an operation listed here fails until it is taken out again.
  std::map<std::string, std::string> failing;
  std::optional<size_t> cutTo;
  bool holdColours = false;
  std::vector<std::function<void()>> held;

 private:
  std::shared_ptr<BackendTransport> inner_;
};

// The screen starts inactive so that a test decides when it wakes. The template Item and the own
// row lie outside Root, so Root's children are exactly the list rows. The grey tint and the "-" of
// the own row are marks that show whether a reply has touched it.
constexpr const char* kScreen = R"({
  "name": "RankUI", "active": false,
  "components": [
    {"$type": "Canvas"},
    {"$type": "RankUI", "SelfRankItem": {"ref": "self"}, "ScrollRect": {"ref": "scroll"}, "Root": {"ref": "root"},
     "Item": {"ref": "item"}}
  ],
  "children": [
    {"name": "Scroll", "id": "scroll",
     "components": [{"$type": "RectTransform", "sizeDelta": [960, 600]}, {"$type": "Mask"},
                    {"$type": "ScrollRect", "content": {"ref": "root"}}],
     "children": [{"name": "Root", "id": "root",
                   "components": [{"$type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                   "pivot": [0.5, 1], "sizeDelta": [0, 0]}, {"$type": "ListLayout"}]}]},
    {"name": "Item", "id": "item", "active": false,
     "components": [{"$type": "RectTransform", "sizeDelta": [960, 140]}, {"$type": "Image"},
                    {"$type": "RankItem", "排名": {"ref": "ir"}, "名字": {"ref": "in"}, "分数": {"ref": "is"}}],
     "children": [{"name": "排名", "id": "ir", "components": [{"$type": "Text"}]},
                  {"name": "名字", "id": "in", "components": [{"$type": "Text"}]},
                  {"name": "分数", "id": "is", "components": [{"$type": "Text"}]}]},
    {"name": "Self", "id": "self",
     "components": [{"$type": "RectTransform", "sizeDelta": [960, 140]}, {"$type": "Image", "color": [0.5, 0.5, 0.5, 1]},
                    {"$type": "RankItem", "排名": {"ref": "sr"}, "名字": {"ref": "sn"}, "分数": {"ref": "ss"}}],
     "children": [{"name": "排名", "id": "sr", "components": [{"$type": "Text", "text": "-"}]},
                  {"name": "名字", "id": "sn", "components": [{"$type": "Text"}]},
                  {"name": "分数", "id": "ss", "components": [{"$type": "Text"}]}]}
  ]
})";

// A copy of what a row shows at one moment, so a state from before a refresh can be compared with
// the one after it.
struct RowView {
  bool shown;
  std::string rank, name, score;
};

class RankTest : public ::testing::Test {
 protected:
  RankTest() {
    EventManager::RemoveAllEvents();
    auto inner = cv_test::MakeTestBackend();
    setup = std::make_unique<BackendClient>(inner);
    setup->TitleId = "CHROMAVOLLEY";
    spy = std::make_shared<SpyTransport>(inner);
    BackendClient::Use(spy).TitleId = "CHROMAVOLLEY";
    backend = CreateGameObject("services")->AddComponent<BackendManager>();
    backend->UserData = std::make_shared<UserData>();
  }

  static void Fail(const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); }

  // A player on the board, written through the setup client: display name, score and, when given, the stored
  // public best-run colour.
  void AddPlayer(const std::string& device, const std::string& name, int score,
                 std::optional<std::string> colour = std::nullopt) {
    bool in = false;
    setup->LoginWithDeviceId(
        device, true, [&](const LoginResult&) { in = true; }, Fail);
    ASSERT_TRUE(h.StepUntil([&] { return in; }, 3));
    setup->UpdateUserTitleDisplayName(name, nullptr, Fail);
    setup->UpdatePlayerStatistics({{RankUI::kStatistic, score}}, nullptr, Fail);
    if (colour)
      setup->UpdateUserData({{BackendManager::kBestRunColorKey, *colour}}, DataPermission::Public, nullptr,
                            Fail);
    h.Step(1);
  }
  // The player of this run, logged in through the screen's client.
  void LogInAsMe(const std::string& device = "me-device") {
    bool in = false;
    BackendClient::Get().LoginWithDeviceId(
        device, true, [&](const LoginResult&) { in = true; }, Fail);
    ASSERT_TRUE(h.StepUntil([&] { return in; }, 3));
  }

  void MakeScreen() {
    // Built inactive, so no request is sent yet and a test can still set up the spy or a log
    // capture.
    screenObject = PrefabReader::Build(h.GetScene(), nlohmann::json::parse(kScreen), nullptr);
    screen = screenObject->GetComponent<RankUI>();
    root = screen->Root.Get();
  }
  // Activation alone sends the first refresh; no frame has to pass.
  void Wake() { screenObject->SetActive(true); }

  RowView Row(size_t i) const {
    GameObject& row = root->GetChild(i)->GetGameObject();
    RankItem* item = row.GetComponent<RankItem>();
    return {row.ActiveSelf(), item->排名->text, item->名字->text, item->分数->text};
  }
  Color Tint(size_t i) const { return root->GetChild(i)->GetGameObject().GetComponent<Image>()->color; }
  RowView Self() const {
    RankItem* item = screen->SelfRankItem.Get();
    return {item->GetGameObject().ActiveSelf(), item->排名->text, item->名字->text, item->分数->text};
  }
  Color SelfTint() const { return screen->SelfRankItem->GetGameObject().GetComponent<Image>()->color; }

  // Frames of half a second, so the five minutes between refreshes take 600 steps.
  Harness h{1, 0.5f};
  std::unique_ptr<BackendClient> setup;
  std::shared_ptr<SpyTransport> spy;
  BackendManager* backend = nullptr;
  GameObject* screenObject = nullptr;
  RankUI* screen = nullptr;
  Transform* root = nullptr;
};

// Requires the row to be visible as well, so a row with the right texts that is still hidden does
// not match.
MATCHER_P3(Shows, rank, name, score, "") {
  return arg.shown && arg.rank == rank && arg.name == name && arg.score == score;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowView.
void PrintTo(const RowView& r, std::ostream* os) {
  *os << (r.shown ? "shown " : "hidden ") << r.rank << " | " << r.name << " | " << r.score;
}

TEST_F(RankTest, TheFirstRefreshGoesOutAsTheScreenWakesAndTheNextFiveMinutesOfFrameTimeLater) {
  LogInAsMe();
  MakeScreen();
  EXPECT_EQ(spy->sent["GetLeaderboard"], 0);
  Wake();
  EXPECT_EQ(spy->sent["GetLeaderboard"], 1);
  EXPECT_EQ(spy->sent["GetLeaderboardAroundPlayer"], 1);
  const double woke = Time::TimeSinceStart();
  ASSERT_TRUE(h.StepUntil([&] { return spy->sent["GetLeaderboard"] == 2; }, 1000));
  EXPECT_NEAR(Time::TimeSinceStart() - woke, 300.0, 0.5);
  EXPECT_EQ(spy->sent["GetLeaderboardAroundPlayer"], 2);
  EXPECT_EQ(RankUI::Instance(), screen);
}

TEST_F(RankTest, RowsShowRankNameScoreAndTheUnclampedColourOfEachPlayer) {
  AddPlayer("device-alpha", "Alpha", 50, "[300,20,5]");
  AddPlayer("device-beta", "Beta", 30, "[12,200,7]");
  AddPlayer("device-gamma", "Gamma", 20);
  LogInAsMe();
  MakeScreen();
  LogCapture log;
  Wake();
  // Two rounds of replies are needed: the board first, then the colour request sent for each of
  // its entries.
  h.Step(3);
  ASSERT_EQ(root->ChildCount(), 3u);
  EXPECT_THAT(Row(0), Shows("1", "Alpha", "50<br><size=-20>RGB(300,20,5)</size>"));
  // 300 / 255 is about 1.18 and stays above 1; a clamped colour would fail here.
  EXPECT_EQ(Tint(0), (Color{300 / 255.f, 20 / 255.f, 5 / 255.f, 1}));
  EXPECT_THAT(Row(1), Shows("2", "Beta", "30<br><size=-20>RGB(12,200,7)</size>"));
  // A player without a stored colour is not shown; one line says why.
  EXPECT_FALSE(Row(2).shown);
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("no best-run colour")));
  // One read per entry, Gamma's included. The player of this run has no score and so no entry.
  EXPECT_EQ(spy->sent["GetUserData"], 3);
}

TEST_F(RankTest, StoredColoursThatAreNotArraysOfAtLeastThreeWholeNumbersKeepTheirRowsHidden) {
  AddPlayer("device-alpha", "Alpha", 50, "[1,2]");
  AddPlayer("device-beta", "Beta", 40, "\"red\"");
  AddPlayer("device-gamma", "Gamma", 30, "[1,2,3.5]");
  AddPlayer("device-delta", "Delta", 20, "[1,2,3,4]");
  AddPlayer("device-epsilon", "Epsilon", 10, "[1e400,2,3]");
  LogInAsMe();
  MakeScreen();
  LogCapture log;
  Wake();
  h.Step(3);
  EXPECT_FALSE(Row(0).shown);
  EXPECT_FALSE(Row(1).shown);
  EXPECT_FALSE(Row(2).shown);
  EXPECT_THAT(Row(3), Shows("4", "Delta", "20<br><size=-20>RGB(1,2,3)</size>"));
  EXPECT_FALSE(Row(4).shown) << "a number beyond the double range";
  EXPECT_EQ(log.Errors().size(), 4u);
}

TEST_F(RankTest, TheOwnRowShowsTheScoreAloneTintedWithTheColourHeldWhenTheReplyArrives) {
  AddPlayer("device-alpha", "Alpha", 50, "[300,20,5]");
  LogInAsMe();
  BackendClient::Get().UpdateUserTitleDisplayName("Myself", nullptr, Fail);
  BackendClient::Get().UpdatePlayerStatistics({{RankUI::kStatistic, 7}}, nullptr, Fail);
  MakeScreen();
  Wake();
  EXPECT_EQ(SelfTint(), (Color{0.5f, 0.5f, 0.5f, 1}));
  // Set after the request went out and before its reply is handled, so the expected tint proves
  // that the colour is read on arrival.
  backend->最好成绩用的颜色 = {1.2f, 0.1f, 0.f, 1.f};
  h.Step(3);
  // Alpha's 50 stands above the own 7, hence rank 2. The score has no RGB line, unlike those in
  // the list.
  EXPECT_THAT(Self(), Shows("2", "Myself", "7"));
  EXPECT_EQ(SelfTint(), (Color{1.2f, 0.1f, 0.f, 1.f}));
}

// The player is logged in but has no score on the board, so the reply is valid and empty. The
// authored "-" and the grey tint must survive it.
TEST_F(RankTest, AnOwnReplyWithoutEntriesLeavesTheOwnRowAsAuthored) {
  AddPlayer("device-alpha", "Alpha", 50, "[1,2,3]");
  LogInAsMe();
  MakeScreen();
  Wake();
  h.Step(3);
  EXPECT_THAT(Self(), Shows("-", "", ""));
  EXPECT_EQ(SelfTint(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(RankTest, AShorterReplyRefillsItsRowsAndLeavesTheRowsBeyondItAsTheyWere) {
  // Scores fall by one per player, so player i lands in row i with rank i + 1: row 59 shows rank
  // 60 and 1000 - 59 = 941. The first colour number is i too, so a colour put into the wrong row
  // is noticed.
  for (int i = 0; i < 60; ++i) {
    AddPlayer("device-player-" + std::to_string(i), "Player" + std::to_string(i), 1000 - i,
              "[" + std::to_string(i) + ",1,2]");
  }
  LogInAsMe();
  MakeScreen();
  Wake();
  h.Step(3);
  ASSERT_EQ(root->ChildCount(), 60u);
  EXPECT_THAT(Row(59), Shows("60", "Player59", "941<br><size=-20>RGB(59,1,2)</size>"));

  spy->cutTo = 40;
  // Holding the colours exposes the state between the two rounds: the 40 refilled rows are hidden
  // until their colour comes, while rows 40 to 59 stay visible with their old texts and tints.
  spy->holdColours = true;
  screen->Refresh排行榜();
  h.Step(2);
  EXPECT_EQ(spy->held.size(), 40u);
  for (size_t i = 0; i < 40; ++i) EXPECT_FALSE(Row(i).shown) << i;
  for (size_t i = 40; i < 60; ++i) {
    EXPECT_THAT(Row(i),
                Shows(std::to_string(i + 1), "Player" + std::to_string(i),
                      std::to_string(1000 - i) + "<br><size=-20>RGB(" + std::to_string(i) + ",1,2)</size>"));
    EXPECT_EQ(Tint(i), (Color{static_cast<float>(i) / 255.f, 1 / 255.f, 2 / 255.f, 1})) << i;
  }
  for (auto& release : spy->held) release();
  h.Step(2);
  for (size_t i = 0; i < 40; ++i) EXPECT_TRUE(Row(i).shown) << i;
  // Surplus rows are neither destroyed nor hidden by a shorter board, and the refilled ones are
  // reused instead of added.
  EXPECT_EQ(root->ChildCount(), 60u);
}

TEST_F(RankTest, EachColourReplyFillsTheRowAndEntryOfItsOwnRequest) {
  AddPlayer("device-alpha", "Alpha", 50, "[10,0,0]");
  AddPlayer("device-beta", "Beta", 40, "[20,0,0]");
  LogInAsMe();
  MakeScreen();
  spy->holdColours = true;
  Wake();
  h.Step(2);
  ASSERT_EQ(spy->held.size(), 2u);  // row 0 Alpha, row 1 Beta

  // Beta overtakes Alpha; the next refresh lists Beta first and reuses both rows.
  bool in = false;
  setup->LoginWithDeviceId(
      "device-beta", true, [&](const LoginResult&) { in = true; }, Fail);
  ASSERT_TRUE(h.StepUntil([&] { return in; }, 3));
  setup->UpdatePlayerStatistics({{RankUI::kStatistic, 60}}, nullptr, Fail);
  screen->Refresh排行榜();
  h.Step(2);
  ASSERT_EQ(spy->held.size(), 4u);  // row 0 Beta, row 1 Alpha

  spy->held[2]();
  spy->held[3]();
  h.Step(2);
  EXPECT_THAT(Row(0), Shows("1", "Beta", "60<br><size=-20>RGB(20,0,0)</size>"));
  EXPECT_THAT(Row(1), Shows("2", "Alpha", "50<br><size=-20>RGB(10,0,0)</size>"));
  // The first refresh's replies arrive late and write the entries they were sent for.
  spy->held[0]();
  spy->held[1]();
  h.Step(2);
  EXPECT_THAT(Row(0), Shows("1", "Alpha", "50<br><size=-20>RGB(10,0,0)</size>"));
  EXPECT_EQ(Tint(0), (Color{10 / 255.f, 0, 0, 1}));
  EXPECT_THAT(Row(1), Shows("2", "Beta", "40<br><size=-20>RGB(20,0,0)</size>"));
}

TEST_F(RankTest, FailingReadsLeaveTheRowsAsTheyWereAndLogOneLineEach) {
  AddPlayer("device-alpha", "Alpha", 50, "[10,0,0]");
  LogInAsMe();
  BackendClient::Get().UpdatePlayerStatistics({{RankUI::kStatistic, 7}}, nullptr, Fail);
  MakeScreen();
  Wake();
  h.Step(3);
  // Taken after one good refresh, so there is real content that the failing one could damage.
  const RowView before = Row(0);
  const RowView selfBefore = Self();
  spy->failing["GetLeaderboard"] = "the board is down";
  spy->failing["GetLeaderboardAroundPlayer"] = "no neighbours";
  LogCapture log;
  screen->Refresh排行榜();
  h.Step(2);
  // The lines come in the order in which the two requests are sent, each with the operation in
  // front of the error report.
  EXPECT_THAT(
      log.Errors(),
      ElementsAre(
          "GetLeaderboard == GetLeaderboard: ServiceUnavailable: the board is down",
          "GetLeaderboardAroundPlayer == GetLeaderboardAroundPlayer: ServiceUnavailable: no neighbours"));
  // The match also needs the row visible, so sending a refresh must not hide rows; that waits for
  // a successful board reply.
  EXPECT_THAT(Row(0), Shows(before.rank, before.name, before.score));
  EXPECT_THAT(Self(), Shows(selfBefore.rank, selfBefore.name, selfBefore.score));
}

// Differs from a player without a stored colour, whose reply succeeds and logs a line. The board
// itself arrived, so the row exists and stays hidden.
TEST_F(RankTest, AFailedColourReadLogsNothingAndKeepsItsRowHidden) {
  AddPlayer("device-alpha", "Alpha", 50, "[10,0,0]");
  LogInAsMe();
  MakeScreen();
  spy->failing["GetUserData"] = "gone";
  LogCapture log;
  Wake();
  h.Step(3);
  EXPECT_FALSE(Row(0).shown);
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

TEST_F(RankTest, OnceTheScreenIsGoneNoReadIsSentAndLateRepliesChangeNothing) {
  AddPlayer("device-alpha", "Alpha", 50, "[10,0,0]");
  LogInAsMe();
  MakeScreen();
  spy->holdColours = true;
  Wake();
  h.Step(2);
  ASSERT_EQ(spy->held.size(), 1u);
  // The component goes; its rows stay in the scene, so a late reply would still find them.
  Destroy(screen);
  h.Step(1);
  EXPECT_FALSE(RankUI::Instance());
  spy->held[0]();
  h.Step(2);
  EXPECT_FALSE(Row(0).shown);
  h.Step(700);
  EXPECT_EQ(spy->sent["GetLeaderboard"], 1);
}

}  // namespace
