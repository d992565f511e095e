// The item table's descriptions hold in combination. Every pair of items, taken in either order, is held on
// a real turret whose balls fly through a field of blocks; each item's description is then checked against
// what its skill did at every firing. Observer skills around each item's skill in the ball's list record the
// ball, the live balls and the blocks right before and right after it, so every change is seen where it is
// made, and a change made anywhere else is a failure too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/saturating_math.h"
#include "engine/assets/assets.h"
#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/loop/harness.h"
#include "engine/loop/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/serialize/serialize.h"
#include "gameplay/ball.h"
#include "gameplay/block.h"
#include "gameplay/block_spawner.h"
#include "gameplay/turret.h"
#include "skills/item_config.h"
#include "skills/item_data.h"
#include "skills/skill_base.h"

namespace item_promises_test {

using namespace engine;

// ---- What the observers record ----

struct BallState {
  const 小球* ball = nullptr;
  int attack = 0;
  int speed = 0;
  float duration = 0;
  Vec2 direction;
};

struct CubeState {
  const 方块* cube = nullptr;
  int x = 0;
  int y = 0;
  int life = 0;
};

/// One observation, taken by the observer of one slot at one timing of a ball's skill pass.
struct Record {
  int slot = 0;
  技能触发时机 timing = 技能触发时机::生成时触发;
  BallState self;
  /// The turret's live balls: their number, the first and the last; at a kill the last few (new balls join
  /// at the end), and at a death all of them.
  size_t liveCount = 0;
  const 小球* firstLive = nullptr;
  std::optional<BallState> lastLive;
  std::vector<BallState> tail;
  std::vector<BallState> live;
  /// At a hit or a kill: every block of the run that still exists, and the list's two entries.
  std::vector<CubeState> cubes;
  const 方块* struck = nullptr;
  std::optional<Vec2> before;
  uint64_t frame = 0;
};

BallState StateOf(const 小球& ball) {
  const ::小球属性& a = ball.小球属性;
  return {&ball, a.攻击力, a.速度, a.持续时间, a.Direction};
}

/// The log of a run, shared by all copies of the observers (not a registered field, so copies keep it).
struct Recorder {
  /// More than any split adds in one firing.
  static constexpr size_t kTail = 4;
  std::vector<Record> records;
  std::vector<Handle<方块>> cubes;

  void Take(int slot, 技能触发时机 timing, 小球& ball, const SkillArgs& list) {
    Record r;
    r.slot = slot;
    r.timing = timing;
    r.self = StateOf(ball);
    r.frame = Time::FrameCount();
    if (炮台* turret = 炮台::Instance()) {
      std::vector<小球*> live;
      for (const Handle<小球>& h : turret->小球s) {
        if (小球* b = h.Get()) live.push_back(b);
      }
      r.liveCount = live.size();
      r.firstLive = live.empty() ? nullptr : live.front();
      if (!live.empty()) r.lastLive = StateOf(*live.back());
      if (timing == 技能触发时机::击杀时触发) {
        for (size_t i = live.size() > kTail ? live.size() - kTail : 0; i < live.size(); ++i)
          r.tail.push_back(StateOf(*live[i]));
      }
      if (timing == 技能触发时机::消亡时触发) {
        for (小球* b : live) r.live.push_back(StateOf(*b));
      }
    }
    if (timing == 技能触发时机::命中时触发 || timing == 技能触发时机::击杀时触发) {
      for (const Handle<方块>& h : cubes) {
        if (方块* c = h.Get()) r.cubes.push_back({c, c->xIndex, c->yIndex, c->生命值});
      }
      if (!list.empty()) r.struck = std::any_cast<方块*>(list[0]);
      if (list.size() > 1) r.before = std::any_cast<Vec2>(list[1]);
    }
    records.push_back(std::move(r));
  }
};

/// Records the pass of one timing at one slot of the ball's skill list.
class 观察技能 : public SkillBase {
 public:
  std::shared_ptr<Recorder> recorder;
  int slot = 0;
  void SkillBody(小球* ball, const SkillArgs& list) override {
    recorder->Take(slot, 技能触发时机, *ball, list);
  }
};

CV_CLASS(观察技能, SkillBase) {}

// ---- A run: one pair of items on a field ----

/// One skill pass of a ball: the records of the three slots, as indexes into the log.
struct Pass {
  size_t flight = 0;
  技能触发时机 timing = 技能触发时机::生成时触发;
  std::array<size_t, 3> records{};
};

struct Flight {
  const 小球* ball = nullptr;
  /// Fired by the turret, rather than split off from another ball.
  bool fired = false;
  /// For a ball split off: the flight it split from, and the log index of its spawn.
  std::optional<size_t> parent;
  size_t spawnedAt = 0;
  std::vector<size_t> passes;
};

/// One firing of an item's skill: the records on either side of it.
struct Call {
  size_t flight;
  const Record& pre;
  const Record& post;
  size_t preIndex;
  size_t postIndex;
};

class PairRun {
 public:
  static constexpr float kFrameTime = 1.f / 30.f;
  static constexpr int kFrameBudget = 600;

  PairRun(const std::shared_ptr<ItemData>& first, const std::shared_ptr<ItemData>& second)
      : h(3, kFrameTime), names{first->名字.at(语言枚举::中文), second->名字.at(语言枚举::中文)} {
    EventManager::RemoveAllEvents();
    AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
    MakeTurret();
    MakeField();
    MakeBlocks();
    auto& skills = turret->小球属性.SkillBases;
    skills = std::make_shared<std::vector<std::shared_ptr<SkillBase>>>();
    AddObservers(0);
    turret->AddItemData(first);
    AddObservers(1);
    turret->AddItemData(second);
    AddObservers(2);
    Fly();
    Assemble();
  }

