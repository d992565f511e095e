// ServiceApi: the JSON protocol of the game backend. Each operation takes a JSON object and answers
// {"data": ...} or {"error": {"name": ..., "message": ...}}; the in-process client and any transport call it.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "server/game_service.h"

namespace server {

class ServiceApi {
 public:
  /// Requests larger than this are refused before parsing.
  static constexpr std::size_t kMaxRequestBytes = 1 << 20;
  /// Requests nesting deeper than this are refused before any part of them is copied.
  static constexpr std::size_t kMaxRequestDepth = 64;

  /// The service must outlive this object.
  explicit ServiceApi(GameService& service) : service_(service) {}

  /// Runs the named operation ("LoginWithDevice", "GetUserData", ...); never throws.
  nlohmann::json Handle(std::string_view operation, const nlohmann::json& request);
  /// The same for a request given as JSON text; the answer is JSON text.
  std::string HandleText(std::string_view operation, std::string_view requestText);

 private:
  GameService& service_;
};

}  // namespace server
