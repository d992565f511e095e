#include "server/http_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "server/hex.h"
#include "server/json_depth.h"
#include "server/sha256.h"

namespace server {
namespace {

using nlohmann::json;

json ErrorAnswer(const char* name, std::string message) {
  return json{{"error", {{"name", name}, {"message", std::move(message)}}}};
}

constexpr std::array<std::string_view, 4> kWrites{"UpdateUserData", "UpdateDisplayName", "UpdateStatistics",
                                                  "SetEntityObjects"};

bool IsWrite(std::string_view operation) {
  for (std::string_view write : kWrites) {
    if (write == operation) return true;
  }
  return false;
}

// Replacing stray bytes keeps the writer from throwing; stored text was checked as UTF-8 on the way in.
std::string Text(const json& answer) {
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

const char* NameForStatus(int status) {
  switch (status) {
    case 400:
      return errors::kInvalidParams;
    case 401:
      return errors::kInvalidSessionTicket;
    case 404:
      return errors::kNotFound;
    case 413:
      return errors::kDataTooLarge;
    case 415:
      return errors::kUnsupportedMediaType;
    case 429:
      return errors::kTooManyRequests;
    default:
      return status >= 500 ? errors::kInternalError : errors::kInvalidParams;
  }
}

// The time a request reached its handler, for the access log of the same worker thread.
thread_local std::chrono::steady_clock::time_point requestStart;

}  // namespace

HttpServer::HttpServer(GameService& service, HttpServerOptions options)
    : service_(service),
      api_(service),
      options_(std::move(options)),
      loginsByPlayer_(options_.loginsPerPlayer, options_.rateWindow),
      loginsByAddress_(options_.loginsPerAddress, options_.rateWindow),
      writesByPlayer_(options_.writesPerPlayer, options_.rateWindow),
      writesByAddress_(options_.writesPerAddress, options_.rateWindow) {
  if (!options_.certificateFile.empty() && !options_.keyFile.empty()) {
    http_ = std::make_unique<httplib::SSLServer>(options_.certificateFile.c_str(), options_.keyFile.c_str());
  } else {
    http_ = std::make_unique<httplib::Server>();
  }
  const std::size_t threads = std::max<std::size_t>(1, options_.threads);
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http_->set_payload_max_length(ServiceApi::kMaxRequestBytes);
  http_->set_tcp_nodelay(true);
  // The library listens with a backlog of 5; the socket is kept so Bind can give it a backlog fit for many
  // players connecting at once. These options replace the library's own, so the address reuse is set here.
  http_->set_socket_options([this](int socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenSocket_ = socket;
  });
  // An idle connection holds a worker; a short keep-alive also bounds how long a stop waits for it.
  http_->set_keep_alive_timeout(2);
  http_->set_read_timeout(10);
  http_->set_write_timeout(10);

  http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    requestStart = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http_->Post(
      R"(/api/([A-Za-z]{1,64}))", [this](const httplib::Request& request, httplib::Response& response) {
        json answer = Answer(request.matches[1], request.body, request.get_header_value("Content-Type"),
                             request.get_header_value("Authorization"), request.remote_addr);
        response.status = answer.contains("error") ? StatusFor(answer["error"].value("name", "")) : 200;
        response.set_content(Text(answer), "application/json");
      });
  // Whatever the library answers by itself (unknown path, too large, unreadable) is JSON too.
  http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty() && response.get_header_value("Content-Type") == "application/json") return;
    std::string message = response.status == 404   ? "there is no such route; operations are POST /api/<name>"
                          : response.status == 413 ? "a request may take at most 1 MiB"
                                                   : "the request could not be read";
    response.set_content(Text(ErrorAnswer(NameForStatus(response.status), message)), "application/json");
  });
  http_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    response.status = 500;
    response.set_content(Text(ErrorAnswer(errors::kInternalError, "the request could not be handled")),
                         "application/json");
  });
  // One line per request; no header or body reaches it, so neither ticket nor device id can.
  http_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart).count();
    std::string path = request.path.size() > 80 ? request.path.substr(0, 80) + "..." : request.path;
    for (char& c : path) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    }
    std::fprintf(stderr, "access: %s %s %s %d %zu %.1fms\n", request.remote_addr.c_str(),
                 request.method.substr(0, 10).c_str(), path.c_str(), response.status, response.body.size(),
                 ms);
  });
}

HttpServer::~HttpServer() = default;

