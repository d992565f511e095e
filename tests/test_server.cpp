#include "test_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "online/http_transport.h"

namespace cv_test {
namespace {

namespace fs = std::filesystem;

// Reads the server's first line; false when it does not come within the limit or the server ends first.
bool ReadReadyLine(int fd, std::string& line, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (line.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[256];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// Holds the server as long as the transport to it lives.
class ServedTransport final : public BackendTransport {
 public:
  ServedTransport()
      : transport_(MakeHttpTransport(server_.Url(), /*worker=*/false, std::chrono::seconds(30))) {}
  void Send(const std::string& operation, nlohmann::json request,
            std::function<void(nlohmann::json)> done) override {
    transport_->Send(operation, std::move(request), std::move(done));
  }

 private:
  TestServer server_;
  std::shared_ptr<BackendTransport> transport_;
};

}  // namespace

TestServer::TestServer(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "cv_server_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "test server: no folder: %s\n", std::strerror(errno));
    return;
  }
  dir_ = pattern;
  Start();
}

TestServer::~TestServer() {
  if (Running()) {
    int status = Stop();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "test server: ended badly (status %d):\n%s\n", status, Log().c_str());
    }
  }
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

void TestServer::Start() {
  if (Running() || dir_.empty()) return;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "test server: no pipe\n");
    return;
  }
  std::vector<std::string> args{CV_SERVER_BINARY, "--listen", "127.0.0.1:0", "--database", DatabasePath()};
  args.insert(args.end(), arguments_.begin(), arguments_.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string log = (dir_ / "server.log").string();
  pid_t pid = ::fork();
  if (pid == 0) {
    int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (pid < 0) {
    ::close(out[0]);
    std::fprintf(stderr, "test server: could not be started\n");
    return;
  }
  pid_ = pid;
  std::string line;
  const bool ready = ReadReadyLine(out[0], line, std::chrono::seconds(60));
  ::close(out[0]);
  std::size_t colon = line.rfind(':');
  port_ = ready && colon != std::string::npos ? std::atoi(line.c_str() + colon + 1) : 0;
  if (port_ <= 0) {
    Kill();
    std::fprintf(stderr, "test server: did not come up: %s\n%s\n", line.c_str(), Log().c_str());
  }
}

int TestServer::Stop() {
  int status = 0;
  if (!Running()) return status;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

void TestServer::Kill() {
  if (!Running()) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string TestServer::Log() const {
  std::ifstream in(dir_ / "server.log");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TestBackendIsHttp() {
  const char* backend = std::getenv("CV_TEST_BACKEND");
  return backend != nullptr && std::strcmp(backend, "http") == 0;
}

std::shared_ptr<BackendTransport> MakeTestBackend() {
  if (TestBackendIsHttp()) return std::make_shared<ServedTransport>();
  return MakeInProcessTransport(":memory:", /*worker=*/false);
}

}  // namespace cv_test
