// Window benchmark: drawing the game in a real window and starting it, each compared with a bare SDL window
// in the same run, with each of the window's renderers (the setting "window.renderer": SDL's software
// renderer and the accelerated one). Run it under a display (bench/window_bench.sh starts a virtual one).
//
// Every measurement runs in a child process of its own (this program again, with --child), so that each one
// starts cold, its CPU time is its own, and the repetitions interleave:
//   bare-frames     an SDL window and renderer like the game's, clearing and presenting as fast as it can;
//   balls N         the game itself (its own main, content, pool and ball prefab), a game started, N balls in
//                   flight from the turret, frames as fast as it can;
//   normal          the game with five rows of blocks and 30 balls in flight, paced at its 60 frames a
//                   second;
//   startup-bare    an SDL window and renderer like the game's, up to its first presented frame;
//   startup-game    the game, up to the first presented frame showing the start screen (the loading screen
//                   hidden); with --headless the same frame without a window; with --trace every step of
//                   the start-up on the way.
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/render/screenshot.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "gameplay/block_spawner.h"
#include "gameplay/game_manager.h"
#include "gameplay/turret.h"
#include "online/backend_manager.h"
#include "ui/load_ui.h"
#include "ui/start_ui.h"
#include "ui/tips_ui.h"

int ChromaVolleyMain(int argc, char** argv);

namespace {

constexpr int kReportFd = 3;

double MonotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// User and system time of every thread of this process (the software rasteriser's threads included).
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return s(u.ru_utime) + s(u.ru_stime);
}

// A child's result line to the driver.
void Report(const std::string& line) {
  std::string out = line + "\n";
  if (write(kReportFd, out.data(), out.size()) < 0) std::perror("report");
}

// ---- Children ----

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  double createMs = 0;  // making the renderer
};

// The renderer the children use: the game's setting "window.renderer", which the driver sets for each.
bool SoftwareRenderer() {
  const char* kind = std::getenv("CV_SETTING_window_renderer");
  return !kind || std::strcmp(kind, "accelerated") != 0;
}

// The window and renderer the game's window platform makes.
Window OpenBareWindow(int width, int height) {
  Window w;
  const bool software = SoftwareRenderer();
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return w;
  w.window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  const double t0 = MonotonicSeconds();
  if (w.window)
    w.renderer = SDL_CreateRenderer(
        w.window, -1,
        (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) | SDL_RENDERER_TARGETTEXTURE);
  w.createMs = (MonotonicSeconds() - t0) * 1000.0;
  return w;
}

void PresentCleared(const Window& w) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(w.renderer, 20, 20, 30, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderPresent(w.renderer);
}

int BareFrames(int frames, int width, int height) {
  Window w = OpenBareWindow(width, height);
  if (!w.renderer) return std::fprintf(stderr, "no window: %s\n", SDL_GetError()), 1;
  for (int i = 0; i < 10; ++i) PresentCleared(w);
  double t0 = MonotonicSeconds(), c0 = CpuSeconds();
  for (int i = 0; i < frames; ++i) PresentCleared(w);
  double wall = MonotonicSeconds() - t0, cpu = CpuSeconds() - c0;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w.renderer, &info);
  Report("frames " + std::to_string(frames) + " wall " + std::to_string(wall) + " cpu " +
         std::to_string(cpu) + " renderer " + info.name + " create " + std::to_string(w.createMs));
  SDL_DestroyRenderer(w.renderer);
  SDL_DestroyWindow(w.window);
  SDL_Quit();
  return 0;
}

int StartupBare(int width, int height) {
  Window w = OpenBareWindow(width, height);
  if (!w.renderer) return std::fprintf(stderr, "no window: %s\n", SDL_GetError()), 1;
  PresentCleared(w);
  Report("drawn " + std::to_string(MonotonicSeconds()));
  SDL_DestroyRenderer(w.renderer);
  SDL_DestroyWindow(w.window);
  SDL_Quit();
  return 0;
}

bool StartScreenDrawn() {
  StartUI* start = StartUI::Instance();
  return start && start->GetGameObject().ActiveInHierarchy() && !engine::FindObjectOfType<LoadUI>();
}

