// The program itself, run as a script or a player runs it: its options, its exit status and what it says,
// its screenshot, and the default place of the embedded backend's database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/render/screenshot.h"

extern char** environ;

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

struct Outcome {
  int status = -1;  // the exit status; -1 when the program did not exit by itself
  std::string output;
};

// Runs the program with the arguments; env entries replace the inherited ones, and an empty value removes
// one. Standard output and standard error come back together.
Outcome RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    size_t eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // No test reaches this machine's player or its database, nor a display, unless it says so.
  vars.erase("CV_SETTING_backend_database");
  vars.erase("DISPLAY");
  vars["SDL_VIDEODRIVER"] = "dummy-none";
  vars["SDL_AUDIODRIVER"] = "dummy";
  vars["CV_SETTING_deviceIdFromMachine"] = "false";
  for (const auto& [k, v] : env) {
    if (v.empty()) {
      vars.erase(k);
    } else {
      vars[k] = v;
    }
  }
  std::vector<std::string> envText;
  for (const auto& [k, v] : vars) envText.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText{CV_PROGRAM};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, CV_PROGRAM, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  Outcome out;
  if (spawned != 0) {
    close(fds[0]);
    out.output = std::string("cannot start the program: ") + std::strerror(spawned);
    return out;
  }
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.output.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class Program : public ::testing::Test {
 protected:
  Program() {
    dir = fs::path(::testing::TempDir()) / ("cv_program_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Program() override { fs::remove_all(dir); }

  // A database of this test's own, so that runs do not meet.
  std::map<std::string, std::string> OwnData() const { return {{"XDG_DATA_HOME", (dir / "data").string()}}; }

  fs::path dir;
};

TEST_F(Program, HeadlessRunsTheFramesItIsGivenAndSaysSo) {
  Outcome out = RunProgram({"--headless", "--frames", "60", "--seed", "3", "--size", "270x480"}, OwnData());
  EXPECT_EQ(out.status, 0) << out.output;
  EXPECT_THAT(out.output, HasSubstr("Chroma Volley: ran 60 frames"));
}

TEST_F(Program, HelpShowsTheUsageAndSucceeds) {
  Outcome out = RunProgram({"--help"}, OwnData());
  EXPECT_EQ(out.status, 0);
  EXPECT_THAT(out.output, HasSubstr("usage: chroma_volley"));
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* says;
};

class ProgramUsage : public Program, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ProgramUsage, IsRefusedWithTheUsageAndStatusTwo) {
  Outcome out = RunProgram(GetParam().args, OwnData());
  EXPECT_EQ(out.status, 2) << out.output;
  EXPECT_THAT(out.output, HasSubstr(GetParam().says));
  EXPECT_THAT(out.output, HasSubstr("usage: chroma_volley"));
  EXPECT_THAT(out.output, ::testing::Not(HasSubstr("ran ")));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, ProgramUsage,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--headless", "--fast"}, "unknown option '--fast'"},
        UsageCase{"StrayArgument", {"--headless", "60"}, "unknown option '60'"},
        UsageCase{"MissingValue", {"--headless", "--frames"}, "--frames needs a value"},
        UsageCase{
            "FramesNotANumber", {"--headless", "--frames", "sixty"}, "'sixty' is not a value for --frames"},
        UsageCase{"NegativeFrames", {"--headless", "--frames", "-1"}, "'-1' is not a value for --frames"},
        UsageCase{
            "FramesWithTrailingText", {"--headless", "--frames", "60x"}, "'60x' is not a value for --frames"},
        UsageCase{"SeedNotANumber", {"--headless", "--seed", "abc"}, "'abc' is not a value for --seed"},
        UsageCase{"SizeWithoutHeight", {"--headless", "--size", "540"}, "'540' is not a value for --size"},
        UsageCase{"SizeOfZero", {"--headless", "--size", "0x960"}, "'0x960' is not a value for --size"},
        UsageCase{
            "SizeTooLarge", {"--headless", "--size", "540x99999"}, "'540x99999' is not a value for --size"},
        UsageCase{
            "UnknownScreen", {"--headless", "--screen", "credits"}, "'credits' is not a value for --screen"},
        UsageCase{"ScreenStateNotANumber",
                  {"--headless", "--screen", "start:two"},
                  "'start:two' is not a value for --screen"},
        UsageCase{"UnknownLanguage",
                  {"--headless", "--language", "Klingon"},
                  "'Klingon' is not a value for --language"},
        UsageCase{"ScreenshotFrameZero",
                  {"--headless", "--screenshot", "a.png", "--screenshot-frame", "0"},
                  "'0' is not a value for --screenshot-frame"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

TEST_F(Program, ScreenshotWritesAPictureOfTheWindowSize) {
  fs::path shot = dir / "shot.png";
  Outcome out = RunProgram(
      {"--headless", "--frames", "20", "--size", "270x480", "--screenshot", shot.string()}, OwnData());
  ASSERT_EQ(out.status, 0) << out.output;
  engine::Picture picture;
  ASSERT_TRUE(engine::Screenshot::LoadPng(shot.string(), picture)) << "no PNG at " << shot;
  EXPECT_EQ(picture.width, 270);
  EXPECT_EQ(picture.height, 480);
}

TEST_F(Program, AScreenOfTheGalleryIsWrittenAsAPicture) {
  fs::path shot = dir / "start.png";
  Outcome out = RunProgram({"--headless", "--size", "270x480", "--screen", "start", "--language", "日本語",
                            "--device-id", "gallery", "--screenshot", shot.string()},
                           OwnData());
  ASSERT_EQ(out.status, 0) << out.output;
  engine::Picture picture;
  ASSERT_TRUE(engine::Screenshot::LoadPng(shot.string(), picture)) << "no PNG at " << shot;
  EXPECT_EQ(picture.width, 270);
  EXPECT_FALSE(picture.IsUniform());
}

TEST_F(Program, AScreenWithoutAPictureToWriteOrAStateItLacksIsRefused) {
  Outcome noPicture = RunProgram({"--headless", "--screen", "start"}, OwnData());
  EXPECT_EQ(noPicture.status, 2);
  EXPECT_THAT(noPicture.output, HasSubstr("--screen needs --screenshot FILE"));
  Outcome noState = RunProgram({"--headless", "--screen", "start:99", "--device-id", "gallery",
                                "--screenshot", (dir / "x.png").string()},
                               OwnData());
  EXPECT_EQ(noState.status, 3) << noState.output;
  EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(Program, AScreenshotLaterThanTheLastFrameIsAnError) {
  fs::path shot = dir / "late.png";
  Outcome out = RunProgram(
      {"--headless", "--frames", "3", "--screenshot", shot.string(), "--screenshot-frame", "10"}, OwnData());
  EXPECT_EQ(out.status, 1);
  EXPECT_THAT(out.output, HasSubstr("the run ended before the screenshot's frame"));
  EXPECT_FALSE(fs::exists(shot));
}

TEST_F(Program, WithoutADisplayAWindowedRunSaysWhyAndStops) {
  Outcome out = RunProgram({"--frames", "5"}, OwnData());
  EXPECT_EQ(out.status, 1);
  EXPECT_THAT(out.output, HasSubstr("run with --headless"));
}

TEST_F(Program, DamagedStartUpContentStopsTheGameWithTheFileAndThePlace) {
  fs::path content = dir / "content";
  fs::copy(CV_CONTENT_DIR, content, fs::copy_options::recursive);
  // The main content's start screen without its name field.
  std::ifstream in(content / "prefabs" / "main.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = text.find(R"("userName": {"ref": "nameField"})");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string(R"("userName": {"ref": "nameField"})").size(), R"("userName": null)");
  std::ofstream(content / "prefabs" / "main.json") << text;

  std::map<std::string, std::string> env = OwnData();
  Outcome out = RunProgram(
      {"--headless", "--frames", "600", "--content", content.string(), "--device-id", "damaged-content"},
      env);
  EXPECT_EQ(out.status, 1) << out.output;
  EXPECT_THAT(out.output, HasSubstr("asset load failed: prefabs/main.json: "));
  EXPECT_THAT(out.output, HasSubstr("'StartUI' needs a value for 'userName'"));
  EXPECT_THAT(out.output,
              HasSubstr("Chroma Volley: the game cannot start without its content prefabs/main.json"));
  EXPECT_THAT(out.output, ::testing::Not(HasSubstr("ran 600 frames"))) << "it stopped at once";
}

TEST_F(Program, TheDefaultDatabaseIsMadeUnderTheDataHomeWhenMissing) {
  fs::path data = dir / "not" / "yet";
  Outcome out = RunProgram({"--headless", "--frames", "30", "--device-id", "program-test-device"},
                           {{"XDG_DATA_HOME", data.string()}});
  ASSERT_EQ(out.status, 0) << out.output;
  fs::path database = data / "chroma-volley" / "backend.sqlite";
  EXPECT_TRUE(fs::is_regular_file(database)) << out.output;
  EXPECT_THAT(out.output, HasSubstr("修改用户名成功")) << "the new player was logged in and named";
}

TEST_F(Program, WithoutADataHomeTheDatabaseGoesUnderHome) {
  fs::path home = dir / "home";
  fs::create_directories(home);
  Outcome out =
      RunProgram({"--headless", "--frames", "10"}, {{"XDG_DATA_HOME", ""}, {"HOME", home.string()}});
  ASSERT_EQ(out.status, 0) << out.output;
  EXPECT_TRUE(fs::is_regular_file(home / ".local" / "share" / "chroma-volley" / "backend.sqlite"));
}

TEST_F(Program, ADatabaseFolderThatCannotBeMadeStopsTheGameWithAClearError) {
  // A file where the folder should go: no user, not even the superuser, can make a folder inside it.
  fs::path blocker = dir / "blocker";
  std::ofstream(blocker) << "not a folder";
  Outcome out = RunProgram({"--headless", "--frames", "10"}, {{"XDG_DATA_HOME", blocker.string()}});
  EXPECT_EQ(out.status, 1);
  EXPECT_THAT(out.output,
              HasSubstr("the database folder " + (blocker / "chroma-volley").string() + " cannot be made"));
  EXPECT_THAT(out.output, ::testing::Not(HasSubstr("ran ")));
}

}  // namespace
