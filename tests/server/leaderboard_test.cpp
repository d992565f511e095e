#include <gtest/gtest.h>

#include <limits>

#include "service_fixture.h"

namespace server {
namespace {

// The name is non-ASCII, so the tests that use it also carry multi-byte text through the service.
constexpr const char* kScore = "每日最高分数排行榜";

class LeaderboardTest : public ServiceTest {
 protected:
  /// A new player with a name and, when given, a submitted score.
  LoginResult Player(const std::string& name, std::optional<std::int32_t> score = std::nullopt) {
    LoginResult login = Login("device-" + name);
    EXPECT_TRUE(service_->UpdateDisplayName(login.sessionTicket, name));
    if (score) Submit(login, *score);
    return login;
  }

  void Submit(const LoginResult& player, std::int32_t score) {
    EXPECT_TRUE(service_->UpdateStatistics(player.sessionTicket, {{kScore, score}}));
  }

  /// Display names of a board read from the start, or of an error's name.
  std::vector<std::string> NamesOf(const Result<std::vector<LeaderboardEntry>>& board) {
    // An error becomes a one-element list, so it cannot pass for an empty board: a test expecting
    // no names fails and prints the error's name.
    if (!board) return {board.Error().name};
    std::vector<std::string> names;
    for (const LeaderboardEntry& entry : board.Value()) names.push_back(entry.displayName);
    return names;
  }

