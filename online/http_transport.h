// HttpTransport: the client's requests to a hosted game backend (chroma_volley_server) over HTTP or HTTPS.
// One worker thread sends them in order; a dead or slow server gives each request its error answer, within a
// timeout, and the game goes on. The session ticket goes in the Authorization header, never in the path.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "online/backend_client.h"

namespace httplib {
class Client;
}
class RequestWorker;

class HttpTransport final : public BackendTransport {
 public:
  /// url: "http://host:port" or "https://host:port". Without a worker each request is sent inside Send (the
  /// deterministic form of the tests and headless runs); its callback still runs in a later frame.
  HttpTransport(const std::string& url, bool worker, std::chrono::milliseconds timeout,
                std::chrono::milliseconds drainLimit);
  /// Finishes the queued requests within the drain limit first.
  ~HttpTransport() override;

  void Send(const std::string& operation, nlohmann::json request,
            std::function<void(nlohmann::json response)> done) override;

 private:
  nlohmann::json Exchange(const std::string& operation, nlohmann::json request);

  std::string url_;
  std::chrono::milliseconds timeout_;
  // Used by one thread only: the worker, or the caller when there is none.
  std::unique_ptr<httplib::Client> http_;
  std::unique_ptr<RequestWorker> worker_;
};

/// The transport to the backend at url; timeout and drain limit default to the settings
/// "backend.timeoutSeconds" (10) and "backend.shutdownSeconds" (3).
std::shared_ptr<BackendTransport> MakeHttpTransport(
    const std::string& url, bool worker = true,
    std::optional<std::chrono::milliseconds> timeout = std::nullopt,
    std::optional<std::chrono::milliseconds> drainLimit = std::nullopt);