// What the game child does after each drawn frame.
struct GameScript {
  enum class Step { WaitStartScreen, WaitTurret, Warm, Measure } step = Step::WaitStartScreen;
  bool reportStartup = false;
  bool headless = false;
  // Start-up with --trace: each change of what the start-up has reached, with its time and frame.
  bool trace = false;
  std::string reached;
  int balls = 0;
  int rows = 0;
  int targetFps = 0;
  int frames = 0;
  int warmFrames = 60;
  int counted = 0;
  double t0 = 0, c0 = 0;
};

GameScript g_script;
bool g_armed = false;

void SpawnBalls(炮台& turret, int count) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> angle(0.35f, 2.8f);
  ::小球属性 attrs = turret.小球属性;
  // They fly for the whole measurement.
  attrs.持续时间 = 1e9f;
  engine::Vec3 at = turret.GetTransform().Position();
  for (int i = 0; i < count; ++i) {
    float a = angle(rng);
    turret.SpawnBall(at, attrs, {std::cos(a), std::sin(a), 0});
  }
}

// The game's window (the only one) is shown: its renderer is made and it presents what is drawn.
bool WindowShown() {
  SDL_Window* window = SDL_GetWindowFromID(1);
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
}

// How far the start-up has come: the login's profile, the loading screen, the start screen.
std::string StartupReached() {
  std::string at = "booted";
  BackendManager* backend = BackendManager::Instance();
  if (backend) at = "entry content, logging in";
  if (backend && backend->UserData) at = "logged in";
  if (engine::FindObjectOfType<LoadUI>()) at = "loading screen, main content loading";
  if (StartUI::Instance()) at = "main content made";
  if (StartScreenDrawn()) at = "start screen";
  if (WindowShown()) at += ", window shown";
  return at;
}

void TraceStartup() {
  GameScript& s = g_script;
  std::string at = StartupReached();
  if (at == s.reached) return;
  s.reached = at;
  std::string name = at;
  std::replace(name.begin(), name.end(), ' ', '_');
  Report("mark" + std::to_string(engine::Engine::Current().FrameCount()) + "_" + name + " " +
         std::to_string(MonotonicSeconds()));
}

void AfterFrame() {
  GameScript& s = g_script;
  engine::Engine& engine = engine::Engine::Current();
  if (s.trace) TraceStartup();
  switch (s.step) {
    case GameScript::Step::WaitStartScreen:
      if (!StartScreenDrawn()) return;
      // In a window the frame counts once the window shows what was drawn.
      if (!s.headless && !WindowShown()) return;
      if (s.reportStartup) {
        Report("drawn " + std::to_string(MonotonicSeconds()) + " frame " +
               std::to_string(engine.FrameCount()));
        engine.Quit();
        return;
      }
      StartUI::Instance()->GetGameObject().SetActive(false);
      GameManager::Instance()->StartGame();
      s.step = GameScript::Step::WaitTurret;
      return;
    case GameScript::Step::WaitTurret: {
      炮台* turret = 炮台::Instance();
      方块生成器* spawner = 方块生成器::Instance();
      if (!turret || !spawner) return;
      // The player closes the hints shown at the start of a game before playing.
      if (TipsUI* tips = TipsUI::Instance()) tips->GetGameObject().SetActive(false);
      for (int i = 0; i < s.rows; ++i) spawner->SpawnNextGroupCube();
      SpawnBalls(*turret, s.balls);
      engine.SetTargetFrameRate(s.targetFps);
      s.step = GameScript::Step::Warm;
      return;
    }
    case GameScript::Step::Warm:
      // A picture of the measured scene, to see what is drawn.
      if (s.counted == 0 && std::getenv("CV_BENCH_SHOT"))
        engine::Screenshot::Request(std::getenv("CV_BENCH_SHOT"), engine.FrameCount() + 30);
      if (++s.counted < s.warmFrames) return;
      s.counted = 0;
      s.t0 = MonotonicSeconds();
      s.c0 = CpuSeconds();
      s.step = GameScript::Step::Measure;
      return;
    case GameScript::Step::Measure: {
      if (++s.counted < s.frames) return;
      double wall = MonotonicSeconds() - s.t0, cpu = CpuSeconds() - s.c0;
      size_t live = 炮台::Instance() ? 炮台::Instance()->小球s.size() : 0;
      Report("frames " + std::to_string(s.frames) + " wall " + std::to_string(wall) + " cpu " +
             std::to_string(cpu) + " balls " + std::to_string(live));
      engine.Quit();
      return;
    }
  }
}

