// MainManager: the start-up hook, the single start-up component, the camera size and the first panel.
#include "core/main_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/event_manager.h"
#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "engine/loop/time.h"
#include "engine/platform/window.h"
#include "engine/render/render.h"
#include "online/backend_manager.h"
#include "test_names.h"
#include "ui/start_ui.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Fields are set before the component wakes, as the content loader does.
MainManager* MakeMainManager(Camera* camera, const char* name = "Main") {
  GameObject* go = CreateGameObject(name);
  // On an active object AddComponent would wake the component at once, with MainCamera still
  // unset. SetActive(true) below wakes it after the field is filled.
  go->SetActive(false);
  auto* main = go->AddComponent<MainManager>();
  main->MainCamera = camera;
  go->SetActive(true);
  return main;
}

Camera* MakeCamera() {
  return CreateGameObject("Camera")->AddComponent<Camera>();
}

struct ScreenCase {
  int width, height;
  float size;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.width << " x " << c.height;
}

class CameraSize : public ::testing::TestWithParam<ScreenCase> {};

// The orthographic size is half the visible height, so nine units of width give 4.5 * height /
// width. For 1080 x 2400 that is 4.5 * 2400 / 1080 = 10, and for 1536 x 2048 it is 6.
TEST_P(CameraSize, KeepsTheVisibleWidthAtNineUnits) {
  Harness h(1, 1.f / 64);
  // The size has to be set before the manager wakes, because the camera is adjusted during the
  // wake.
  Screen::SetSize(GetParam().width, GetParam().height);
  Camera* camera = MakeCamera();
  MakeMainManager(camera);
  // Single precision in the given order gives these exactly.
  EXPECT_EQ(camera->orthographicSize, GetParam().size);
  EXPECT_EQ(MainManager::CameraSize(GetParam().width, GetParam().height), GetParam().size);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
}