  /// The firings of the item taken at slot (0 first, 1 second), in log order.
  std::vector<Call> CallsOf(int slot, 技能触发时机 timing) const {
    std::vector<Call> calls;
    for (size_t p = 0; p < passes.size(); ++p) {
      const Pass& pass = passes[p];
      if (pass.timing != timing) continue;
      const size_t pre = pass.records[static_cast<size_t>(slot)];
      const size_t post = pass.records[static_cast<size_t>(slot) + 1];
      calls.push_back({pass.flight, log().records[pre], log().records[post], pre, post});
    }
    return calls;
  }
  const Recorder& log() const { return *recorder; }

  Harness h;
  /// The items' names in 中文, in the order they were taken.
  std::array<std::string, 2> names;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  炮台* turret = nullptr;
  方块生成器* spawner = nullptr;
  std::vector<Pass> passes;
  std::vector<Flight> flights;
  std::vector<std::string> errors;

 private:
  void MakeTurret() {
    GameObject* go = CreateGameObject("炮台");
    go->GetTransform().SetPosition({0, -7.4f, 0});
    Scene::WakeBatch batch(h.GetScene());
    go->AddComponent<LineRenderer>();
    turret = go->AddComponent<炮台>();
    turret->小球GameObject = AssetCatalog::LoadNow("prefabs/ball.json")->TemplateRoot();
    // Flights of three seconds, long enough for the once-a-second effects; an attack of 10 tells every
    // share in the descriptions apart after rounding.
    turret->小球属性.攻击力 = 10;
    turret->小球属性.速度 = 10;
    turret->小球属性.持续时间 = 0;
  }

  void MakeWall(Vec2 center, Vec2 size) {
    GameObject* go = CreateGameObject("Wall");
    go->SetLayer(LayerMask::NameToLayer("Wall"));
    go->GetTransform().SetPosition({center.x, center.y, 0});
    Scene::WakeBatch batch(h.GetScene());
    go->AddComponent<BoxCollider2D>()->size = size;
  }

  /// Walls round the field x -4.5..4.5, y -8..8.
  void MakeField() {
    MakeWall({-5, 0}, {1, 18});
    MakeWall({5, 0}, {1, 18});
    MakeWall({0, 8.5f}, {11, 1});
    MakeWall({0, -8.5f}, {11, 1});
  }

  void MakeBlock(int x, int y, int life) {
    GameObject* go = Instantiate(*spawner->方块预设);
    auto* cube = go->GetComponent<方块>();
    cube->InitCube(life, x);
    cube->yIndex = y;
    cube->UpdatePos();
    spawner->Cubes.emplace_back(cube);
    recorder->cubes.emplace_back(cube);
  }

  // The first ball meets a tough block in row 2 with neighbours in its row and above it; the second an
  // isolated block in row 3; the third a column of weak blocks that every hit destroys.
  void MakeBlocks() {
    GameObject* grid = CreateGameObject("方块生成器");
    {
      Scene::WakeBatch batch(h.GetScene());
      spawner = grid->AddComponent<方块生成器>();
      spawner->方块预设 = AssetCatalog::LoadNow("prefabs/block.json")->TemplateRoot();
    }
    h.Step(1);  // the spawner's first row, cleared away
    EventManager::DispatchEvent("放弃");
    h.Step(1);
    MakeBlock(5, 2, 1000);
    for (int x : {3, 4, 6, 7}) MakeBlock(x, 2, 200);
    for (int y : {3, 4}) MakeBlock(5, y, 200);
    MakeBlock(1, 3, 60);
    MakeBlock(7, 1, 200);
    for (int y = 1; y <= 3; ++y) MakeBlock(8, y, 1);
  }

  void AddObservers(int slot) {
    for (int t = 0; t <= 4; ++t) {
      auto observer = std::make_shared<观察技能>();
      observer->技能触发时机 = static_cast<技能触发时机>(t);
      observer->recorder = recorder;
      observer->slot = slot;
      turret->小球属性.SkillBases->push_back(observer);
    }
  }

  /// A ball of the turret's template up the column at x, as a volley fires it.
  void Fire(float x) { turret->SpawnBall({x, -7.4f, 0}, turret->小球属性, {0, 1, 0}); }

  void Fly() {
    LogCapture log;
    Fire(0.5f);
    h.Step(3);
    Fire(-3.5f);
    h.Step(3);
    Fire(3.5f);
    for (int f = 0; f < kFrameBudget && !turret->小球s.empty(); ++f) h.Step(1);
    for (const std::string& e : log.Errors()) errors.push_back(e);
    if (!turret->小球s.empty()) errors.push_back("balls still flying after the frame budget");
  }

  // Groups the records into passes and flights.
  void Assemble() {
    std::map<const 小球*, size_t> flightOf;
    std::vector<size_t> open;  // passes begun and not yet ended, innermost last
    for (size_t i = 0; i < recorder->records.size(); ++i) {
      const Record& r = recorder->records[i];
      if (r.slot == 0) {
        if (r.timing == 技能触发时机::生成时触发) {
          Flight flight{r.self.ball, true, std::nullopt, i, {}};
          // A ball that starts inside another ball's kill pass split off from it.
          for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (passes[*it].timing == 技能触发时机::击杀时触发) {
              flight.parent = passes[*it].flight;
              break;
            }
          }
          flight.fired = !flight.parent;
          flights.push_back(flight);
          flightOf[r.self.ball] = flights.size() - 1;
        }
        auto found = flightOf.find(r.self.ball);
        if (found == flightOf.end()) {
          errors.push_back("a pass of a ball whose spawn was not seen");
          continue;
        }
        passes.push_back({found->second, r.timing, {i, i, i}});
        flights[found->second].passes.push_back(passes.size() - 1);
        open.push_back(passes.size() - 1);
      } else {
        // The innermost open pass of this ball at this timing.
        auto it = std::find_if(open.rbegin(), open.rend(), [&](size_t p) {
          return flights[passes[p].flight].ball == r.self.ball && passes[p].timing == r.timing;
        });
        if (it == open.rend()) {
          errors.push_back("an observation outside a pass");
          continue;
        }
        passes[*it].records[static_cast<size_t>(r.slot)] = i;
        if (r.slot == 2) open.erase(std::next(it).base());
      }
    }
  }
};

