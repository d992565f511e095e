// Autoplayer: plays the real game headless through its screens with pointer events only, the way a player's
// finger would: it picks a language, types a name, looks at the leaderboard or the achievements now and then,
// starts, shares the bonus points, aims with random drags of the knob, fires, takes random items (now and
// then a redraw or a take-all through the advert panel), looks at the ball's figures and the collected items,
// gives one back at times, watches one advert to continue after the first defeat and gives up at the second.
// It finds the controls by name in the scene, presses them only where they are on top, and reads the scene
// only to decide what to do next. The same seed plays the same game.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/loop/engine.h"
#include "online/backend_client.h"

namespace engine {
class GameObject;
}

/// What one game came to.
struct GameRecord {
  uint64_t seed = 0;
  /// Gave up and came back to the start panel.
  bool finished = false;
  /// The run outgrew the game: a volley would never end (its balls outlive any player, or they multiply
  /// without a bound). The game was left there.
  bool runaway = false;
  /// Why the game did not finish otherwise (no progress, the frame budget spent).
  std::string stuck;
  int64_t frames = 0;
  int volleys = 0;
  /// Rows spawned: the game's score.
  int rows = 0;
  int itemsTaken = 0;
  /// Adverts watched to their end for a redraw, a take-all, a continue.
  int redraws = 0;
  int takeAlls = 0;
  int continues = 0;
  /// A hash of the state at the end of the game (the run's attributes, level, score, items, the profile's
  /// best score and unlocked colours, the frame and volley counts): the same seed gives the same hash.
  uint64_t hash = 0;
  /// The player's profile as the game held it at the end (its stored text).
  std::string profile;
  /// Error lines the game wrote.
  std::vector<std::string> errors;
};

class Autoplayer {
 public:
  struct Options {
    uint64_t seed = 1;
    /// A game that has not finished after this many frames is stuck.
    int64_t maxFrames = 600000;
    /// The backend; the embedded service in memory when none is given.
    std::shared_ptr<BackendTransport> transport;
    /// The device the player logs in as; "autoplay-<seed>" when empty.
    std::string deviceId;
  };

  explicit Autoplayer(Options options);
  /// The embedded backend, the device "autoplay-<seed>".
  explicit Autoplayer(uint64_t seed);
  ~Autoplayer();
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;

  /// Boots the game and plays one game from the language choice to the start panel after giving up.
  GameRecord Play();

  engine::Engine& GetEngine() { return *engine_; }

 private:
  enum class Step { Wait, Acted };
  /// What the advert that was asked for gives when it is watched to its end.
  enum class Reward { None, Redraw, TakeAll, Continue };

  Step Decide();
  Step OnStartScreen();
  Step OnBonusPanel(engine::GameObject& panel);
  Step InGame(engine::GameObject& scene);
  Step OnChoice(engine::GameObject& choose);
  Step OnDefeat(engine::GameObject& defeat);
  Step OnAdvert(engine::GameObject& panel);
  Step AimAndFire(engine::GameObject& scene);

  /// Presses and releases the pointer on the middle of the control; false (and nothing sent) when something
  /// else is on top there.
  bool Tap(const engine::GameObject& control);
  /// Queues a drag of the knob by dx pixels in steps, one step a frame; false when the knob is covered.
  bool DragKnob(const engine::GameObject& knob, float dx);
  int Random(int lo, int hi);  // lo to hi, both included
  bool Chance(double p);
  void Hash(uint64_t value);

  Options options_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::LogCapture> log_;
  std::mt19937_64 random_;
  GameRecord record_;

  // What the player has done in this game.
  bool named_ = false;
  bool started_ = false;
  bool gaveUp_ = false;
  bool bonusShared_ = false;
  bool lookedAround_ = false;  // the start panel's other panels were considered
  int defeats_ = 0;
  bool defeatShown_ = false;
  bool ballsFlying_ = false;
  int waitFrames_ = 0;           // frames to let pass before the next action
  int advertRequestedAt_ = -1;   // frame of the last press of an advert button, -1 when none is pending
  int64_t lastProgress_ = 0;     // frame of the last volley or screen change
  int64_t volleyStartedAt_ = 0;  // frame at which the running volley's first ball appeared
  std::vector<engine::Vec2> pendingMoves_;  // the knob drag's remaining pointer positions, last first
  bool fireNext_ = false;                   // the aim is done: fire at the next pass
  std::string pendingText_;                 // the name to type into the focused field
  int pendingBackspaces_ = 0;               // presses that delete the name the field shows
  Reward requested_ = Reward::None;         // the reward of the advert asked for last
  bool advertSeen_ = false;                 // the advert panel asked for has been seen
  bool skipAdvert_ = false;                 // it is to be closed before its end
};
