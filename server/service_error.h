// ServiceError: a failed backend call, named for the client's logic and described for a person.
#pragma once

#include <string>

namespace server {

struct ServiceError {
  /// A stable name the client can branch on: "InvalidParams", "AccountNotFound", ...
  std::string name;
  /// What went wrong, for logs and developers; never holds a credential.
  std::string message;
};

/// The error names every operation may return.
namespace errors {
inline constexpr const char* kInvalidParams = "InvalidParams";
inline constexpr const char* kAccountNotFound = "AccountNotFound";
inline constexpr const char* kInvalidSessionTicket = "InvalidSessionTicket";
inline constexpr const char* kNameNotAvailable = "NameNotAvailable";
inline constexpr const char* kDataTooLarge = "DataTooLarge";
inline constexpr const char* kNotAuthorized = "NotAuthorized";
inline constexpr const char* kVersionMismatch = "VersionMismatch";
inline constexpr const char* kUnknownOperation = "UnknownOperation";
inline constexpr const char* kDatabaseError = "DatabaseError";
inline constexpr const char* kInternalError = "InternalError";
// Names the network front adds.
inline constexpr const char* kTooManyRequests = "TooManyRequests";
inline constexpr const char* kUnsupportedMediaType = "UnsupportedMediaType";
inline constexpr const char* kNotFound = "NotFound";
}  // namespace errors

}  // namespace server