// ---- Checking ----

/// Collects the broken promises of one run; the first few are shown.
class Verdict {
 public:
  void Fail(const std::string& what) {
    if (failures_.size() < 6) failures_.push_back(what);
    ++count_;
  }
  void Require(bool seen, const std::string& what) {
    if (!seen) Fail("never happened in the run: " + what);
  }
  bool Ok() const { return count_ == 0; }
  std::string Report() const {
    std::ostringstream out;
    for (const std::string& f : failures_) out << "\n  " << f;
    if (count_ > failures_.size()) out << "\n  ... " << count_ - failures_.size() << " more";
    return out.str();
  }

 private:
  std::vector<std::string> failures_;
  size_t count_ = 0;
};

std::string Where(const Call& c) {
  return "frame " + std::to_string(c.pre.frame) + ", flight " + std::to_string(c.flight);
}

bool Near(double value, double target) {
  return std::abs(value - target) < 1.0;
}

/// A share of a whole number rounded down, as the skills work it out in single precision (so an exact
/// whole result may come out one lower); a result beyond the int range stops at its end.
bool Down(double got, double exact) {
  const double slack = 1e-4 + std::abs(exact) * 1e-6;
  if (exact >= std::numeric_limits<int32_t>::max()) return got == std::numeric_limits<int32_t>::max();
  return got <= exact + slack && got >= exact - 1 - slack;
}

std::optional<BallState> Find(const std::vector<BallState>& balls, const 小球* ball) {
  for (const BallState& b : balls) {
    if (b.ball == ball) return b;
  }
  return std::nullopt;
}

int LifeOf(const Record& r, const 方块* cube) {
  for (const CubeState& c : r.cubes) {
    if (c.cube == cube) return c.life;
  }
  return 0;
}

const CubeState* CubeIn(const Record& r, const 方块* cube) {
  for (const CubeState& c : r.cubes) {
    if (c.cube == cube) return &c;
  }
  return nullptr;
}

enum Attribute : unsigned { kAttack = 1, kSpeed = 2, kDuration = 4, kDirection = 8 };

/// The ball's attributes outside `changed` are as before the call.
void ExpectKept(const Call& c, unsigned changed, Verdict& v, const char* who) {
  const BallState &a = c.pre.self, &b = c.post.self;
  if (!(changed & kAttack) && a.attack != b.attack)
    v.Fail(std::string(who) + " changed the attack, " + Where(c));
  if (!(changed & kSpeed) && a.speed != b.speed) v.Fail(std::string(who) + " changed the speed, " + Where(c));
  if (!(changed & kDuration) && a.duration != b.duration)
    v.Fail(std::string(who) + " changed the duration, " + Where(c));
  if (!(changed & kDirection) && (a.direction.x != b.direction.x || a.direction.y != b.direction.y))
    v.Fail(std::string(who) + " changed the direction, " + Where(c));
}

/// Every block's life after the call is the expected one (those not named keep theirs).
void ExpectLives(const Call& c, const std::map<const 方块*, int>& expected, Verdict& v, const char* who) {
  for (const CubeState& before : c.pre.cubes) {
    auto it = expected.find(before.cube);
    const int want = it == expected.end() ? before.life : it->second;
    const int got = LifeOf(c.post, before.cube);
    if (got != want) {
      v.Fail(std::string(who) + ": block (" + std::to_string(before.x) + ", " + std::to_string(before.y) +
             ") has " + std::to_string(got) + " life, not " + std::to_string(want) + ", " + Where(c));
    }
  }
}

/// When `applies` and the struck block still stands, it loses what dropOk accepts; nothing else changes.
int StruckExtra(const Call& c, bool applies, const std::function<bool(int64_t drop)>& dropOk, Verdict& v,
                const char* who) {
  const CubeState* k = CubeIn(c.pre, c.pre.struck);
  if (!k) {
    v.Fail(std::string(who) + ": the struck block was not recorded, " + Where(c));
    return 0;
  }
  std::map<const 方块*, int> expected;
  const bool strikes = applies && k->life > 0;
  if (strikes) {
    const int64_t drop = int64_t{k->life} - LifeOf(c.post, k->cube);
    if (!dropOk(drop)) {
      v.Fail(std::string(who) + ": the struck block lost " + std::to_string(drop) + " life with the attack " +
             std::to_string(c.pre.self.attack) + ", " + Where(c));
    }
    expected[k->cube] = LifeOf(c.post, k->cube);
  }
  ExpectLives(c, expected, v, who);
  ExpectKept(c, 0, v, who);
  return strikes ? 1 : 0;
}

/// Every standing block in the cells that `near` selects around the struck block takes the ball's attack.
int AreaStrike(const Call& c, const std::function<bool(int dx, int dy)>& near, Verdict& v, const char* who) {
  const CubeState* k = CubeIn(c.pre, c.pre.struck);
  if (!k) {
    v.Fail(std::string(who) + ": the struck block was not recorded, " + Where(c));
    return 0;
  }
  std::map<const 方块*, int> expected;
  for (const CubeState& o : c.pre.cubes) {
    if (o.cube == k->cube || o.life <= 0 || !near(o.x - k->x, o.y - k->y)) continue;
    expected[o.cube] = SaturatingMath::Sub(o.life, c.pre.self.attack);
  }
  ExpectLives(c, expected, v, who);
  ExpectKept(c, 0, v, who);
  return expected.empty() ? 0 : 1;
}

