/*
 * Wraps one prepared SQLite statement from compilation to finalization, turning each failed
 * prepare, bind or step into a StorageFailure. The usual path is bind, Step until it returns false
 * while reading columns after each true, then Reset before binding again, because SQLite refuses
 * new bindings on a statement that is still running.
 */
#include "server/statement.h"

#include <sqlite3.h>

#include <limits>

#include "server/storage_failure.h"

namespace server {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // sqlite3_prepare_v2 takes the length as an int. A larger size could turn negative, which SQLite
  // reads as "up to the NUL", and a string_view need not end in one.
  if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) Fail(SQLITE_TOOBIG);
  int code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
  if (code != SQLITE_OK) Fail(code);
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

void Statement::Fail(int code) const {
  // The message names tables and columns, never bound values, so it is safe to log.
  throw StorageFailure(code, std::string(sqlite3_errstr(code)) + ": " + sqlite3_errmsg(db_));
}

Statement& Statement::Bind(int index, std::int64_t value) {
  int code = sqlite3_bind_int64(statement_, index, value);
  if (code != SQLITE_OK) Fail(code);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may go
  // away before Step.
  int code = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) Fail(code);
  return *this;
}

Statement& Statement::Bind(int index, std::span<const std::uint8_t> blob) {
  int code = sqlite3_bind_blob64(statement_, index, blob.data(), blob.size(), SQLITE_TRANSIENT);
  if (code != SQLITE_OK) Fail(code);
  return *this;
}

bool Statement::Step() {
  int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  Fail(code);
}

void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset() {
  // The result is ignored because it only repeats the error of the last step, which Step has
  // already thrown.
  sqlite3_reset(statement_);
  // sqlite3_reset keeps old bindings; clearing them makes a parameter that is not bound again NULL
  // instead of last run's value.
  sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string Statement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  // Asked after the text call, which may convert the value, so the size counts the UTF-8 form.
  // Using it also keeps embedded NULs.
  int size = sqlite3_column_bytes(statement_, column);
  // SQL NULL becomes an empty string; only IsNull tells the two apart.
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

}  // namespace server
