// The soak: plays seeded games with the autoplayer, each in a child process of its own so that a crash
// ends only its game, and reports games, frames, volleys and crashes.
//   soak_runner GAMES [FIRST_SEED] [JOBS]
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "engine/base/log.h"
#include "tests/autoplay/autoplayer.h"

namespace {

struct Summary {
  long long frames = 0;
  long long volleys = 0;
  long long rows = 0;
  int finished = 0;
  int runaway = 0;
  int stuck = 0;
  int crashes = 0;
  int withErrors = 0;
};

struct Child {
  unsigned long long seed;
  int pipe;
};

// The child: plays one game and writes its figures as one line on the pipe, its error lines to stderr.
[[noreturn]] void PlayOne(unsigned long long seed, int out) {
  engine::Log::SetEchoToStderr(false);
  GameRecord r = Autoplayer(seed).Play();
  char line[256];
  const int outcome = r.finished ? 1 : r.runaway ? 2 : 0;
  int n = std::snprintf(line, sizeof line, "%d %lld %d %d %zu %016llx %d %d %d\n", outcome,
                        static_cast<long long>(r.frames), r.volleys, r.rows, r.errors.size(),
                        static_cast<unsigned long long>(r.hash), r.itemsTaken, r.redraws, r.takeAlls);
  for (const std::string& e : r.errors) std::fprintf(stderr, "seed %llu: error: %s\n", seed, e.c_str());
  if (!r.stuck.empty()) std::fprintf(stderr, "seed %llu: stuck: %s\n", seed, r.stuck.c_str());
  _exit(write(out, line, static_cast<size_t>(n)) == n ? 0 : 3);
}

void Collect(const Child& child, int status, Summary& sum) {
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(child.pipe, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(child.pipe);
  int outcome = 0, volleys = 0, rows = 0, items = 0, redraws = 0, takeAlls = 0;
  long long frames = 0;
  size_t errors = 0;
  unsigned long long hash = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(out.c_str(), "%d %lld %d %d %zu %llx %d %d %d", &outcome, &frames, &volleys, &rows, &errors,
                  &hash, &items, &redraws, &takeAlls) != 9) {
    ++sum.crashes;
    std::printf("seed %llu: crashed (%s %d)\n", child.seed, WIFSIGNALED(status) ? "signal" : "exit status",
                WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    return;
  }
  sum.frames += frames;
  sum.volleys += volleys;
  sum.rows += rows;
  sum.finished += outcome == 1;
  sum.runaway += outcome == 2;
  sum.stuck += outcome == 0;
  sum.withErrors += errors > 0;
  static const char* kOutcome[] = {"stuck", "finished", "runaway"};
  std::printf(
      "seed %llu: %s, %lld frames, %d volleys, %d rows, %d items, %d redraws, %d take-alls, %zu error lines, "
      "hash %016llx\n",
      child.seed, kOutcome[outcome], frames, volleys, rows, items, redraws, takeAlls, errors, hash);
  std::fflush(stdout);
}

long long Whole(const char* text, long long lo) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  return end != text && *end == '\0' && v >= lo ? v : -1;
}

}  // namespace

int main(int argc, char** argv) {
  long long games = argc > 1 ? Whole(argv[1], 1) : -1;
  long long first = argc > 2 ? Whole(argv[2], 0) : 1;
  long long jobs = argc > 3 ? Whole(argv[3], 1) : 1;
  if (argc < 2 || argc > 4 || games < 0 || first < 0 || jobs < 0) {
    std::fprintf(stderr, "usage: soak_runner GAMES [FIRST_SEED] [JOBS]\n");
    return 2;
  }
  std::fflush(stdout);
  auto start = std::chrono::steady_clock::now();
  Summary sum;
  std::map<pid_t, Child> running;
  long long next = 0;
  while (next < games || !running.empty()) {
    while (next < games && static_cast<long long>(running.size()) < jobs) {
      unsigned long long seed = static_cast<unsigned long long>(first + next++);
      int fds[2];
      if (pipe(fds) != 0) return std::perror("soak: pipe"), 1;
      pid_t pid = fork();
      if (pid < 0) return std::perror("soak: fork"), 1;
      if (pid == 0) {
        close(fds[0]);
        PlayOne(seed, fds[1]);
      }
      close(fds[1]);
      running[pid] = {seed, fds[0]};
    }
    int status = 0;
    pid_t done = waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      return std::perror("soak: waitpid"), 1;
    }
    auto it = running.find(done);
    if (it == running.end()) continue;
    Collect(it->second, status, sum);
    running.erase(it);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "games %lld, finished %d, runaway %d, stuck %d, with error lines %d, frames %lld, volleys %lld, rows "
      "%lld, "
      "crashes %d, %.0f s\n",
      games, sum.finished, sum.runaway, sum.stuck, sum.withErrors, sum.frames, sum.volleys, sum.rows,
      sum.crashes, seconds);
  return sum.crashes == 0 && sum.stuck == 0 ? 0 : 1;
}
