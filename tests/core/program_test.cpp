// The game program itself, run as another process: without a display it says why and how to play without one,
// and exits with a failure instead of running in a window nobody sees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

struct Outcome {
  int status = -1;
  std::vector<std::string> errors;
  std::string output;
};

// Runs the program with the environment changes before it ("VAR=value", or "-u VAR" to remove one).
Outcome RunGame(const std::string& environment, const std::string& arguments) {
  // Leak checking would judge the system's video libraries, not the game; the status must be the game's.
  const std::string command = "env " + environment + " ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '" +
                              CV_GAME_PROGRAM + "' " + arguments + " 2>&1";
  Outcome out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.output.append(buffer.data(), n);
  const int raw = ::pclose(pipe);
  out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  size_t start = 0;
  while (start < out.output.size()) {
    size_t end = out.output.find('\n', start);
    if (end == std::string::npos) end = out.output.size();
    const std::string line = out.output.substr(start, end - start);
    if (line.rfind("[error] ", 0) == 0) out.errors.push_back(line);
    start = end + 1;
  }
  return out;
}

struct NoDisplayCase {
  const char* name;
  const char* environment;
  const char* cause;  // what the line names
};
void PrintTo(const NoDisplayCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgramWithoutADisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(ProgramWithoutADisplay, WritesOneLineNamingTheCauseAndHeadlessAndFails) {
  Outcome run = RunGame(GetParam().environment, "--frames 5");
  EXPECT_NE(run.status, 0) << run.output;
  ASSERT_THAT(run.errors, SizeIs(1)) << run.output;
  EXPECT_THAT(run.errors[0], HasSubstr("no window can be shown"));
  EXPECT_THAT(run.errors[0], HasSubstr(GetParam().cause));
  EXPECT_THAT(run.errors[0], HasSubstr("--headless"));
  EXPECT_THAT(run.output, ::testing::Not(HasSubstr("ran 5 frames"))) << "no frame runs unseen";
}

INSTANTIATE_TEST_SUITE_P(
    Environments, ProgramWithoutADisplay,
    ::testing::Values(
        // Started over a remote shell: no display at all, and the video library falls back to a stand-in.
        NoDisplayCase{"NoDisplaySet", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                      "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        NoDisplayCase{"OffscreenDriver", "SDL_VIDEODRIVER=offscreen", "'offscreen', shows no window"},
        NoDisplayCase{"DummyDriver", "SDL_VIDEODRIVER=dummy", "'dummy', shows no window"},
        NoDisplayCase{"DriverThatCannotOpen", "SDL_VIDEODRIVER=no-such-driver",
                      "no video driver could be opened"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Program, HeadlessRunsWithoutADisplay) {
  Outcome run = RunGame("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen", "--headless --frames 5");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Chroma Volley: ran 5 frames"));
}

}  // namespace
