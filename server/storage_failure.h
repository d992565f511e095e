// StorageFailure: an SQLite call that failed; thrown inside the service and turned into an error at its API.
#pragma once

#include <stdexcept>
#include <string>

namespace server {

class StorageFailure : public std::runtime_error {
 public:
  StorageFailure(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  /// The extended SQLite result code.
  int Code() const { return code_; }

 private:
  int code_;
};

}  // namespace server