/// The balls that joined the live balls during the call.
std::vector<BallState> Joined(const Call& c) {
  // New balls join at the end, and none leaves during a kill.
  std::vector<BallState> joined;
  const size_t tailStart = c.post.liveCount - c.post.tail.size();
  for (size_t i = 0; i < c.post.tail.size(); ++i) {
    if (tailStart + i >= c.pre.liveCount) joined.push_back(c.post.tail[i]);
  }
  return joined;
}

/// The signed angle in degrees from a to b.
float AngleBetween(Vec2 a, Vec2 b) {
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 180.f / 3.14159265f;
}

int Split(const Call& c, const std::vector<float>& angles, Verdict& v, const char* who) {
  const std::vector<BallState> joined = Joined(c);
  if (joined.size() != angles.size()) {
    v.Fail(std::string(who) + ": " + std::to_string(joined.size()) + " balls split off, not " +
           std::to_string(angles.size()) + ", " + Where(c));
    return 0;
  }
  const Vec2 course = c.pre.self.direction.Normalized();
  std::vector<float> seen;
  for (const BallState& b : joined) seen.push_back(AngleBetween(course, b.direction.Normalized()));
  std::sort(seen.begin(), seen.end());
  for (size_t i = 0; i < angles.size(); ++i) {
    if (std::abs(seen[i] - angles[i]) > 0.1f) {
      v.Fail(std::string(who) + ": a split-off ball flies at " + std::to_string(seen[i]) +
             " degrees from the course, not " + std::to_string(angles[i]) + ", " + Where(c));
    }
  }
  ExpectKept(c, 0, v, who);
  return 1;
}

/// An attack raised by `share` of itself (within rounding), nothing else changed.
bool RaisedBy(int before, int after, double share) {
  return after >= before && Down(after, before * (1 + share));
}

/// The items whose descriptions lower an attribute of a flying ball, and which ones.
unsigned Lowers(const std::string& item) {
  if (item == "单枪匹马") return kAttack | kSpeed;  // halved again when another ball flies
  if (item == "众星捧月") return kAttack;           // 20% less beside another ball
  if (item == "缓蓄迅驰") return kSpeed;            // 40% slower at the start
  return 0;
}

/// From a flight's first raise by the item on, its attack (and speed) fall only where an item whose
/// description lowers them acts: a raise lasts, and later ones build on it.
void ExpectRaisesLast(const PairRun& run, const std::vector<Call>& calls, unsigned attributes, Verdict& v,
                      const char* who) {
  std::map<size_t, size_t> firstRaise;  // flight: the log index right after its first raise
  for (const Call& c : calls) {
    const bool raised = ((attributes & kAttack) && c.post.self.attack > c.pre.self.attack) ||
                        ((attributes & kSpeed) && c.post.self.speed > c.pre.self.speed);
    if (raised) firstRaise.try_emplace(c.flight, c.postIndex);
  }
  for (const auto& [f, from] : firstRaise) {
    std::optional<BallState> last;
    for (size_t p : run.flights[f].passes) {
      const Pass& pass = run.passes[p];
      for (size_t s = 0; s < 3; ++s) {
        const size_t at = pass.records[s];
        if (at < from) continue;
        const Record& r = run.log().records[at];
        // From slot s - 1 to slot s the item taken at s - 1 acted; from one pass to the next, none.
        const unsigned mayLower = s > 0 ? Lowers(run.names[s - 1]) : 0;
        if (last && ((((attributes & ~mayLower) & kAttack) && r.self.attack < last->attack) ||
                     (((attributes & ~mayLower) & kSpeed) && r.self.speed < last->speed))) {
          v.Fail(std::string(who) + "'s raise was taken back: (" + std::to_string(last->attack) + ", " +
                 std::to_string(last->speed) + ") fell to (" + std::to_string(r.self.attack) + ", " +
                 std::to_string(r.self.speed) + ") at frame " + std::to_string(r.frame) + ", flight " +
                 std::to_string(f));
        }
        last = r.self;
      }
    }
  }
}

struct Promise {
  /// The item's name in 中文, which names it in the table.
  const char* name;
  /// The test's name for it.
  const char* id;
  /// When the description says the item acts.
  技能触发时机 timing;
  /// Checks every firing of the item (taken at slot) in the run against its description.
  std::function<void(const PairRun& run, const std::vector<Call>& calls, Verdict& v)> check;
};

