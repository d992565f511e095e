#include "tests/autoplay/autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "gameplay/ball.h"
#include "gameplay/block_spawner.h"
#include "gameplay/turret.h"
#include "online/ads_service.h"
#include "online/advert_panel.h"
#include "online/advert_panel_presenter.h"
#include "online/backend_manager.h"
#include "ui/custom_button.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec2;

namespace {

// A game that shows nothing new for this many frames is stuck.
constexpr int64_t kNoProgressFrames = 30000;
// A volley still flying after this many seconds of play will not end: skills that lengthen the flight on
// every kill stack without a bound, and a strong run's balls then outlive any player.
constexpr float kRunawayVolleySeconds = 90;
// Balls that split on every hit multiply without a bound too, and skills that act on every other live ball
// each frame then make the volley crawl: past this many balls at once the run has outgrown the game.
constexpr size_t kRunawayBalls = 500;
// Frames after pressing an advert button within which its panel appears, if the advert was ready.
constexpr int kAdvertAppears = 30;

GameObject* Root(std::string_view name) {
  for (Transform* t : engine::Engine::Current().GetScene().Roots()) {
    GameObject& go = t->GetGameObject();
    if (go.Name() == name && go.IsAlive() && !go.IsDestroyPending()) return &go;
  }
  return nullptr;
}

// The object at a path of names below go ("Canvas/ChooseUI"), or nullptr.
GameObject* At(GameObject* go, std::string_view path) {
  if (!go) return nullptr;
  Transform* t = &go->GetTransform();
  while (t && !path.empty()) {
    size_t slash = path.find('/');
    t = t->Find(std::string(path.substr(0, slash)));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return t ? &t->GetGameObject() : nullptr;
}

bool Shown(const GameObject* go) {
  return go && go->ActiveInHierarchy();
}

Vec2 Centre(const GameObject& go) {
  auto* rect = go.GetComponent<engine::RectTransform>();
  if (!rect) return {-1, -1};
  auto c = rect->ScreenCorners();
  return (c[0] + c[2]) * 0.5f;
}

bool IsWithin(const GameObject* inner, const GameObject& outer) {
  for (const Transform* t = inner ? &inner->GetTransform() : nullptr; t; t = t->Parent()) {
    if (&t->GetGameObject() == &outer) return true;
  }
  return false;
}

// The shown children of a parent that are click buttons, in child order.
std::vector<GameObject*> Buttons(GameObject* parent) {
  std::vector<GameObject*> out;
  if (!parent) return out;
  for (Transform* child : parent->GetTransform().Children()) {
    GameObject& go = child->GetGameObject();
    if (Shown(&go) && go.GetComponent<CustomButton>()) out.push_back(&go);
  }
  return out;
}

// An angle in degrees brought to -180 .. 180.
float Signed(float degrees) {
  float a = std::fmod(degrees, 360.f);
  if (a > 180.f) a -= 360.f;
  if (a < -180.f) a += 360.f;
  return a;
}

uint64_t FloatBits(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

}  // namespace

Autoplayer::Autoplayer(Options options) : options_(std::move(options)), random_(options_.seed) {
  record_.seed = options_.seed;
  engine::Settings::Reset();
  engine::Settings::Override("deviceId", options_.deviceId.empty()
                                             ? "autoplay-" + std::to_string(options_.seed)
                                             : options_.deviceId);
  engine::Settings::Override("deviceIdFromMachine", "false");
  engine::Settings::Override("backend.database", ":memory:");
  engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{
      .headless = true, .seed = options_.seed, .screenWidth = 1080, .screenHeight = 1920});
  log_ = std::make_unique<engine::LogCapture>();
  // As the program runs headless: the catalog without a worker, the backend answering in order.
  engine::AssetCatalog::Configure({engine::DefaultContentRoot(), /*threaded=*/false});
  BackendClient::Use(options_.transport ? options_.transport : MakeInProcessTransport(":memory:", false));
  // Adverts run on the panel a player watches, so that the player can close it.
  AdsService::Get().SetPresenter(std::make_shared<AdvertPanelPresenter>());
}

Autoplayer::Autoplayer(uint64_t seed)
    : Autoplayer([seed] {
        Options o;
        o.seed = seed;
        return o;
      }()) {}

Autoplayer::~Autoplayer() {
  log_.reset();
  engine_.reset();
  engine::Settings::Reset();
}

int Autoplayer::Random(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(random_);
}

bool Autoplayer::Chance(double p) {
  return std::uniform_real_distribution<double>(0, 1)(random_) < p;
}

void Autoplayer::Hash(uint64_t value) {
  // FNV-1a over the value's bytes.
  for (int i = 0; i < 8; ++i) {
    record_.hash ^= (value >> (i * 8)) & 0xFF;
    record_.hash *= 1099511628211ull;
  }
}

bool Autoplayer::Tap(const GameObject& control) {
  Vec2 p = Centre(control);
  auto& events = engine::EventSystem::Current();
  if (!IsWithin(events.RaycastTop(p), control)) return false;
  events.PointerDown(0, p);
  events.PointerUp(0, p);
  lastProgress_ = static_cast<int64_t>(engine_->FrameCount());
  return true;
}

bool Autoplayer::DragKnob(const GameObject& knob, float dx) {
  Vec2 p = Centre(knob);
  auto& events = engine::EventSystem::Current();
  if (!IsWithin(events.RaycastTop(p), knob)) return false;
  events.PointerDown(1, p);
  // The first move passes the drag threshold and begins the drag without turning; each later one turns.
  float sign = dx < 0 ? -1.f : 1.f;
  Vec2 at = p + Vec2{sign * 12.f, 0};
  pendingMoves_.push_back(at);
  for (float left = std::fabs(dx); left > 0;) {
    float step = std::min(left, static_cast<float>(Random(4, 16)));
    at = at + Vec2{sign * step, 0};
    pendingMoves_.push_back(at);
    left -= step;
  }
  std::reverse(pendingMoves_.begin(), pendingMoves_.end());
  return true;
}

GameRecord Autoplayer::Play() {
  engine_->Boot();
  record_.hash = 14695981039346656037ull;
  while (!record_.finished && !record_.runaway) {
    if (static_cast<int64_t>(engine_->FrameCount()) >= options_.maxFrames) {
      record_.stuck = "the frame budget of " + std::to_string(options_.maxFrames) + " frames ran out";
      break;
    }
    if (static_cast<int64_t>(engine_->FrameCount()) - lastProgress_ > kNoProgressFrames) {
      record_.stuck = "nothing changed for " + std::to_string(kNoProgressFrames) + " frames";
      break;
    }
    Decide();
    engine_->RunFrame();
  }
  record_.frames = static_cast<int64_t>(engine_->FrameCount());
  Hash(static_cast<uint64_t>(record_.frames));
  Hash(static_cast<uint64_t>(record_.volleys));
  record_.errors = log_->Errors();
  return record_;
}

Autoplayer::Step Autoplayer::Decide() {
  auto& events = engine::EventSystem::Current();
  if (!pendingMoves_.empty()) {
    Vec2 p = pendingMoves_.back();
    pendingMoves_.pop_back();
    events.PointerMove(1, p);
    if (pendingMoves_.empty()) {
      events.PointerUp(1, p);
      fireNext_ = true;
    }
    return Step::Acted;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return Step::Wait;
  }
  if (!pendingText_.empty()) {
    for (; pendingBackspaces_ > 0; --pendingBackspaces_) events.Key(engine::KeyCode::Backspace);
    events.TextInput(std::exchange(pendingText_, std::string()));
    events.Key(engine::KeyCode::Enter);
    waitFrames_ = 3;
    return Step::Acted;
  }
  if (GameObject* advert = Root("AdvertPanel")) return OnAdvert(*advert);
  GameObject* main = Root("Main");
  if (GameObject* bonus = At(main, "PanelCanvas/BonusPanel"); Shown(bonus)) return OnBonusPanel(*bonus);
  if (GameObject* scene = Root("GameScene")) return InGame(*scene);
  if (main) return OnStartScreen();
  return Step::Wait;
}

Autoplayer::Step Autoplayer::OnStartScreen() {
  GameObject* main = Root("Main");
  GameObject* startUi = At(main, "StartCanvas/StartUI");
  if (!Shown(startUi)) return Step::Wait;
  if (GameObject* languages = At(startUi, "语言UI"); Shown(languages)) {
    std::vector<GameObject*> buttons = Buttons(languages);
    if (buttons.empty()) return Step::Wait;
    if (!Tap(*buttons[static_cast<size_t>(Random(0, static_cast<int>(buttons.size()) - 1))]))
      return Step::Wait;
    waitFrames_ = 5;
    return Step::Acted;
  }
  GameObject* panel = At(startUi, "开始UI");
  if (!Shown(panel)) return Step::Wait;
  if (gaveUp_) {
    // Back where the game began: the game is over.
    BackendManager* backend = BackendManager::Instance();
    if (backend && backend->UserData) {
      record_.profile = backend->UserData->ToJson();
      Hash(static_cast<uint64_t>(backend->UserData->最好成绩));
      for (int index : backend->已经解锁的颜色) Hash(static_cast<uint64_t>(index));
    }
    record_.finished = true;
    return Step::Acted;
  }
  if (!named_) {
    GameObject* field = At(panel, "NameField");
    if (!field || !Tap(*field)) return Step::Wait;
    // Once the click has focused the field, the name it shows is deleted and a new one typed.
    static const char* kNames[] = {"Ana", "Björn", "陈静", "Żaneta", "Игорь", "민준", "さくら"};
    pendingText_ = std::string(kNames[Random(0, 6)]) + std::to_string(Random(10, 99));
    if (auto* input = field->GetComponent<engine::InputField>()) {
      for (unsigned char c : input->GetText()) pendingBackspaces_ += (c & 0xC0) != 0x80;
    }
    named_ = true;
    waitFrames_ = 2;
    return Step::Acted;
  }
  if (started_) return Step::Wait;
  // Now and then the player looks at the leaderboard or the achievements first.
  for (auto [button, shown] :
       {std::pair{"RankButton", "PanelCanvas/RankUI/RankPanel"},
        std::pair{"AchievementButton", "PanelCanvas/AchievementUI/AchievementPanel"}}) {
    GameObject* open = At(main, shown);
    if (Shown(open)) {
      GameObject* close = At(open, "Close");
      if (!close || !Tap(*close)) return Step::Wait;
      waitFrames_ = Random(2, 10);
      return Step::Acted;
    }
  }
  if (!lookedAround_) {
    lookedAround_ = true;
    for (const char* button : {"RankButton", "AchievementButton"}) {
      if (GameObject* go = At(panel, button); go && Chance(0.5) && Tap(*go)) {
        waitFrames_ = Random(20, 60);
        return Step::Acted;
      }
    }
  }
  GameObject* start = At(panel, "StartButton");
  if (!start || !Tap(*start)) return Step::Wait;
  started_ = true;
  waitFrames_ = 5;
  return Step::Acted;
}

Autoplayer::Step Autoplayer::OnBonusPanel(GameObject& panel) {
  if (!bonusShared_ && Chance(0.75)) {
    static const char* kRows[] = {"攻击力Row", "速度Row", "持续时间Row"};
    GameObject* button = At(&panel, std::string(kRows[Random(0, 2)]) + (Chance(0.7) ? "/Plus" : "/Minus"));
    if (button && Tap(*button)) waitFrames_ = 2;
    return Step::Acted;
  }
  bonusShared_ = true;
  GameObject* close = At(&panel, "Close");
  if (!close || !Tap(*close)) return Step::Wait;
  waitFrames_ = 5;
  return Step::Acted;
}

Autoplayer::Step Autoplayer::InGame(GameObject& scene) {
  GameObject* canvas = At(&scene, "Canvas");
  if (GameObject* defeat = At(canvas, "DefaultUI"); Shown(defeat)) return OnDefeat(*defeat);
  defeatShown_ = false;
  if (GameObject* tips = At(canvas, "TipsUI"); Shown(tips)) {
    GameObject* ok = At(tips, "Card/OK");
    if (!ok || !Tap(*ok)) return Step::Wait;
    waitFrames_ = 3;
    return Step::Acted;
  }
  if (GameObject* info = At(canvas, "信息"); Shown(info)) {
    GameObject* button = At(info, Chance(0.2) ? "Remove" : "Close");
    if (!button || !Tap(*button)) return Step::Wait;
    waitFrames_ = 3;
    return Step::Acted;
  }
  if (GameObject* close = At(canvas, "BallInformationView/Card/Close"); Shown(close)) {
    if (!Tap(*close)) return Step::Wait;
    waitFrames_ = 3;
    return Step::Acted;
  }
  if (GameObject* choose = At(canvas, "ChooseUI"); Shown(choose)) return OnChoice(*choose);
  return AimAndFire(scene);
}

Autoplayer::Step Autoplayer::OnChoice(GameObject& choose) {
  int frame = static_cast<int>(engine_->FrameCount());
  if (advertRequestedAt_ >= 0 && frame - advertRequestedAt_ < kAdvertAppears) return Step::Wait;
  advertRequestedAt_ = -1;
  double r = std::uniform_real_distribution<double>(0, 1)(random_);
  if (r < 0.08) {
    GameObject* redraw = At(&choose, "AdsRefresh");
    if (redraw && Tap(*redraw)) {
      advertRequestedAt_ = frame;
      requested_ = Reward::Redraw;
      return Step::Acted;
    }
  } else if (r < 0.13) {
    GameObject* all = At(&choose, "GetAll");
    if (all && Tap(*all)) {
      advertRequestedAt_ = frame;
      requested_ = Reward::TakeAll;
      return Step::Acted;
    }
  }
  std::vector<GameObject*> offers;
  for (const char* name : {"ItemButton0", "ItemButton1", "ItemButton2"}) {
    if (GameObject* b = At(&choose, name); Shown(b)) offers.push_back(b);
  }
  if (offers.empty()) return Step::Wait;
  if (!Tap(*offers[static_cast<size_t>(Random(0, static_cast<int>(offers.size()) - 1))])) return Step::Wait;
  ++record_.itemsTaken;
  waitFrames_ = 3;
  return Step::Acted;
}

Autoplayer::Step Autoplayer::OnDefeat(GameObject& defeat) {
  if (!defeatShown_) {
    defeatShown_ = true;
    ++defeats_;
    waitFrames_ = 10;
    return Step::Wait;
  }
  int frame = static_cast<int>(engine_->FrameCount());
  if (advertRequestedAt_ >= 0 && frame - advertRequestedAt_ < kAdvertAppears) return Step::Wait;
  advertRequestedAt_ = -1;
  if (defeats_ == 1) {
    GameObject* go = At(&defeat, "Card/Continue");
    if (!go || !Tap(*go)) return Step::Wait;
    advertRequestedAt_ = frame;
    requested_ = Reward::Continue;
    return Step::Acted;
  }
  if (gaveUp_) return Step::Wait;
  GameObject* giveUp = At(&defeat, "Card/GiveUp");
  if (!giveUp) return Step::Wait;
  // The state the game ended in, read before the give-up takes it away.
  if (炮台* turret = 炮台::Instance()) {
    Hash(static_cast<uint64_t>(turret->小球属性.攻击力));
    Hash(static_cast<uint64_t>(turret->小球属性.速度));
    Hash(FloatBits(turret->小球属性.持续时间));
    Hash(static_cast<uint64_t>(turret->小球个数));
    Hash(static_cast<uint64_t>(turret->Level));
    Hash(turret->小球属性.SkillBases ? turret->小球属性.SkillBases->size() : 0);
  }
  if (方块生成器* spawner = 方块生成器::Instance()) record_.rows = spawner->num;
  Hash(static_cast<uint64_t>(record_.rows));
  if (!Tap(*giveUp)) return Step::Wait;
  gaveUp_ = true;
  return Step::Acted;
}

Autoplayer::Step Autoplayer::OnAdvert(GameObject& panel) {
  auto* advert = panel.GetComponent<AdvertPanel>();
  GameObject* close = At(&panel, "Close");
  if (!advert || !close) return Step::Wait;
  // Now and then a redraw or take-all is closed early, and so skipped; the continue is always watched to its
  // end.
  if (!advertSeen_) {
    advertSeen_ = true;
    skipAdvert_ = requested_ != Reward::Continue && Chance(0.1);
    waitFrames_ = Random(5, 30);
    return Step::Wait;
  }
  if (advert->Remaining() > 0 && !skipAdvert_) return Step::Wait;
  bool watched = advert->Remaining() <= 0;
  if (!Tap(*close)) return Step::Wait;
  if (watched) {
    record_.redraws += requested_ == Reward::Redraw;
    record_.takeAlls += requested_ == Reward::TakeAll;
    record_.continues += requested_ == Reward::Continue;
  }
  requested_ = Reward::None;
  advertSeen_ = false;
  advertRequestedAt_ = -1;
  waitFrames_ = 5;
  return Step::Acted;
}

Autoplayer::Step Autoplayer::AimAndFire(GameObject& scene) {
  炮台* turret = 炮台::Instance();
  if (!turret) return Step::Wait;
  bool flying = !turret->小球s.empty();
  const int64_t frame = static_cast<int64_t>(engine_->FrameCount());
  if (flying && !ballsFlying_) {
    ++record_.volleys;
    lastProgress_ = frame;
    volleyStartedAt_ = frame;
  }
  ballsFlying_ = flying;
  if (flying) {
    // Now and then, while the balls fly, a look at the ball's figures or at a collected item.
    if (Chance(0.002)) {
      if (GameObject* ball = At(At(&scene, "Canvas"), "BallInfoButton"); ball && Tap(*ball))
        return Step::Acted;
    } else if (Chance(0.002)) {
      std::vector<GameObject*> rows = Buttons(At(&scene, "Canvas/ItemList/Root"));
      if (!rows.empty() && Tap(*rows[static_cast<size_t>(Random(0, static_cast<int>(rows.size()) - 1))]))
        return Step::Acted;
    }
    // A ball flies until its duration, falling by 5 a second, is below -15.
    float longest = 0;
    for (const engine::Handle<小球>& ball : turret->小球s) {
      if (ball) longest = std::max(longest, (ball->小球属性.持续时间 + 15.f) / 5.f);
    }
    float flown = static_cast<float>(frame - volleyStartedAt_) * engine_->Options().fixedDeltaTime;
    if (flown > kRunawayVolleySeconds || longest > kRunawayVolleySeconds ||
        turret->小球s.size() > kRunawayBalls) {
      record_.runaway = true;
      if (方块生成器* spawner = 方块生成器::Instance()) record_.rows = spawner->num;
    }
    // Waiting on flying balls is progress of the game's own.
    lastProgress_ = frame;
    return Step::Wait;
  }
  GameObject* canvas = At(&scene, "Canvas");
  GameObject* knob = At(canvas, "旋钮");
  GameObject* fire = At(canvas, "Fire");
  if (!knob || !fire) return Step::Wait;
  if (fireNext_) {
    // A fire before the volley has ended is refused; the next pass aims and fires again.
    fireNext_ = false;
    if (!Tap(*fire)) return Step::Wait;
    waitFrames_ = 20;
    return Step::Acted;
  }
  // Aim at a random angle within 60 degrees of straight up: a drag to the right turns clockwise, and one
  // move of dx pixels turns by dx * |dx| / 30 degrees.
  float current = Signed(turret->GetTransform().LocalEulerAngles().z);
  float turn = static_cast<float>(Random(-60, 60)) - current;
  float pixels = 0;
  for (float left = std::fabs(turn); left > 0.5f; left -= 4.8f) pixels += 12.f;
  // Where the knob is covered, the turret fires as it stands.
  if (pixels <= 0 || !DragKnob(*knob, turn > 0 ? -pixels : pixels)) fireNext_ = true;
  return Step::Acted;
}
