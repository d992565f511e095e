// HttpServer: the game service as an HTTP/1.1 service with JSON bodies. Each operation of the service
// protocol is "POST /api/<operation>"; the session ticket travels in "Authorization: Bearer <ticket>", never
// in the path or a log line. Logins and writes are rate-limited per player and per address; every answer is
// JSON.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "server/game_service.h"
#include "server/rate_limiter.h"
#include "server/result.h"
#include "server/service_api.h"

namespace httplib {
class Server;
}

namespace server {

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  /// 0 takes any free port; Bind tells which.
  int port = 8640;
  /// With both set, the service speaks TLS only.
  std::string certificateFile;
  std::string keyFile;
  /// Worker threads; each serves one connection at a time.
  std::size_t threads = 32;
  /// The title that logins must name; empty accepts any.
  std::string titleId;
  /// Calls per fixed window; 0 turns a limit off.
  std::chrono::milliseconds rateWindow = std::chrono::seconds(60);
  std::size_t loginsPerPlayer = 20;
  std::size_t loginsPerAddress = 600;
  std::size_t writesPerPlayer = 300;
  std::size_t writesPerAddress = 20000;
};

class HttpServer {
 public:
  /// The service must outlive this object.
  HttpServer(GameService& service, HttpServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// Takes the address; gives the port bound.
  Result<int> Bind();
  /// Serves until Stop; requests in flight then finish before it returns.
  void Run();
  /// Stops taking requests; any thread.
  void Stop();

  /// The HTTP status of an error name.
  static int StatusFor(const std::string& errorName);

 private:
  nlohmann::json Answer(const std::string& operation, const std::string& body, const std::string& contentType,
                        const std::string& authorization, const std::string& address);
  std::optional<ServiceError> Limit(const std::string& operation, const nlohmann::json& request,
                                    const std::string& address);

  GameService& service_;
  ServiceApi api_;
  HttpServerOptions options_;
  std::unique_ptr<httplib::Server> http_;
  RateLimiter loginsByPlayer_;
  RateLimiter loginsByAddress_;
  RateLimiter writesByPlayer_;
  RateLimiter writesByAddress_;
  int listenSocket_ = -1;
};

}  // namespace server