int HttpServer::StatusFor(const std::string& errorName) {
  static const std::pair<const char*, int> kStatuses[] = {
      {errors::kInvalidParams, 400},    {errors::kInvalidSessionTicket, 401},
      {errors::kNotAuthorized, 403},    {errors::kAccountNotFound, 404},
      {errors::kUnknownOperation, 404}, {errors::kNotFound, 404},
      {errors::kNameNotAvailable, 409}, {errors::kVersionMismatch, 409},
      {errors::kDataTooLarge, 413},     {errors::kUnsupportedMediaType, 415},
      {errors::kTooManyRequests, 429},  {errors::kDatabaseError, 503},
  };
  for (const auto& [name, status] : kStatuses) {
    if (errorName == name) return status;
  }
  return 500;
}

Result<int> HttpServer::Bind() {
  if (!http_->is_valid()) {
    return Result<int>::Fail(errors::kInternalError, "the TLS certificate or key could not be loaded");
  }
  int port = options_.port;
  if (port == 0) {
    port = http_->bind_to_any_port(options_.host);
    if (port < 0) port = 0;
  } else if (!http_->bind_to_port(options_.host, port)) {
    port = 0;
  }
  if (port == 0) {
    return Result<int>::Fail(errors::kInternalError,
                             "cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  }
  // Listening again on a listening socket only changes its backlog.
  if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
  return port;
}

void HttpServer::Run() {
  http_->listen_after_bind();
}

void HttpServer::Stop() {
  http_->stop();
}

json HttpServer::Answer(const std::string& operation, const std::string& body, const std::string& contentType,
                        const std::string& authorization, const std::string& address) {
  if (contentType.rfind("application/json", 0) != 0) {
    return ErrorAnswer(errors::kUnsupportedMediaType,
                       "the body must be JSON (Content-Type: application/json)");
  }
  if (TextNestsDeeperThan(body, ServiceApi::kMaxRequestDepth)) {
    return ErrorAnswer(errors::kInvalidParams, "the request nests too deeply");
  }
  json request = json::parse(body, nullptr, false);
  if (request.is_discarded()) return ErrorAnswer(errors::kInvalidParams, "the request is not valid JSON");
  if (!request.is_object()) return ErrorAnswer(errors::kInvalidParams, "the request must be a JSON object");
  // Only the header carries the ticket.
  request.erase("sessionTicket");
  if (operation != "LoginWithDevice") {
    static constexpr std::string_view kBearer = "Bearer ";
    if (authorization.rfind(kBearer, 0) != 0 || authorization.size() == kBearer.size()) {
      return ErrorAnswer(errors::kInvalidSessionTicket,
                         "the request carries no session ticket (Authorization: Bearer <ticket>)");
    }
    request["sessionTicket"] = authorization.substr(kBearer.size());
  } else if (!options_.titleId.empty() && request.value("titleId", json()) != options_.titleId) {
    return ErrorAnswer(errors::kNotAuthorized, "this server serves another title");
  }
  if (std::optional<ServiceError> refused = Limit(operation, request, address)) {
    return ErrorAnswer(errors::kTooManyRequests, refused->message);
  }
  return api_.Handle(operation, request);
}

std::optional<ServiceError> HttpServer::Limit(const std::string& operation, const json& request,
                                              const std::string& address) {
  static constexpr const char* kWait = "too many requests; wait a minute and try again";
  if (operation == "LoginWithDevice") {
    if (!loginsByAddress_.Allow(address)) return ServiceError{errors::kTooManyRequests, kWait};
    // The device stands for the player before the login has told who it is; only its digest is kept.
    const json& device = request.value("deviceId", json());
    const json& title = request.value("titleId", json());
    if (device.is_string() && title.is_string()) {
      const std::string who = title.get<std::string>() + '\n' + device.get<std::string>();
      if (!loginsByPlayer_.Allow(ToHex(Sha256::Of(who))))
        return ServiceError{errors::kTooManyRequests, kWait};
    }
    return std::nullopt;
  }
  if (!IsWrite(operation)) return std::nullopt;
  if (!writesByAddress_.Allow(address)) return ServiceError{errors::kTooManyRequests, kWait};
  if (std::optional<std::string> player =
          service_.SessionPlayer(request["sessionTicket"].get<std::string>())) {
    if (!writesByPlayer_.Allow(*player)) return ServiceError{errors::kTooManyRequests, kWait};
  }
  return std::nullopt;
}

}  // namespace server
