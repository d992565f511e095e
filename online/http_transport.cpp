#include "online/http_transport.h"

#include <httplib.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/assets/assets.h"
#include "engine/serialize/json_text.h"
#include "online/request_worker.h"

using nlohmann::json;

namespace {

// The largest answer holds a hundred stored values of 10000 bytes each; answers nest a few levels deep.
constexpr engine::JsonLimits kReplyLimits{4 << 20, 64};

json ErrorAnswer(const std::string& name, const std::string& message) {
  return json{{"error", {{"name", name}, {"message", message}}}};
}

std::chrono::milliseconds TimeoutSetting() {
  std::string text = engine::Settings::String("backend.timeoutSeconds", "");
  char* end = nullptr;
  double seconds = std::strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 ||
      seconds > 600) {
    seconds = 10;
  }
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

}  // namespace

HttpTransport::HttpTransport(const std::string& url, bool worker, std::chrono::milliseconds timeout,
                             std::chrono::milliseconds drainLimit)
    : url_(url), timeout_(timeout), http_(std::make_unique<httplib::Client>(url)) {
  http_->set_connection_timeout(timeout_);
  http_->set_read_timeout(timeout_);
  http_->set_write_timeout(timeout_);
  http_->set_keep_alive(true);
  http_->set_tcp_nodelay(true);
  if (worker) worker_ = std::make_unique<RequestWorker>(drainLimit);
}

HttpTransport::~HttpTransport() {
  worker_.reset();
}

void HttpTransport::Send(const std::string& operation, json request, std::function<void(json)> done) {
  if (!worker_) {
    done(Exchange(operation, std::move(request)));
    return;
  }
  worker_->Push([this, operation, request = std::move(request), done = std::move(done)]() mutable {
    done(Exchange(operation, std::move(request)));
  });
}

json HttpTransport::Exchange(const std::string& operation, json request) {
  if (!http_->is_valid()) {
    return ErrorAnswer("ServiceUnavailable",
                       "the backend address '" + url_ + "' is not an http or https URL");
  }
  httplib::Headers headers;
  if (auto ticket = request.find("sessionTicket"); ticket != request.end()) {
    if (ticket->is_string()) headers.emplace("Authorization", "Bearer " + ticket->get<std::string>());
    request.erase(ticket);
  }
  const auto started = std::chrono::steady_clock::now();
  httplib::Result result =
      http_->Post(("/api/" + operation).c_str(), headers,
                  request.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
  if (!result) {
    const bool late = std::chrono::steady_clock::now() - started >= timeout_ * 9 / 10;
    return ErrorAnswer(
        late ? "Timeout" : "ServiceUnavailable",
        "no answer from the backend at " + url_ + " (" + httplib::to_string(result.error()) + ")");
  }
  // The answer is outside text too: one past the reply limits would exhaust the readers that walk it.
  engine::JsonTextError fault;
  std::optional<json> parsed = engine::ParseJsonText(result->body, kReplyLimits, &fault);
  if (!parsed && result->status == 200) {
    return ErrorAnswer("BadResponse",
                       "the backend at " + url_ + " answered what cannot be read: " + fault.message);
  }
  json answer = parsed ? std::move(*parsed) : json();
  if (answer.is_object() && (answer.contains("data") || answer.contains("error"))) return answer;
  return ErrorAnswer(
      "HttpError", "the backend answered HTTP " + std::to_string(result->status) + " without a JSON answer");
}

std::shared_ptr<BackendTransport> MakeHttpTransport(const std::string& url, bool worker,
                                                    std::optional<std::chrono::milliseconds> timeout,
                                                    std::optional<std::chrono::milliseconds> drainLimit) {
  return std::make_shared<HttpTransport>(url, worker, timeout.value_or(TimeoutSetting()),
                                         drainLimit.value_or(BackendShutdownLimit()));
}