const std::vector<Promise>& Promises() {
  using T = 技能触发时机;
  static const std::vector<Promise> promises{
      // "Hitting a block with no block in the eight cells around it deals an extra 150% of the attack."
      {"孤立无援", "IsolatedBlockStrike", T::命中时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         int extra = 0;
         for (const Call& c : calls) {
           const CubeState* k = CubeIn(c.pre, c.pre.struck);
           bool isolated = k != nullptr;
           for (const CubeState& o : c.pre.cubes) {
             if (k && o.cube != k->cube && o.life > 0 && std::abs(o.x - k->x) <= 1 &&
                 std::abs(o.y - k->y) <= 1)
               isolated = false;
           }
           const int a = c.pre.self.attack;
           extra += StruckExtra(
               c, isolated, [a](int64_t drop) { return Down(drop, 1.5 * a); }, v, "孤立无援");
         }
         v.Require(extra > 0, "extra damage to an isolated block");
       }},
      // "Every hit that leaves a block destroyed raises the ball's speed by 10% (at least by 1)."
      {"神速迅疾", "SpeedGrowth", T::击杀时触发,
       [](const PairRun& run, const std::vector<Call>& calls, Verdict& v) {
         for (const Call& c : calls) {
           const int s = c.pre.self.speed, raise = c.post.self.speed - s;
           if (raise < 1 || !Down(raise, std::max(1.0, 0.1 * s)))
             v.Fail("神速迅疾 raised the speed " + std::to_string(s) + " by " + std::to_string(raise) + ", " +
                    Where(c));
           ExpectKept(c, kSpeed, v, "神速迅疾");
           ExpectLives(c, {}, v, "神速迅疾");
         }
         ExpectRaisesLast(run, calls, kSpeed, v, "神速迅疾");
         v.Require(!calls.empty(), "a block hit and destroyed");
       }},
      // "Every hit that leaves a block destroyed adds 3 to the ball's duration (about 0.6 seconds)."
      {"续命斩杀", "FlightExtension", T::击杀时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         for (const Call& c : calls) {
           if (c.post.self.duration != c.pre.self.duration + 3.f)
             v.Fail("续命斩杀 did not add 3, " + Where(c));
           ExpectKept(c, kDuration, v, "续命斩杀");
           ExpectLives(c, {}, v, "续命斩杀");
         }
         v.Require(!calls.empty(), "a block hit and destroyed");
       }},
      // "Each ball the turret fires gets 30% of its speed added to its attack."
      {"唯快不破", "SpeedToAttack", T::生成时触发,
       [](const PairRun& run, const std::vector<Call>& calls, Verdict& v) {
         int fired = 0;
         for (const Call& c : calls) {
           if (!run.flights[c.flight].fired) continue;
           ++fired;
           const int a = c.pre.self.attack, b = c.post.self.attack;
           if (b < a || !Down(b, a + 0.3 * c.pre.self.speed))
             v.Fail("唯快不破 turned the attack " + std::to_string(c.pre.self.attack) + " at speed " +
                    std::to_string(c.pre.self.speed) + " into " + std::to_string(c.post.self.attack) + ", " +
                    Where(c));
           ExpectKept(c, kAttack, v, "唯快不破");
         }
         ExpectRaisesLast(run, calls, kAttack, v, "唯快不破");
         v.Require(fired == 3, "three balls fired");
       }},
      // "When a ball sets off, it gains 30% of the attack, speed and duration of the newest ball still in
      // flight."
      {"芝麻开花", "FollowOn", T::生成时触发,
       [](const PairRun& run, const std::vector<Call>& calls, Verdict& v) {
         int gained = 0;
         for (const Call& c : calls) {
           if (!c.pre.lastLive) {
             ExpectKept(c, 0, v, "芝麻开花 with no ball in flight");
             continue;
           }
           ++gained;
           const BallState& o = *c.pre.lastLive;
           const float dd = c.post.self.duration - c.pre.self.duration;
           // The duration's share is cut toward zero, and a spent duration is negative.
           if (!Down(c.post.self.attack - c.pre.self.attack, 0.3 * o.attack) ||
               !Down(c.post.self.speed - c.pre.self.speed, 0.3 * o.speed) || !Near(dd, 0.3 * o.duration) ||
               std::abs(dd - std::round(dd)) > 1e-3f)
             v.Fail("芝麻开花 did not gain 30% of the newest ball in flight, " + Where(c));
           ExpectKept(c, kAttack | kSpeed | kDuration, v, "芝麻开花");
         }
         ExpectRaisesLast(run, calls, kAttack | kSpeed, v, "芝麻开花");
         v.Require(gained > 0, "a ball setting off while another flies");
       }},
      // "Hitting a block in the lowest 4 rows (the ones closest to the bottom line) deals an extra 150% of
      // the attack."
      {"专打精锐", "LowRowStrike", T::命中时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         int extra = 0;
         for (const Call& c : calls) {
           const CubeState* k = CubeIn(c.pre, c.pre.struck);
           const int a = c.pre.self.attack;
           extra += StruckExtra(
               c, k && k->y <= 4, [a](int64_t drop) { return Down(drop, 1.5 * a); }, v, "专打精锐");
         }
         v.Require(extra > 0, "extra damage to a block in the lowest rows");
       }},
      // "Every hit that leaves a block destroyed lets the ball go on without bouncing, keeping its course."
      {"勇往直前", "KeepCourse", T::击杀时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         for (const Call& c : calls) {
           const Vec2 d = c.post.self.direction;
           if (!c.pre.before || d.x != c.pre.before->x || d.y != c.pre.before->y)
             v.Fail("勇往直前 did not keep the course, " + Where(c));
           ExpectKept(c, kDirection, v, "勇往直前");
           ExpectLives(c, {}, v, "勇往直前");
         }
         v.Require(!calls.empty(), "a block hit and destroyed");
       }},
      // "A ball that sets off while no other ball is in flight gets 50% more attack; one that sets off while
      // another flies gets 20% less (at least 1)."
      {"众星捧月", "LeadBall", T::生成时触发,
       [](const PairRun& run, const std::vector<Call>& calls, Verdict& v) {
         int alone = 0, accompanied = 0;
         for (const Call& c : calls) {
           const int a = c.pre.self.attack, b = c.post.self.attack;
           if (c.pre.liveCount == 0) {
             ++alone;
             if (!RaisedBy(a, b, 0.5))
               v.Fail("众星捧月 gave a lone ball " + std::to_string(b) + " from " + std::to_string(a) + ", " +
                      Where(c));
           } else {
             ++accompanied;
             if (b < 1 || !Down(b, std::max(1.0, 0.8 * a)))
               v.Fail("众星捧月 gave an accompanied ball " + std::to_string(b) + " from " +
                      std::to_string(a) + ", " + Where(c));
           }
           ExpectKept(c, kAttack, v, "众星捧月");
         }
         ExpectRaisesLast(run, calls, kAttack, v, "众星捧月");
         v.Require(alone > 0 && accompanied > 0, "balls setting off both alone and with others in flight");
       }},
      // "The ball starts 40% slower, then gains 15% speed every second (at least 1)."
      // The speed-up comes between the firings and is checked with the run's other changes.
      {"缓蓄迅驰", "SlowStart", T::生成时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         for (const Call& c : calls) {
           const int s = c.pre.self.speed, after = c.post.self.speed;
           if (after < 1 || !Down(after, std::max(1.0, 0.6 * s)))
             v.Fail("缓蓄迅驰 slowed the speed " + std::to_string(s) + " to " + std::to_string(after) + ", " +
                    Where(c));
           ExpectKept(c, kSpeed, v, "缓蓄迅驰");
         }
         v.Require(!calls.empty(), "a ball setting off");
       }},
      // "When the turret fires a ball, its attack rises by 1.5 for every other ball in flight (rounded
      // down)."
      {"聚沙成塔", "CrowdAttack", T::生成时触发,
       [](const PairRun& run, const std::vector<Call>& calls, Verdict& v) {
         int raised = 0;
         for (const Call& c : calls) {
           if (!run.flights[c.flight].fired) continue;
           const int others = static_cast<int>(c.pre.liveCount);
           raised += others > 0;
           if (c.post.self.attack != SaturatingMath::Add(c.pre.self.attack, others * 3 / 2))
             v.Fail("聚沙成塔 turned the attack " + std::to_string(c.pre.self.attack) + " with " +
                    std::to_string(others) + " balls in flight into " + std::to_string(c.post.self.attack) +
                    ", " + Where(c));
           ExpectKept(c, kAttack, v, "聚沙成塔");
         }
         ExpectRaisesLast(run, calls, kAttack, v, "聚沙成塔");
         v.Require(raised > 0, "a ball fired while another flies");
       }},
      // "When the ball vanishes, every ball still in flight gains its attack, speed and remaining duration
      // (negative once its time has run out)."
      {"薪火相传", "Legacy", T::消亡时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         int passed = 0;
         for (const Call& c : calls) {
           passed += !c.pre.live.empty();
           const BallState& d = c.pre.self;
           for (const BallState& o : c.pre.live) {
             std::optional<BallState> after = Find(c.post.live, o.ball);
             if (!after || after->attack != SaturatingMath::Add(o.attack, d.attack) ||
                 after->speed != SaturatingMath::Add(o.speed, d.speed) ||
                 after->duration != o.duration + d.duration)
               v.Fail("薪火相传 did not pass its values to a ball in flight, " + Where(c));
           }
           ExpectKept(c, 0, v, "薪火相传");
         }
         v.Require(passed > 0, "a ball vanishing while others fly");
       }},
      // "A block hit also strikes every block within 2 columns of it in the same row with the ball's attack."
      {"横击", "RowStrike", T::命中时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         int struck = 0;
         for (const Call& c : calls) {
           struck += AreaStrike(
               c, [](int dx, int dy) { return dy == 0 && std::abs(dx) <= 2; }, v, "横击");
         }
         v.Require(struck > 0, "a block struck in the row");
       }},
      // "A block hit also strikes every block within 2 rows of it in the same column with the ball's attack."
      {"纵打", "ColumnStrike", T::命中时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         int struck = 0;
         for (const Call& c : calls) {
           struck += AreaStrike(
               c, [](int dx, int dy) { return dx == 0 && std::abs(dy) <= 2; }, v, "纵打");
         }
         v.Require(struck > 0, "a block struck in the column");
       }},
      // "Hitting a block with more than 3 times the ball's attack in life deals an extra 15% of its remaining
      // life."
      {"以柔克刚", "ToughBlockStrike", T::命中时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         int extra = 0;
         for (const Call& c : calls) {
           const CubeState* k = CubeIn(c.pre, c.pre.struck);
           const int life = k ? k->life : 0;
           extra += StruckExtra(
               c, life > int64_t{3} * c.pre.self.attack,
               [life](int64_t drop) { return Down(drop, 0.15 * life); }, v, "以柔克刚");
         }
         v.Require(extra > 0, "extra damage to a tough block");
       }},
      // "Every hit that leaves a block destroyed raises the ball's attack by 35%, compounding."
      {"愈战愈勇", "AttackGrowth", T::击杀时触发,
       [](const PairRun& run, const std::vector<Call>& calls, Verdict& v) {
         for (const Call& c : calls) {
           if (!RaisedBy(c.pre.self.attack, c.post.self.attack, 0.35))
             v.Fail("愈战愈勇 turned the attack " + std::to_string(c.pre.self.attack) + " into " +
                    std::to_string(c.post.self.attack) + ", " + Where(c));
           ExpectKept(c, kAttack, v, "愈战愈勇");
           ExpectLives(c, {}, v, "愈战愈勇");
         }
         ExpectRaisesLast(run, calls, kAttack, v, "愈战愈勇");
         v.Require(!calls.empty(), "a block hit and destroyed");
       }},
      // "A block the ball hits that is still standing takes a second hit with the ball's full attack."
      {"一个顶俩", "DoubleHit", T::命中时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         int second = 0;
         for (const Call& c : calls) {
           const int a = c.pre.self.attack;
           second += StruckExtra(
               c, true, [a](int64_t drop) { return drop == a; }, v, "一个顶俩");
         }
         v.Require(second > 0, "a second hit on a block still standing");
       }},
      // "Every hit that leaves a block destroyed strikes every block in the eight cells around it with the
      // ball's attack."
      {"株连", "Splash", T::击杀时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         int struck = 0;
         for (const Call& c : calls) {
           struck += AreaStrike(
               c, [](int dx, int dy) { return std::abs(dx) <= 1 && std::abs(dy) <= 1; }, v, "株连");
         }
         v.Require(struck > 0, "a block struck around a destroyed one");
       }},
      // "Every hit that leaves a block destroyed splits 2 more balls off the ball, flying out to either
      // side."
      {"裂变", "Fission", T::击杀时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         int splits = 0;
         for (const Call& c : calls) splits += Split(c, {-90.f, 90.f}, v, "裂变");
         v.Require(splits > 0, "a split");
       }},
      // "While it is the only ball in flight, the ball's attack, speed and duration are doubled; as soon as
      // another ball flies, they are halved again."
      {"单枪匹马", "LoneBall", T::刷新时触发,
       [](const PairRun& run, const std::vector<Call>& calls, Verdict& v) {
         // Per flight: whether the values stand doubled; a split-off ball takes over its parent's state,
         // which the test does not follow, so its first firing may go either way.
         std::map<size_t, std::optional<bool>> doubled;
         int doublings = 0, halvings = 0;
         for (const Call& c : calls) {
           const BallState &a = c.pre.self, &b = c.post.self;
           const bool alone = c.pre.liveCount == 1 && c.pre.firstLive == a.ball;
           const bool same = a.attack == b.attack && a.speed == b.speed && a.duration == b.duration;
           const bool twice = b.attack == SaturatingMath::Mul(a.attack, 2) &&
                              b.speed == SaturatingMath::Mul(a.speed, 2) && b.duration == a.duration * 2;
           const bool half =
               b.attack == a.attack / 2 && b.speed == a.speed / 2 && b.duration == a.duration / 2;
           auto [it, added] = doubled.try_emplace(c.flight);
           if (added && run.flights[c.flight].fired) it->second = false;
           std::optional<bool>& state = it->second;
           bool ok;
           if (alone) {
             ok = !state ? twice || same : *state ? same : twice;
             doublings += twice;
             state = true;
           } else {
             ok = !state ? half || same : *state ? half : same;
             halvings += half;
             state = false;
           }
           if (!ok)
             v.Fail(std::string("单枪匹马 ") + (alone ? "alone" : "with others") + " turned (" +
                    std::to_string(a.attack) + ", " + std::to_string(a.speed) + ") into (" +
                    std::to_string(b.attack) + ", " + std::to_string(b.speed) + "), " + Where(c));
           ExpectKept(c, kAttack | kSpeed | kDuration, v, "单枪匹马");
         }
         v.Require(doublings > 0 && halvings > 0, "a ball doubled alone and halved when another flew");
       }},
      // "A fired ball's attack rises by 35% at once, then by another 35% every second; balls that split off
      // from it keep its rhythm."
      {"韬光养晦", "AttackPerSecond", T::刷新时触发,
       [](const PairRun& run, const std::vector<Call>& calls, Verdict& v) {
         std::map<size_t, std::vector<const Call*>> byFlight;
         for (const Call& c : calls) byFlight[c.flight].push_back(&c);
         bool twice = false;
         for (const auto& [flight, own] : byFlight) {
           std::optional<uint64_t> last;
           int raises = 0;
           for (size_t i = 0; i < own.size(); ++i) {
             const Call& c = *own[i];
             const int a = c.pre.self.attack, b = c.post.self.attack;
             // 35% of an attack below 3 rounds down to nothing: such a raise is due but shows no change.
             const bool due = last ? c.pre.frame - *last >= 31 : i == 0 && run.flights[flight].fired;
             const bool silent = a == b && due && 0.35 * a < 1;
             if (a == b && !silent) {
               if (i == 0 && run.flights[flight].fired) v.Fail("韬光养晦 did not raise at once, " + Where(c));
             } else {
               ++raises;
               if (!RaisedBy(a, b, 0.35))
                 v.Fail("韬光养晦 turned " + std::to_string(a) + " into " + std::to_string(b) + ", " +
                        Where(c));
               if (last && (c.pre.frame - *last < 30 || c.pre.frame - *last > 33))
                 v.Fail("韬光养晦 raised " + std::to_string(c.pre.frame - *last) +
                        " frames after the last raise, " + Where(c));
               last = c.pre.frame;
             }
             if (last && c.pre.frame - *last > 33) v.Fail("韬光养晦 missed a second, " + Where(c));
             ExpectKept(c, kAttack, v, "韬光养晦");
           }
           twice = twice || raises >= 2;
         }
         ExpectRaisesLast(run, calls, kAttack, v, "韬光养晦");
         v.Require(twice, "a ball raised twice");
       }},
      // "A fired ball's first 5 hits that leave a block destroyed each raise its attack and speed by 60%;
      // balls split off from it keep the rest."
      {"闪电五连", "FiveCharges", T::击杀时触发,
       [](const PairRun& run, const std::vector<Call>& calls, Verdict& v) {
         // The raises a flight has had by a log index: a split-off ball starts with what is left.
         std::map<size_t, std::vector<size_t>> raisedAt;
         auto charges = [&](size_t flight, auto&& self) -> int {
           const Flight& f = run.flights[flight];
           if (!f.parent) return 5;
           int left = self(*f.parent, self);
           for (size_t at : raisedAt[*f.parent]) left -= at < f.spawnedAt;
           return left;
         };
         std::map<size_t, int> kills;
         int any = 0;
         for (const Call& c : calls) {
           const BallState &a = c.pre.self, &b = c.post.self;
           const int kill = ++kills[c.flight];
           const bool raised = a.attack != b.attack || a.speed != b.speed;
           const bool due = kill <= charges(c.flight, charges);
           if (raised != due)
             v.Fail(std::string("闪电五连 ") + (raised ? "raised" : "did not raise") + " at kill " +
                    std::to_string(kill) + ", " + Where(c));
           if (raised) {
             ++any;
             raisedAt[c.flight].push_back(c.preIndex);
             if (!RaisedBy(a.attack, b.attack, 0.6) || !RaisedBy(a.speed, b.speed, 0.6))
               v.Fail("闪电五连 raised the attack and speed by other than 60%, " + Where(c));
           }
           ExpectKept(c, kAttack | kSpeed, v, "闪电五连");
           ExpectLives(c, {}, v, "闪电五连");
         }
         ExpectRaisesLast(run, calls, kAttack | kSpeed, v, "闪电五连");
         v.Require(any > 0, "a raise");
       }},
      // "Every hit that leaves a block destroyed splits 3 more balls off the ball, fanning out."
      {"大裂变", "GreatFission", T::击杀时触发,
       [](const PairRun&, const std::vector<Call>& calls, Verdict& v) {
         int splits = 0;
         for (const Call& c : calls) splits += Split(c, {-120.f, 0.f, 120.f}, v, "大裂变");
         v.Require(splits > 0, "a split");
       }},
  };
  return promises;
}

