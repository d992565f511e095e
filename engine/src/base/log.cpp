#include "engine/base/log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}
}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& st = State();
  std::vector<Sink> sinks;
  LogLine line{level, {}};
  {
    std::lock_guard lock(st.mutex);
    line.text = std::string(text);
    if (st.echo) std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
    sinks.reserve(st.sinks.size());
    for (auto& [id, sink] : st.sinks) sinks.push_back(sink);
  }
  // Sinks run outside the lock so that one may log again.
  for (auto& sink : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  auto& st = State();
  std::lock_guard lock(st.mutex);
  int id = st.nextId++;
  st.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& st = State();
  std::lock_guard lock(st.mutex);
  std::erase_if(st.sinks, [id](const auto& p) { return p.first == id; });
}

void Log::SetEchoToStderr(bool on) {
  auto& st = State();
  std::lock_guard lock(st.mutex);
  st.echo = on;
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(id_);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& l : lines_) {
    if (l.level == level) out.push_back(l.text);
  }
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : lines_) {
    if (l.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