TEST_P(CameraSize, FollowsTheWindowWhenItIsResized) {
  Harness h(1, 1.f / 64);
  // This starts the camera at size 8, so the cases expecting 10 and 6 show that the resize notice
  // really recomputes it.
  Screen::SetSize(1080, 1920);
  Camera* camera = MakeCamera();
  MakeMainManager(camera);
  NotifyScreenResized(GetParam().width, GetParam().height);
  EXPECT_EQ(camera->orthographicSize, GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraSize,
                         ::testing::Values(ScreenCase{1080, 1920, 8.f}, ScreenCase{1080, 2400, 10.f},
                                           ScreenCase{1536, 2048, 6.f}, ScreenCase{720, 1280, 8.f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& tp) {
                           return test_names::Int(tp.param.width) + "x" + test_names::Int(tp.param.height);
                         });

TEST(MainManager, ASecondOneDestroysItsOwnObjectAndTheFirstStays) {
  Harness h(1, 1.f / 64);
  Camera* first = MakeCamera();
  Camera* second = MakeCamera();
  MainManager* kept = MakeMainManager(first, "Main");
  Screen::SetSize(1080, 2400);
  Handle<GameObject> duplicate = &MakeMainManager(second, "Later")->GetGameObject();

  // It still sets the camera from its own reference before it goes.
  EXPECT_EQ(second->orthographicSize, 10.f);
  EXPECT_EQ(first->orthographicSize, 8.f);
  EXPECT_TRUE(duplicate) << "removal waits for the end of the frame";
  h.Step();
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(MainManager::Instance(), kept);
  EXPECT_TRUE(kept->GetGameObject().SurvivesSceneLoad());
}

TEST(MainManager, AMissingCameraIsOneErrorLine) {
  Harness h(1, 1.f / 64);
  // Capturing starts before the manager is made because the error is logged while it wakes.
  LogCapture log;
  MakeMainManager(nullptr);
  EXPECT_THAT(log.Errors(), ::testing::ElementsAre("MainManager on 'Main': no main camera set"));
}

// Sets up a profile without a chosen language and a start screen whose two panels are both active.
// Whichever panel is off after the first step was therefore turned off by the manager.
class FirstPanel : public ::testing::Test {
 protected:
  FirstPanel() {
    backend = CreateGameObject("Backend")->AddComponent<BackendManager>();
    backend->UserData = std::make_shared<UserData>();
    GameObject* screen = CreateGameObject("Start");
    ui = screen->AddComponent<StartUI>();
    ui->语言UI = CreateGameObject("Languages", &screen->GetTransform());
    ui->开始UI = CreateGameObject("StartPanel", &screen->GetTransform());
  }
  ~FirstPanel() override { EventManager::RemoveAllEvents(); }

  Harness h{1, 1.f / 64};
  BackendManager* backend;
  StartUI* ui;
};

TEST_F(FirstPanel, NoLanguageYetOpensTheLanguagePanelBeforeTheFirstFrame) {
  // Making the manager only wakes it; the choice of panel waits for the first step.
  MakeMainManager(MakeCamera());
  EXPECT_TRUE(ui->开始UI->ActiveSelf()) << "nothing changes before the first frame";
  h.Step();
  EXPECT_TRUE(ui->语言UI->ActiveSelf());
  EXPECT_FALSE(ui->开始UI->ActiveSelf());
}

TEST_F(FirstPanel, AChosenLanguageOpensTheStartPanel) {
  backend->UserData->语言枚举 = 语言枚举::English;
  MakeMainManager(MakeCamera());
  h.Step();
  EXPECT_FALSE(ui->语言UI->ActiveSelf());
  EXPECT_TRUE(ui->开始UI->ActiveSelf());
}

TEST_F(FirstPanel, WithoutAStartScreenNothingIsCalled) {
  Destroy(&ui->GetGameObject());
  h.Step();
  ASSERT_FALSE(StartUI::Instance());
  MakeMainManager(MakeCamera());
  LogCapture log;
  h.Step();
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

// Keeps the received languages in order, repeats included, so that a second dispatch of the same
// value can be seen.
class LanguageProbe {
 public:
  std::vector<语言枚举> seen;
  void Changed(语言枚举 l) { seen.push_back(l); }
};

TEST_F(FirstPanel, SetLanguageWritesTheProfileAndDispatchesEvenWhenUnchanged) {
  MainManager* main = MakeMainManager(MakeCamera());
  LanguageProbe probe;
  // The probe is a local and is gone before the fixture. The fixture's destructor drops this
  // handler first, before the harness is taken down.
  EventManager::AddEvent<语言枚举>("切换语言", &probe, &LanguageProbe::Changed);
  main->SetLanguage(语言枚举::日本語);
  EXPECT_EQ(backend->UserData->语言枚举, 语言枚举::日本語);
  main->SetLanguage(语言枚举::日本語);
  EXPECT_THAT(probe.seen, ::testing::ElementsAre(语言枚举::日本語, 语言枚举::日本語));
}

// Boots the engine on a temporary content folder. Each test writes its own settings.json after the
// constructor has run, which works because the settings are read from the folder on first use
// after Reset.
class StartupHook : public ::testing::Test {
 protected:
  StartupHook() {
    // The process id and test name keep runs at the same time out of each other's folder.
    root = fs::temp_directory_path() / ("cv_startup_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "prefabs");
    Write("prefabs/entry.json",
          R"({"name": "Entry", "position": [1, 2, 0], "children": [{"name": "Child"}]})");
    // Without the worker thread a load moves forward with the frames, so a small number of steps
    // is enough.
    AssetCatalog::Configure({root, /*threaded=*/false});
    Settings::Reset();
  }
  ~StartupHook() override {
    // Settings are static; without this the next test could still see the addresses of the folder
    // removed below.
    Settings::Reset();
    fs::remove_all(root);
  }
  void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
  // Looks at scene roots alone, so an entry object created under a parent would not be counted.
  std::vector<GameObject*> RootsNamed(const std::string& name) {
    std::vector<GameObject*> out;
    for (Transform* t : h.GetScene().Roots()) {
      if (t->GetGameObject().Name() == name) out.push_back(&t->GetGameObject());
    }
    return out;
  }

  Harness h{1, 1.f / 64};
  fs::path root;
};

TEST_F(StartupHook, CreatesTheEntryContentOnceAtTheRootInALaterFrame) {
  Write("settings.json", R"({"addresses": {"入口": "prefabs/entry.json"}})");
  h.GetEngine().Boot();
  h.GetEngine().Boot();
  EXPECT_TRUE(RootsNamed("Entry").empty()) << "the load completes in a later frame";
  ASSERT_TRUE(h.StepUntil([&] { return !RootsNamed("Entry").empty(); }, 20));
  // The extra frames give a second load, had the repeated Boot started one, time to show up before
  // the objects are counted.
  h.Step(5);
  auto entries = RootsNamed("Entry");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->GetTransform().Position(), Vec3(1, 2, 0));
  EXPECT_EQ(entries[0]->GetTransform().ChildCount(), 1u);
}

TEST_F(StartupHook, AFailedEntryLoadIsOneErrorLineAndCreatesNothing) {
  Write("settings.json", R"({"addresses": {"入口": "prefabs/missing.json"}})");
  LogCapture log;
  size_t before = h.GetScene().ObjectCount();
  h.GetEngine().Boot();
  // A failed load leaves no object to wait for, so a fixed number of frames is run instead of
  // waiting on a condition.
  h.Step(20);
  EXPECT_EQ(h.GetScene().ObjectCount(), before);
  // Asserted, not just expected, because the next line reads the first element and must not run on
  // an empty list.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("prefabs/missing.json"));
}

}  // namespace