const Promise* PromiseOf(const std::string& name) {
  for (const Promise& p : Promises()) {
    if (name == p.name) return &p;
  }
  return nullptr;
}

/// What changed a ball between two of its passes: only 薪火相传 (another ball's death) and the speed-up loop
/// of 缓蓄迅驰 may. Returns how many loop raises were seen.
int CheckBetweenPasses(const PairRun& run, const std::set<std::string>& held, Verdict& v) {
  // The gains that 薪火相传 passes hand out, per ball and log index of the pass's end.
  struct Gain {
    const 小球* ball;
    size_t at;
    int64_t attack, speed;
  };
  std::map<const 小球*, std::vector<Gain>> gains;  // per ball, in log order
  for (const Pass& p : run.passes) {
    if (p.timing != 技能触发时机::消亡时触发) continue;
    const Record& pre = run.log().records[p.records[0]];
    const Record& post = run.log().records[p.records[2]];
    for (const BallState& o : pre.live) {
      if (std::optional<BallState> after = Find(post.live, o.ball))
        gains[o.ball].push_back(
            {o.ball, p.records[2], int64_t{after->attack} - o.attack, int64_t{after->speed} - o.speed});
    }
  }
  const bool slowStart = held.count("缓蓄迅驰") > 0;
  int loopRaises = 0;
  for (size_t f = 0; f < run.flights.size(); ++f) {
    const Flight& flight = run.flights[f];
    for (size_t i = 1; i < flight.passes.size(); ++i) {
      const size_t from = run.passes[flight.passes[i - 1]].records[2];
      const size_t to = run.passes[flight.passes[i]].records[0];
      const BallState& a = run.log().records[from].self;
      const BallState& b = run.log().records[to].self;
      int64_t attack = int64_t{b.attack} - a.attack, speed = int64_t{b.speed} - a.speed;
      if (auto own = gains.find(flight.ball); own != gains.end()) {
        auto g = std::lower_bound(own->second.begin(), own->second.end(), from,
                                  [](const Gain& gain, size_t at) { return gain.at < at; });
        for (; g != own->second.end() && g->at < to; ++g) {
          attack -= g->attack;
          speed -= g->speed;
        }
      }
      if (attack != 0)
        v.Fail("the attack of flight " + std::to_string(f) + " changed outside every skill, frame " +
               std::to_string(run.log().records[to].frame));
      if (speed != 0) {
        // The raise is worked out on the speed as it stood then, before or after a gain.
        const double before = static_cast<double>(b.speed - speed);
        if (slowStart && speed >= 1 &&
            (Down(speed, std::max(1.0, 0.15 * before)) || Down(speed, std::max(1.0, 0.15 * a.speed)))) {
          ++loopRaises;
        } else {
          v.Fail("the speed of flight " + std::to_string(f) + " changed by " + std::to_string(speed) +
                 " outside every skill, frame " + std::to_string(run.log().records[to].frame));
        }
      }
    }
  }
  return loopRaises;
}

class ItemTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Harness loading;
    AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
    table = std::dynamic_pointer_cast<ItemConfig>(AssetCatalog::LoadNow("tables/items.json"));
  }
  static void TearDownTestSuite() { table.reset(); }

  static std::shared_ptr<ItemData> Named(const std::string& name) {
    if (!table) return nullptr;
    for (const auto& item : table->ItemDatas) {
      auto it = item->名字.find(语言枚举::中文);
      if (it != item->名字.end() && it->second == name) return item;
    }
    return nullptr;
  }
  static inline std::shared_ptr<ItemConfig> table;
};

TEST_F(ItemTableTest, EveryItemOfTheTableHasItsPromiseChecked) {
  ASSERT_NE(table, nullptr);
  std::set<std::string> items, promised;
  for (const auto& item : table->ItemDatas) items.insert(item->名字.at(语言枚举::中文));
  for (const Promise& p : Promises()) promised.insert(p.name);
  EXPECT_EQ(items, promised);
}

class ItemPromiseTest : public ItemTableTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ItemPromiseTest, TheDescriptionHoldsWithEveryOtherItemHeld) {
  const Promise* promise = PromiseOf(GetParam());
  ASSERT_NE(promise, nullptr);
  std::shared_ptr<ItemData> item = Named(GetParam());
  ASSERT_NE(item, nullptr) << "the table has no item " << GetParam();
  ASSERT_NE(item->技能, nullptr);
  EXPECT_EQ(item->技能->技能触发时机, promise->timing) << "the description tells another moment";
  for (const auto& other : table->ItemDatas) {
    if (other == item) continue;
    const std::string otherName = other->名字.at(语言枚举::中文);
    for (bool itemFirst : {true, false}) {
      SCOPED_TRACE((itemFirst ? GetParam() + " then " + otherName : otherName + " then " + GetParam()));
      PairRun run(itemFirst ? item : other, itemFirst ? other : item);
      for (const std::string& e : run.errors) ADD_FAILURE() << e;
      Verdict v;
      promise->check(run, run.CallsOf(itemFirst ? 0 : 1, item->技能->技能触发时机), v);
      const int loopRaises = CheckBetweenPasses(run, {GetParam(), otherName}, v);
      if (GetParam() == "缓蓄迅驰") v.Require(loopRaises > 0, "a speed-up after the start");
      EXPECT_TRUE(v.Ok()) << v.Report();
    }
  }
}

std::vector<std::string> ItemNames() {
  std::vector<std::string> names;
  for (const Promise& p : Promises()) names.emplace_back(p.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Items, ItemPromiseTest, ::testing::ValuesIn(ItemNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return std::string(PromiseOf(param.param)->id);
                         });

}  // namespace item_promises_test
