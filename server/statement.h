// Statement: one prepared SQLite statement; values reach SQL only as bound parameters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class Statement {
 public:
  /// Prepares the SQL; throws StorageFailure when it does not compile.
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  /// Parameters count from 1, as in SQLite. Each returns *this so binds can be chained.
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::span<const std::uint8_t> blob);

  /// Runs to the next row: true when a row is ready, false when the statement has finished.
  bool Step();
  /// Steps a statement that returns no rows.
  void Run();
  /// Makes the statement ready to run again with new bindings.
  void Reset();

  /// Columns of the current row count from 0.
  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  [[noreturn]] void Fail(int code) const;

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace server
