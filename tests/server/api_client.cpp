#include "api_client.h"

namespace cv_test {

using nlohmann::json;

ApiClient::ApiClient(int port, int timeoutSeconds)
    : http_(std::make_unique<httplib::Client>("127.0.0.1", port)) {
  http_->set_keep_alive(true);
  http_->set_tcp_nodelay(true);
  http_->set_connection_timeout(timeoutSeconds);
  http_->set_read_timeout(timeoutSeconds);
  http_->set_write_timeout(timeoutSeconds);
}

Answer ApiClient::Raw(const std::string& method, const std::string& path, const std::string& body,
                      const httplib::Headers& headers, const char* contentType) {
  httplib::Result result = method == "GET" ? http_->Get(path.c_str(), headers)
                           : contentType != nullptr
                               ? http_->Post(path.c_str(), headers, body, contentType)
                               : http_->Post(path.c_str(), headers, body.data(), body.size(), "");
  Answer answer;
  if (!result) {
    answer.failure = httplib::to_string(result.error());
    return answer;
  }
  answer.status = result->status;
  answer.body = json::parse(result->body, nullptr, false);
  return answer;
}

Answer ApiClient::Call(const std::string& operation, const json& request, const std::string& ticket) {
  httplib::Headers headers;
  if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
  return Raw("POST", "/api/" + operation, request.dump(), headers, "application/json");
}

std::string ApiClient::Login(const std::string& device, std::string* playerId, const std::string& titleId) {
  Answer login =
      Call("LoginWithDevice", {{"titleId", titleId}, {"deviceId", device}, {"createAccount", true}});
  if (!login.Ok()) return "";
  if (playerId != nullptr) *playerId = login.body["data"]["playerId"];
  return login.body["data"]["sessionTicket"];
}

}  // namespace cv_test
