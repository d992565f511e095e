// The client over HTTP: the ticket in a header, and a dead, slow, refusing or garbled server turned into each
// call's error report while the frame loop goes on.
#include "online/http_transport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "online/backend_client.h"
#include "test_server.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The worker answers in real time: a generous number of frames, never a sleep.
constexpr int64_t kFrames = 5'000'000;

// A loopback port that nothing listens on.
int DeadPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// An HTTP server inside the test whose one handler the test writes.
class StubServer {
 public:
  explicit StubServer(httplib::Server::Handler handler) {
    server_.Post(R"(/api/(\w+))", std::move(handler));
    // One request per connection, so a stop never waits for an idle kept-alive one.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket listens once bound; connections wait in its backlog until the thread accepts them.
  }
  ~StubServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class HttpClient : public ::testing::Test {
 protected:
  /// Logs in through a client on the transport; the error report, or "" on success.
  std::string LoginReport(std::shared_ptr<BackendTransport> transport,
                          const std::string& device = "http-client") {
    BackendClient& client = BackendClient::Use(std::move(transport));
    client.TitleId = "CHROMAVOLLEY";
    std::optional<std::string> report;
    client.LoginWithDeviceId(
        device, true, [&](const LoginResult&) { report = ""; },
        [&](const BackendError& e) { report = e.ErrorReport(); });
    EXPECT_FALSE(report.has_value()) << "a callback ran inside the call";
    EXPECT_TRUE(h.StepUntil([&] { return report.has_value(); }, kFrames));
    return report.value_or("<no answer>");
  }

  engine::Harness h{1};
};

TEST_F(HttpClient, TheTicketTravelsInTheAuthorizationHeaderOnly) {
  std::mutex mutex;
  std::string path, authorization, body;
  StubServer stub([&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    if (request.matches[1] == "LoginWithDevice") {
      response.set_content(R"({"data":{"playerId":"P1","sessionTicket":"ticket-123","newlyCreated":true}})",
                           "application/json");
      return;
    }
    path = request.path;
    authorization = request.get_header_value("Authorization");
    body = request.body;
    response.set_content(R"({"data":{"playerId":"P1","playerData":{}}})", "application/json");
  });
  BackendClient& client = BackendClient::Use(MakeHttpTransport(stub.Url(), /*worker=*/true, 5s));
  bool loggedIn = false, read = false;
  client.LoginWithDeviceId(
      "device", true, [&](const LoginResult&) { loggedIn = true; },
      [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
  ASSERT_TRUE(h.StepUntil([&] { return loggedIn; }, kFrames));
  client.GetUserData(
      "", std::nullopt, [&](const GetUserDataResult&) { read = true; },
      [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
  ASSERT_TRUE(h.StepUntil([&] { return read; }, kFrames));
  std::lock_guard lock(mutex);
  EXPECT_EQ(path, "/api/GetUserData");
  EXPECT_EQ(authorization, "Bearer ticket-123");
  EXPECT_THAT(body, Not(HasSubstr("ticket-123")));
}

TEST_F(HttpClient, ADeadServerGivesEachCallItsErrorReport) {
  const std::string url = "http://127.0.0.1:" + std::to_string(DeadPort());
  BackendClient& client = BackendClient::Use(MakeHttpTransport(url, /*worker=*/true, 2s));
  std::vector<std::string> reports;
  for (const char* device : {"first", "second", "third"}) {
    client.LoginWithDeviceId(
        device, true, [](const LoginResult&) { ADD_FAILURE() << "a dead server let a login through"; },
        [&](const BackendError& e) { reports.push_back(e.ErrorReport()); });
  }
  ASSERT_TRUE(h.StepUntil([&] { return reports.size() == 3; }, kFrames));
  for (const std::string& report : reports) {
    EXPECT_THAT(report,
                StartsWith("LoginWithDevice: ServiceUnavailable: no answer from the backend at " + url));
  }
}

TEST_F(HttpClient, ASlowServerRunsIntoTheTimeoutWhileFramesGoOn) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  {
    StubServer stub([released](const httplib::Request&, httplib::Response& response) {
      released.wait();
      response.set_content("{}", "application/json");
    });
    const uint64_t before = engine::Time::FrameCount();
    EXPECT_THAT(LoginReport(MakeHttpTransport(stub.Url(), /*worker=*/true, 300ms)),
                StartsWith("LoginWithDevice: Timeout: no answer from the backend at " + stub.Url()));
    EXPECT_GT(engine::Time::FrameCount(), before + 1) << "the frame loop waited for the server";
    release.set_value();
  }
}

TEST_F(HttpClient, AnAnswerThatIsNotTheProtocolsIsAnHttpError) {
  StubServer stub([](const httplib::Request&, httplib::Response& response) {
    response.status = 502;
    response.set_content("<html>bad gateway</html>", "text/html");
  });
  EXPECT_EQ(LoginReport(MakeHttpTransport(stub.Url(), /*worker=*/false, 5s)),
            "LoginWithDevice: HttpError: the backend answered HTTP 502 without a JSON answer");
}

// A server that answers the protocol's shape in a form no reader can walk: nested beyond the limit, or
// with a number no double holds.
TEST_F(HttpClient, AnAnswerPastTheReadersLimitsIsABadResponse) {
  struct Case {
    const char* name;
    std::string body;
    const char* says;
  };
  const Case cases[] = {
      {"nested thousands of levels deep",
       R"({"data":{"playerId":"P1","sessionTicket":"t","newlyCreated":true,"playerData":)" +
           std::string(20000, '[') + std::string(20000, ']') + "}}",
       "nested more than 64 levels deep"},
      {"a number beyond the double range", R"({"data":{"playerId":"P1","sessionTicket":"t","x":1e999}})",
       "the number 1e999 is beyond the range of a double"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StubServer stub([&](const httplib::Request&, httplib::Response& response) {
      response.set_content(c.body, "application/json");
    });
    std::string report = LoginReport(MakeHttpTransport(stub.Url(), /*worker=*/false, 5s));
    EXPECT_THAT(report, StartsWith("LoginWithDevice: BadResponse: the backend at " + stub.Url() +
                                   " answered what cannot be read: "));
    EXPECT_THAT(report, HasSubstr(c.says));
  }
}

TEST_F(HttpClient, ARateLimitedLoginReportsTooManyRequests) {
  cv_test::TestServer server({"--player-logins", "1"});
  ASSERT_TRUE(server.Running());
  EXPECT_EQ(LoginReport(MakeHttpTransport(server.Url(), /*worker=*/false, 30s), "limited"), "");
  EXPECT_THAT(LoginReport(MakeHttpTransport(server.Url(), /*worker=*/false, 30s), "limited"),
              StartsWith("LoginWithDevice: TooManyRequests: "));
}

}  // namespace

namespace {

TEST(HttpSetting, BackendUrlSelectsTheServerForTheGamesClient) {
  cv_test::TestServer server;
  ASSERT_TRUE(server.Running());
  engine::Harness h{1};
  engine::Settings::Override("backend.url", server.Url());
  BackendClient& client = BackendClient::Get();
  client.TitleId = "CHROMAVOLLEY";
  std::string playerId;
  client.LoginWithDeviceId(
      "setting-device", true, [&](const LoginResult& login) { playerId = login.PlayerId; },
      [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
  EXPECT_TRUE(h.StepUntil([&] { return !playerId.empty(); }, kFrames));
  engine::Settings::Reset();
  EXPECT_THAT(server.Log(), HasSubstr("POST /api/LoginWithDevice 200"));
}

}  // namespace
