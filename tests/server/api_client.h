// A plain HTTP client of chroma_volley_server for the tests and the load benchmark: one connection, kept
// alive, used by one thread.
#pragma once

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace cv_test {

struct Answer {
  /// 0 when no answer came (connection refused, reset or timed out).
  int status = 0;
  nlohmann::json body;
  /// Why no answer came, when none did.
  std::string failure;
  bool Ok() const { return status == 200 && body.contains("data"); }
  std::string ErrorName() const {
    return body.contains("error") && body["error"].is_object() ? body["error"].value("name", "") : "";
  }
};

class ApiClient {
 public:
  explicit ApiClient(int port, int timeoutSeconds = 30);

  /// POST /api/<operation> with the ticket in the Authorization header when given.
  Answer Call(const std::string& operation, const nlohmann::json& request, const std::string& ticket = "");
  /// Any request, as bytes.
  Answer Raw(const std::string& method, const std::string& path, const std::string& body,
             const httplib::Headers& headers, const char* contentType);

  /// Logs in as the device (creating the player); the ticket, or empty.
  std::string Login(const std::string& device, std::string* playerId = nullptr,
                    const std::string& titleId = "CHROMAVOLLEY");

 private:
  std::unique_ptr<httplib::Client> http_;
};

}  // namespace cv_test
