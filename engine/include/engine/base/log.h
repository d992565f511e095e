// Info and error log: lines to standard error and to any sinks (tests read them), exactly as written. Callers
// never hand it a secret (a credential or a session ticket).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  /// Writes an information line.
  static void Info(std::string_view text);
  /// Writes a warning line.
  static void Warning(std::string_view text);
  /// Writes an error line.
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Adds a sink that receives every line; returns its id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// Turns the standard-error echo on or off (tests keep their output quiet).
  static void SetEchoToStderr(bool on);
};

/// Collects the lines written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts(LogLevel level) const;
  std::vector<std::string> Infos() const { return Texts(LogLevel::Info); }
  std::vector<std::string> Errors() const { return Texts(LogLevel::Error); }
  bool Contains(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int id_;
};

}  // namespace engine
