// A chroma_volley_server of a test's own: the real program, started on a free loopback port with a database
// in a fresh folder, stopped (or killed) by the test. Readiness is the line the server prints once it
// listens.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "online/backend_client.h"

namespace cv_test {

class TestServer {
 public:
  /// Starts the server; extra arguments follow the address and the database. Running() is false (and the
  /// reason on standard error) when it does not come up.
  explicit TestServer(std::vector<std::string> arguments = {});
  /// Stops it with SIGTERM when it still runs (an unclean end goes to standard error), and removes its
  /// folder.
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string DatabasePath() const { return (dir_ / "backend.sqlite").string(); }
  /// What the server wrote to its error stream (its access log among it).
  std::string Log() const;

  /// Starts it again on the same database, on a new port.
  void Start();
  /// SIGTERM and wait; the exit status as waitpid gives it.
  int Stop();
  /// SIGKILL and wait.
  void Kill();

 private:
  std::vector<std::string> arguments_;
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

/// The backend of the online and screen tests: the embedded service in memory, or, when the environment sets
/// CV_TEST_BACKEND=http, a test server of its own reached over HTTP. Either answers inside Send, so every
/// reply comes in the next frame.
std::shared_ptr<BackendTransport> MakeTestBackend();
/// True when the tests run against a server.
bool TestBackendIsHttp();

}  // namespace cv_test
