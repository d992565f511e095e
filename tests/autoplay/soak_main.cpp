// The soak: plays seeded games with the autoplayer, each in a child process, and reports games, frames,
// volleys and crashes. Usage: soak_runner N [FIRST_SEED]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/log.h"
#include "tests/autoplay/autoplayer.h"

namespace {

struct Summary {
  long long frames = 0;
  long long volleys = 0;
  int finished = 0;
  int stuck = 0;
  int endless = 0;
  int crashes = 0;
  int withErrors = 0;
};

// One game in a child; its figures come back as one line on the pipe.
bool PlayInChild(uint64_t seed, Summary& sum) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(fds[0]);
    engine::Log::SetEchoToStderr(false);
    GameRecord r = Autoplayer(seed).Play();
    char line[512];
    int n = std::snprintf(line, sizeof line, "%d %lld %d %d %zu %016llx %s\n", r.finished ? 1 : r.endless ? 2 : 0,
                          static_cast<long long>(r.frames), r.volleys, r.rows, r.errors.size(),
                          static_cast<unsigned long long>(r.hash), r.stuck.empty() ? "-" : "stuck");
    if (write(fds[1], line, static_cast<size_t>(n)) != n) _exit(3);
    for (const std::string& e : r.errors)
      std::fprintf(stderr, "seed %llu: error: %s\n", (unsigned long long)seed, e.c_str());
    if (!r.stuck.empty())
      std::fprintf(stderr, "seed %llu: stuck: %s\n", (unsigned long long)seed, r.stuck.c_str());
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) {
    ++sum.crashes;
    std::fprintf(stderr, "seed %llu: crashed (%s %d)\n", (unsigned long long)seed,
                 WIFSIGNALED(status) ? "signal" : "exit",
                 WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    return true;
  }
  int finished = 0, volleys = 0, rows = 0;
  long long frames = 0;
  size_t errors = 0;
  unsigned long long hash = 0;
  char stuck[16] = {};
  std::sscanf(out.c_str(), "%d %lld %d %d %zu %llx %15s", &finished, &frames, &volleys, &rows, &errors, &hash,
              stuck);
  sum.frames += frames;
  sum.volleys += volleys;
  sum.finished += finished == 1 ? 1 : 0;
  sum.endless += finished == 2 ? 1 : 0;
  sum.stuck += std::strcmp(stuck, "stuck") == 0 ? 1 : 0;
  sum.withErrors += errors > 0 ? 1 : 0;
  std::printf("seed %llu: %s, %lld frames, %d volleys, %d rows, %zu error lines, hash %016llx\n",
              (unsigned long long)seed, finished == 1 ? "finished" : finished == 2 ? "endless" : "not finished", frames, volleys, rows, errors,
              hash);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soak_runner N [FIRST_SEED]\n");
    return 2;
  }
  char* end = nullptr;
  long long games = std::strtoll(argv[1], &end, 10);
  if (*end != '\0' || games < 1) {
    std::fprintf(stderr, "usage: soak_runner N [FIRST_SEED]: N is a whole number of games, 1 or more\n");
    return 2;
  }
  unsigned long long first = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  auto start = std::chrono::steady_clock::now();
  Summary sum;
  for (long long i = 0; i < games; ++i) {
    if (!PlayInChild(first + static_cast<unsigned long long>(i), sum)) {
      std::fprintf(stderr, "soak: cannot start a child process: %s\n", std::strerror(errno));
      return 1;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "games %lld, finished %d, stuck %d, with error lines %d, frames %lld, volleys %lld, crashes %d, "
      "%.0f s\n",
      games, sum.finished, sum.stuck, sum.withErrors, sum.frames, sum.volleys, sum.crashes, seconds);
  return sum.crashes == 0 && sum.stuck == 0 ? 0 : 1;
}