void Arm() {
  if (!g_armed) return;
  engine::Engine::Current().AddPhaseHook(engine::FramePhase::Render, &AfterFrame);
}

const bool g_hook = (engine::Engine::RegisterStartupHook(&Arm), true);

int RunGame(std::vector<std::string> args) {
  g_armed = true;
  std::vector<char*> argv;
  static char name[] = "chroma_volley";
  argv.push_back(name);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ChromaVolleyMain(static_cast<int>(argv.size()) - 1, argv.data());
}

// ---- Driver ----

struct Sample {
  std::map<std::string, std::string> fields;
  double Num(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? NAN : std::atof(it->second.c_str());
  }
};

// Runs this program as a child and reads its report line; the time of the spawn goes in "spawned".
std::optional<Sample> RunChild(const std::string& self, const std::vector<std::string>& args,
                               const std::string& renderer = "software") {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  double spawned = MonotonicSeconds();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("CV_SETTING_window_renderer", renderer.c_str(), 1);
    close(fds[0]);
    dup2(fds[1], kReportFd);
    if (fds[1] != kReportFd) close(fds[1]);
    std::vector<char*> argv{const_cast<char*>(self.c_str()), const_cast<char*>("--child")};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(self.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (text.empty()) {
    std::fprintf(stderr, "child %s gave no result (status %d)\n", args.front().c_str(), status);
    return std::nullopt;
  }
  Sample s;
  std::istringstream in(text);
  for (std::string k, v; in >> k >> v;) s.fields[k] = v;
  s.fields["spawned"] = std::to_string(spawned);
  if (s.fields.count("drawn")) s.fields["ms"] = std::to_string((s.Num("drawn") - spawned) * 1000.0);
  return s;
}

double Median(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Fmt(double v, int decimals = 1) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

double LoadAverage() {
  double l[1] = {NAN};
  getloadavg(l, 1);
  return l[0];
}

void Usage() {
  std::fprintf(stderr,
               "usage: cv_window_bench [--runs N] [--frames N] [--size WxH] [--only frames|startup]\n"
               "                       [--renderer software|accelerated] [--trace]\n"
               "  --renderer  only this renderer of the window (both by default)\n"
               "  --trace     one start-up in a window and one headless, with the time of each step reached\n"
               "  runs under a display: bench/window_bench.sh starts a virtual one\n");
}

// Start-ups with every step they reach: the median time of each step over the runs, and its frame. The
// runs of the renderers and of headless start-ups interleave, as in the measurements.
void PrintTraces(const std::string& self, const std::string& size, const std::vector<std::string>& renderers,
                 int runs) {
  struct Trace {
    std::string title, renderer;
    std::vector<std::string> args;
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::string> frames;
  };
  std::vector<Trace> traces;
  for (const std::string& r : renderers)
    traces.push_back({"in a window, " + r + " renderer", r, {"startup-game", size, "--trace"}, {}, {}});
  traces.push_back({"headless", "software", {"startup-game", size, "--trace", "--headless"}, {}, {}});
  for (int r = 0; r < runs; ++r) {
    for (Trace& t : traces) {
      auto s = RunChild(self, t.args, t.renderer);
      if (!s) continue;
      for (const auto& [k, v] : s->fields) {
        if (k.rfind("mark", 0) != 0) continue;
        const std::string name = k.substr(k.find('_') + 1);
        t.times[name].push_back((std::atof(v.c_str()) - s->Num("spawned")) * 1000.0);
        t.frames[name] = k.substr(4, k.find('_') - 4);
      }
      t.times["first drawn start screen"].push_back(s->Num("ms"));
    }
  }
  for (Trace& t : traces) {
    std::printf("\nstart-up %s, ms from the fork, medians of %d runs:\n", t.title.c_str(), runs);
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [name, v] : t.times) order.emplace_back(Median(v), name);
    std::sort(order.begin(), order.end());
    for (const auto& [ms, name] : order) {
      std::string shown = name;
      std::replace(shown.begin(), shown.end(), '_', ' ');
      std::printf("  %7.1f  frame %-4s %s\n", ms, t.frames[name].c_str(), shown.c_str());
    }
  }
}

int Driver(int argc, char** argv) {
  int runs = 5, frames = 300;
  std::string size = "540x960", only;
  std::vector<std::string> renderers{"software", "accelerated"};
  bool trace = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has = i + 1 < argc;
    if (a == "--runs" && has) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--frames" && has) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--size" && has) {
      size = argv[++i];
    } else if (a == "--only" && has) {
      only = argv[++i];
    } else if (a == "--renderer" && has) {
      std::string r = argv[++i];
      if (r != "software" && r != "accelerated") return Usage(), 2;
      renderers = {r};
    } else if (a == "--trace") {
      trace = true;
    } else {
      Usage();
      return 2;
    }
  }
  std::string self = std::filesystem::canonical("/proc/self/exe").string();
  // Every child logs in to a backend database of this run, as one returning player.
  std::filesystem::path db =
      std::filesystem::temp_directory_path() / ("cv_window_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(db);
  setenv("CV_SETTING_backend_database", (db / "backend.sqlite").c_str(), 1);
  setenv("CV_SETTING_deviceId", "window-bench-device", 1);
  std::string w = size.substr(0, size.find('x')), h = size.substr(size.find('x') + 1);
  std::printf("window %s, %d runs, load average %.1f on %ld cores\n", size.c_str(), runs, LoadAverage(),
              sysconf(_SC_NPROCESSORS_ONLN));
  // The first login makes the account; the measured runs are a returning player's.
  RunChild(self, {"startup-game", size});
  if (trace) {
    // Where the start-up's time goes: one run of each, every step the start-up reaches with its time.
    PrintTraces(self, size, renderers, runs);
    std::error_code ec;
    std::filesystem::remove_all(db, ec);
    return 0;
  }

  struct Config {
    std::string name;
    std::string renderer;
    std::vector<std::string> args;
  };
  const std::vector<std::string> scenes{"bare window", "game, 0 balls", "game, 500 balls", "game, 2000 balls",
                                        "normal scene at 60"};
  std::vector<Config> configs;
  std::string f = std::to_string(frames);
  for (const std::string& r : renderers) {
    if (only.empty() || only == "frames") {
      configs.push_back({"bare window", r, {"bare-frames", f, w, h}});
      configs.push_back({"game, 0 balls", r, {"balls", "0", f, size}});
      configs.push_back({"game, 500 balls", r, {"balls", "500", f, size}});
      configs.push_back({"game, 2000 balls", r, {"balls", "2000", f, size}});
      configs.push_back({"normal scene at 60", r, {"normal", f, size}});
    }
    if (only.empty() || only == "startup") {
      configs.push_back({"start-up: bare window", r, {"startup-bare", w, h}});
      configs.push_back({"start-up: game in a window", r, {"startup-game", size}});
    }
  }
  if (only.empty() || only == "startup")
    configs.push_back({"start-up: game headless", "software", {"startup-game", size, "--headless"}});
  // Repetitions interleave every configuration, so that a busy spell of the machine spreads over all.
  std::map<std::string, std::vector<Sample>> results;
  for (int r = 0; r < runs; ++r) {
    for (const Config& c : configs) {
      if (auto s = RunChild(self, c.args, c.renderer)) results[c.renderer + "/" + c.name].push_back(*s);
    }
  }
  double loadAfter = LoadAverage();

  auto med = [&](const std::string& key, auto fn) {
    std::vector<double> v;
    for (const Sample& s : results[key]) v.push_back(fn(s));
    return Median(v);
  };
  auto fps = [](const Sample& s) { return s.Num("frames") / s.Num("wall"); };
  auto cores = [](const Sample& s) { return s.Num("cpu") / s.Num("wall"); };
  auto cpuPerFrame = [](const Sample& s) { return s.Num("cpu") / s.Num("frames") * 1000.0; };
  auto ms = [](const Sample& s) { return s.Num("ms"); };
  if (only.empty() || only == "frames") {
    for (const std::string& r : renderers) {
      const std::string bare = r + "/bare window";
      double bareFps = med(bare, fps);
      std::string name = results[bare].empty() ? "?" : results[bare][0].fields["renderer"];
      std::printf("\n%s renderer (SDL's \"%s\", made in %s ms); %d frames each, medians of %d runs\n",
                  r.c_str(), name.c_str(),
                  Fmt(med(bare, [](const Sample& s) { return s.Num("create"); })).c_str(), frames, runs);
      std::printf(
          "| scene | fps | fps : bare window | CPU ms per frame | cores busy |\n|---|---|---|---|---|\n");
      for (const std::string& scene : scenes) {
        const std::string key = r + "/" + scene;
        double v = med(key, fps);
        std::printf("| %s | %s | %s | %s | %s |\n", scene.c_str(), Fmt(v).c_str(),
                    Fmt(v / bareFps, 2).c_str(), Fmt(med(key, cpuPerFrame), 2).c_str(),
                    Fmt(med(key, cores), 2).c_str());
      }
    }
  }
  if (only.empty() || only == "startup") {
    std::printf("\nstart-up to the first drawn frame, ms, medians of %d runs\n", runs);
    std::printf("| program | renderer | ms | : bare window |\n|---|---|---|---|\n");
    for (const std::string& r : renderers) {
      double bare = med(r + "/start-up: bare window", ms);
      for (const char* name : {"start-up: bare window", "start-up: game in a window"}) {
        double v = med(r + "/" + name, ms);
        std::printf("| %s | %s | %s | %s |\n", name, r.c_str(), Fmt(v).c_str(), Fmt(v / bare, 2).c_str());
      }
    }
    std::printf("| start-up: game headless | none | %s | |\n",
                Fmt(med("software/start-up: game headless", ms)).c_str());
  }
  std::printf("\nload average after the run: %.1f\n", loadAfter);
  std::error_code ec;
  std::filesystem::remove_all(db, ec);
  return 0;
}

