// ScreenPreview: opens one screen of the game in a given state with fixed sample data (long names in several
// scripts, large figures, every item and colour), for the developers' pictures of the screens and the check
// that every text fits. Play never reaches it: only the program's --screen option and the tests do.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"
#include "online/backend_client.h"

class ScreenPreview {
 public:
  enum class Screen {
    Language,
    Start,
    Loading,
    Leaderboard,
    Achievements,
    Bonus,
    Hints,
    Play,
    Choice,
    Tips,
    Defeat,
    BallInfo,
    Advert,
    Unlock
  };

  /// Every screen, the start screen's first, then those over a running game.
  static const std::vector<Screen>& All();
  /// The screen's name on the command line ("leaderboard", "ball-info", ...).
  static std::string_view Name(Screen screen);
  static std::optional<Screen> Parse(std::string_view name);
  /// Shown over a running game (the others over the start screen).
  static bool InGame(Screen screen);
  /// How many states a screen is shown in: the choice one for every three offers (the four fixed offers,
  /// then the item table in order), the tips one per item, the unlock prompt one per achievement colour.
  static int Variants(Screen screen);

  /// A display name of 25 characters in the language's script.
  static std::string SampleName(语言枚举 language);
  /// Player i of the sample leaderboard: 25 characters, the scripts taking turns.
  static std::string LeaderboardName(int i);
  /// The players of the sample leaderboard besides the player: with the player, a full hundred.
  static constexpr int kLeaderboardPlayers = 99;
  /// Registers the sample players on the service behind the transport, each with a name, a score and a
  /// best-run colour, and gives the logged-in player a long name and a score too; done runs once every
  /// write has been answered.
  static void SeedLeaderboard(const std::shared_ptr<BackendTransport>& transport, std::function<void()> done);
  /// The leaderboard's rows are all filled from the backend.
  static bool LeaderboardFilled();

  /// The main content has woken after the login: the start screen, the start-up component and the tables.
  static bool MainReady();
  /// A game's content is there with its screens.
  static bool GameRunning();
  /// A game's content has woken and passed its first moments (the choice screen has hidden itself).
  static bool GameReady();

  /// Shows the screen in its variant with its sample data, the other panels hidden; tweens that would
  /// leave it scaled mid-pop are finished. Labels that were never shown get their text in the next frame.
  /// False after a log line when what it needs is missing (the main content, or a game for an in-game
  /// screen; the loading screen once the main content has replaced it is shown again as it was left).
  static bool Show(Screen screen, int variant = 0);
};