  // The default of 100 is the largest count a read accepts; 101 is refused in the range test
  // below.
  std::vector<std::string> Top(const LoginResult& reader, std::int32_t count = 100) {
    return NamesOf(service_->GetLeaderboard(reader.sessionTicket, kScore, 0, count));
  }
};

using Names = std::vector<std::string>;

TEST_F(LeaderboardTest, StatisticKeepsTheHighestValueSubmitted) {
  LoginResult ann = Player("Ann");
  // The best value, 70, is neither the first nor the last one sent, so keeping either of those, or
  // adding the values up, would fail.
  for (std::int32_t score : {50, 30, 70, 10}) Submit(ann, score);
  // With no player id the window is centred on the ticket's owner, and a count of 1 leaves just
  // that player's own entry.
  Result<std::vector<LeaderboardEntry>> own =
      service_->GetLeaderboardAroundPlayer(ann.sessionTicket, kScore, std::nullopt, 1);
  ASSERT_TRUE(own);
  ASSERT_EQ(own.Value().size(), 1u);
  EXPECT_EQ(own.Value()[0].value, 70);
  EXPECT_EQ(own.Value()[0].playerId, ann.playerId);
  EXPECT_EQ(own.Value()[0].displayName, "Ann");
  EXPECT_EQ(own.Value()[0].position, 0);
}

TEST_F(LeaderboardTest, TiesGoToWhoReachedTheValueFirst) {
  LoginResult ann = Player("Ann", 90);
  LoginResult ben = Player("Ben", 100);
  LoginResult cat = Player("Cat", 100);
  EXPECT_EQ(Top(ann), (Names{"Ben", "Cat", "Ann"}));
  // Ann was on the board first, but reaches 100 last.
  Submit(ann, 100);
  EXPECT_EQ(Top(ann), (Names{"Ben", "Cat", "Ann"}));
  // Resubmitting an equal value does not renew a claim.
  Submit(ben, 100);
  // A value below the stored 100 must change neither Cat's score nor her place ahead of Ann, who
  // reached 100 later.
  Submit(cat, 99);
  EXPECT_EQ(Top(ann), (Names{"Ben", "Cat", "Ann"}));
  // A strictly higher value does move her: 101 passes both scores of 100, while Ben and Ann keep
  // their order.
  Submit(cat, 101);
  EXPECT_EQ(Top(ann), (Names{"Cat", "Ben", "Ann"}));
}

TEST_F(LeaderboardTest, ExtremeValuesAreOrderedAndKept) {
  // The lowest int32 has no positive counterpart in 32 bits, so a descending order made by
  // negating values would go wrong on this entry.
  LoginResult low = Player("Low", std::numeric_limits<std::int32_t>::min());
  Player("High", std::numeric_limits<std::int32_t>::max());
  Player("Zero", 0);
  Result<std::vector<LeaderboardEntry>> board = service_->GetLeaderboard(low.sessionTicket, kScore, 0, 10);
  ASSERT_TRUE(board);
  ASSERT_EQ(board.Value().size(), 3u);
  EXPECT_EQ(board.Value()[0].value, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(board.Value()[2].value, std::numeric_limits<std::int32_t>::min());
}

TEST_F(LeaderboardTest, PagesCountPositionsFromTheStart) {
  LoginResult reader = Player("Pos0", 50);
  // Gives Pos1 to Pos4 the scores 40, 30, 20 and 10, so the digit in each name equals the player's
  // position.
  for (int i = 1; i < 5; ++i) Player("Pos" + std::to_string(i), 50 - 10 * i);
  // Five entries read from position 3 leave only positions 3 and 4, so a page that runs past the
  // end is cut short and not refused.
  Result<std::vector<LeaderboardEntry>> page = service_->GetLeaderboard(reader.sessionTicket, kScore, 3, 3);
  ASSERT_TRUE(page);
  ASSERT_EQ(page.Value().size(), 2u);
  EXPECT_EQ(page.Value()[0].position, 3);
  EXPECT_EQ(page.Value()[0].displayName, "Pos3");
  EXPECT_EQ(page.Value()[1].position, 4);
  EXPECT_EQ(Top(reader, 3), (Names{"Pos0", "Pos1", "Pos2"}));
  // A start beyond the last entry and a statistic nobody has submitted are both successful reads
  // with no entries.
  EXPECT_EQ(NamesOf(service_->GetLeaderboard(reader.sessionTicket, kScore, 10, 3)), Names{});
  EXPECT_EQ(NamesOf(service_->GetLeaderboard(reader.sessionTicket, "never submitted", 0, 3)), Names{});
}

TEST_F(LeaderboardTest, ReadArgumentsOutsideTheirRangesAreInvalid) {
  LoginResult reader = Player("Ann", 1);
  struct Case {
    const char* label;
    std::string statistic;
    std::int32_t start;
    std::int32_t count;
    bool accepted;
  };
  // Counts run from 1 to 100 and starts from 0 upwards. In the last case start plus count is
  // 2147483647 + 100, which does not fit in 32 bits, yet the read must still succeed.
  const Case cases[] = {
      {"no results", kScore, 0, 0, false},
      {"one result", kScore, 0, 1, true},
      {"a hundred", kScore, 0, 100, true},
      {"a hundred and one", kScore, 0, 101, false},
      {"negative start", kScore, -1, 10, false},
      {"empty statistic name", "", 0, 10, false},
      {"largest start", kScore, std::numeric_limits<std::int32_t>::max(), 100, true},
  };
  for (const Case& c : cases) {
    const char* expected = c.accepted ? "ok" : "InvalidParams";
    EXPECT_EQ(Outcome(service_->GetLeaderboard(reader.sessionTicket, c.statistic, c.start, c.count)),
              expected)
        << c.label;
    // The window call takes no start, so the case with a negative start would expect a refusal for
    // an argument that is not passed.
    if (c.start == 0) {
      EXPECT_EQ(Outcome(service_->GetLeaderboardAroundPlayer(reader.sessionTicket, c.statistic, std::nullopt,
                                                             c.count)),
                expected)
          << c.label;
    }
  }
}

TEST_F(LeaderboardTest, StatisticUpdatesAreCheckedBeforeAnyIsStored) {
  LoginResult ann = Player("Ann");
  // One more than a call may carry: the same list is accepted further down once it has 25 updates.
  std::vector<StatisticUpdate> tooMany(26, StatisticUpdate{kScore, 5});
  EXPECT_EQ(Outcome(service_->UpdateStatistics(ann.sessionTicket, {})), "InvalidParams");
  EXPECT_EQ(Outcome(service_->UpdateStatistics(ann.sessionTicket, tooMany)), "InvalidParams");
  // The first update is valid by itself; the empty name in the second must sink the whole call.
  EXPECT_EQ(Outcome(service_->UpdateStatistics(ann.sessionTicket, {{kScore, 5}, {"", 5}})), "InvalidParams");
  // An empty board shows that no refused call left its valid updates behind.
  EXPECT_EQ(Top(ann), Names{});
  tooMany.pop_back();
  EXPECT_TRUE(service_->UpdateStatistics(ann.sessionTicket, tooMany));
  EXPECT_EQ(Top(ann), Names{"Ann"});
}

TEST_F(LeaderboardTest, WindowAroundAPlayerIsCentredAndSlidesAtTheEnds) {
  // Seven players, Pos0 leading with 70 down to Pos6 with 10.
  std::vector<LoginResult> players;
  for (int i = 0; i < 7; ++i) players.push_back(Player("Pos" + std::to_string(i), 70 - 10 * i));
  struct Case {
    int player;
    std::int32_t count;
    Names expected;
  };
  // A window of n starts (n - 1) / 2 places before the player, rounded down: for Pos3 and 4
  // results that is one before and two after. Where this would pass an end, the window slides and
  // keeps its size: Pos1 with 5 would start at -1, so it starts at 0, and Pos6 with 3 covers 4 to
  // 6.
  const Case cases[] = {
      {0, 3, {"Pos0", "Pos1", "Pos2"}},
      {3, 3, {"Pos2", "Pos3", "Pos4"}},
      {6, 3, {"Pos4", "Pos5", "Pos6"}},
      {5, 3, {"Pos4", "Pos5", "Pos6"}},
      {1, 5, {"Pos0", "Pos1", "Pos2", "Pos3", "Pos4"}},
      {3, 4, {"Pos2", "Pos3", "Pos4", "Pos5"}},
      {3, 1, {"Pos3"}},
      {0, 1, {"Pos0"}},
      {6, 1, {"Pos6"}},
      {2, 100, {"Pos0", "Pos1", "Pos2", "Pos3", "Pos4", "Pos5", "Pos6"}},
  };
  for (const Case& c : cases) {
    Result<std::vector<LeaderboardEntry>> window =
        service_->GetLeaderboardAroundPlayer(players[c.player].sessionTicket, kScore, std::nullopt, c.count);
    EXPECT_EQ(NamesOf(window), c.expected) << "player Pos" << c.player << ", " << c.count << " results";
    if (window && !window.Value().empty()) {
      // The digit after "Pos" is the board position, so a window starting at "Pos4" must report 4,
      // not a position counted from the window's own start.
      EXPECT_EQ(window.Value()[0].position, std::stoi(c.expected[0].substr(3)));
    }
  }
  // Another player's window, by id.
  EXPECT_EQ(
      NamesOf(service_->GetLeaderboardAroundPlayer(players[0].sessionTicket, kScore, players[6].playerId, 1)),
      Names{"Pos6"});
}

TEST_F(LeaderboardTest, PlayerWithoutAnEntryGetsAnEmptyWindow) {
  LoginResult ranked = Player("Ranked", 10);
  LoginResult unranked = Player("Unranked");
  EXPECT_EQ(NamesOf(service_->GetLeaderboardAroundPlayer(unranked.sessionTicket, kScore, std::nullopt, 1)),
            Names{});
  EXPECT_EQ(NamesOf(service_->GetLeaderboardAroundPlayer(ranked.sessionTicket, kScore, unranked.playerId, 5)),
            Names{});
  // An id without an account is an error, unlike a known player who merely has no entry.
  EXPECT_EQ(
      NamesOf(service_->GetLeaderboardAroundPlayer(ranked.sessionTicket, kScore, "0000000000000000", 5)),
      Names{"AccountNotFound"});
}

TEST_F(LeaderboardTest, BoardsOfOtherTitlesStaySeparate) {
  LoginResult here = Player("Here", 10);
  LoginResult there = Login("device-there", "CV02");
  ASSERT_TRUE(service_->UpdateDisplayName(there.sessionTicket, "There"));
  ASSERT_TRUE(service_->UpdateStatistics(there.sessionTicket, {{kScore, 99}}));
  EXPECT_EQ(Top(here), Names{"Here"});
  EXPECT_EQ(Top(there), Names{"There"});
  EXPECT_EQ(Outcome(service_->GetLeaderboardAroundPlayer(here.sessionTicket, kScore, there.playerId, 1)),
            "AccountNotFound");
}

}  // namespace
}  // namespace server