int Child(int argc, char** argv) {
  std::vector<std::string> a(argv + 2, argv + argc);
  auto at = [&](size_t i) { return i < a.size() ? a[i] : std::string(); };
  const std::string kind = at(0);
  if (kind == "bare-frames")
    return BareFrames(std::atoi(at(1).c_str()), std::atoi(at(2).c_str()), std::atoi(at(3).c_str()));
  if (kind == "startup-bare") return StartupBare(std::atoi(at(1).c_str()), std::atoi(at(2).c_str()));
  engine::Log::SetEchoToStderr(false);
  if (kind == "startup-game") {
    g_script.reportStartup = true;
    std::vector<std::string> args{"--size", at(1), "--seed", "1", "--frames", "2000"};
    for (size_t i = 2; i < a.size(); ++i) {
      if (a[i] == "--headless") {
        args.push_back("--headless");
        g_script.headless = true;
      }
      if (a[i] == "--trace") g_script.trace = true;
    }
    if (g_script.trace) Report("mark0_main " + std::to_string(MonotonicSeconds()));
    return RunGame(args);
  }
  if (kind == "balls") {
    g_script.balls = std::atoi(at(1).c_str());
    g_script.frames = std::atoi(at(2).c_str());
    return RunGame({"--size", at(3), "--seed", "1"});
  }
  if (kind == "normal") {
    g_script.balls = 30;
    g_script.rows = 5;
    g_script.targetFps = 60;
    g_script.frames = std::atoi(at(1).c_str());
    return RunGame({"--size", at(2), "--seed", "1"});
  }
  std::fprintf(stderr, "unknown child %s\n", kind.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return Child(argc, argv);
  return Driver(argc, argv);
}
